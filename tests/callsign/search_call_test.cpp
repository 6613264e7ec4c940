// SPDX-License-Identifier: MIT
#include "callsign/search_call.h"

#include "conditions/date_rules.h"
#include "conditions/pattern.h"
#include "support/contact_builder.h"
#include "text/keyword.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using test::make_table;
using test::Qso;

struct SetAdrs2ndCase {
    QString raw;
    int16_t item;
    QString expected;
};

TEST(SetAdrs2nd, CitiesWithWardsAndCountiesOnlyForSearchesByCode) {
    const SetAdrs2ndCase cases[] = {
        {u"0101"_s, 2, u"0101##"_s},
        {u"0601"_s, 2, u"0601##"_s},
        {u"1103"_s, 2, u"1103##"_s},
        {u"4021"_s, 2, u"4021##"_s},
        {u"0102"_s, 2, u""_s}, // not a city with wards
        {u"0101"_s, 1, u""_s}, // only a search by city code
        {u"01001"_s, 3, u""_s},
        {u"01001"_s, 2, u"01001[A-Z]"_s},
        {u"47005"_s, 2, u"47005[A-Z]"_s}, // both ends of the county range
        {u"47006"_s, 2, u""_s},
        {u"01000"_s, 2, u""_s},
        {u"1234A"_s, 2, u"1234A[A-Z]"_s}, // inside the range by character code
        {u"010011"_s, 2, u""_s},          // exactly five characters
        {u"0101 "_s, 2, u"0101 [A-Z]"_s}, // a blank is not a code, but the range is by code
        {u"0101 "_s, 1, u""_s},
        {u"０１０１"_s, 2, u""_s}, // full-width digits as typed
        {u""_s, 2, u""_s},
    };
    for (const SetAdrs2ndCase& c : cases) {
        SCOPED_TRACE(c.raw.toStdString() + " item " + std::to_string(c.item));
        EXPECT_EQ(set_adrs_2nd(c.raw, choice_of_number<SearchItem>(c.item)), c.expected);
    }
}

// A table of contacts, searched as the callsign window does: the typed keyword normalised,
// the typed text passed on as the raw keyword.
class SearchCallTest : public ::testing::Test {
protected:
    SearchConditions m_conditions = default_search_conditions(u"2024-05-07"_s);
    CallHitList m_hits;
    std::vector<QString> m_messages;

    void SetUp() override { allocate_hits(100); }

    void allocate_hits(int32_t capacity) { m_hits.call_hit_index.allocate(capacity); }

    std::vector<int32_t> search(const std::vector<QsoRecord>& rows, const QString& typed) {
        const QsoTable table = make_table(rows);
        return search_table(table, static_cast<int32_t>(rows.size()), typed);
    }

    std::vector<int32_t> search_table(const QsoTable& table, int32_t count, const QString& typed) {
        search_call(
            normalise_keyword(typed), typed, table, count, m_conditions, m_hits,
            [this](const QString& text) { m_messages.push_back(text); }, u"C:/HAMLOG/RUSKEL.CFG"_s);
        std::vector<int32_t> found;
        for (int32_t j = 1; j <= m_hits.call_hit_count; ++j)
            found.push_back(m_hits.call_hit_index[j]);
        return found;
    }
};

std::vector<QsoRecord> calls(std::initializer_list<QString> list) {
    std::vector<QsoRecord> rows;
    for (const QString& call : list)
        rows.push_back(Qso().call(call));
    return rows;
}

std::vector<QsoRecord> codes(std::initializer_list<QString> list) {
    std::vector<QsoRecord> rows;
    for (const QString& code : list)
        rows.push_back(Qso().code(code));
    return rows;
}

using Hits = std::vector<int32_t>;

// The contacts whose field, decoded and without its blanks at either end, the pattern of the
// typed keyword (and the code's second pattern) matches: the answer a search must give.
Hits hits_of_decoded_texts(const QsoTable& table, SearchItem item, const QString& typed) {
    const Pattern pattern(normalise_keyword(typed), LetterCase::ignored);
    const QString second_text = set_adrs_2nd(typed, item);
    const Pattern second(second_text);
    Hits expected;
    for (int32_t k = 1; k <= table.size(); ++k) {
        const QsoRecord& qso = table[k];
        const QString decoded = item == SearchItem::call   ? qso.call.decoded().text()
                                : item == SearchItem::code ? qso.code.decoded().text()
                                : item == SearchItem::grid_locator
                                    ? qso.grid_locator.decoded().text()
                                    : qso.name.decoded().text();
        QStringView t(decoded);
        while (!t.isEmpty() && t.front() == u' ')
            t = t.mid(1);
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
        if (pattern.matches(t) || (!second_text.isEmpty() && second.matches(t)))
            expected.push_back(k);
    }
    return expected;
}

TEST_F(SearchCallTest, ByCallsign) {
    std::vector<QsoRecord> rows =
        calls({u"JA1ABC"_s, u"JA1XYZ"_s, u"JA2ABC"_s, u"JAAABC"_s, u"JA1ABC"_s, u"7K1ABC"_s});
    rows[4].portable = u"/1"_s;
    const struct {
        QString typed;
        Hits hits;
    } cases[] = {
        {u"JA1ABC"_s, {1, 5}},        {u"JA1*"_s, {1, 2, 5}},
        {u"JA#A??"_s, {1, 3, 5}},    // not JAAABC
        {u"ja1abc"_s, {1, 5}},       // normalised to upper case
        {u"ＪＡ１ＡＢＣ"_s, {1, 5}}, // and to half-width
        {u"JA1ABC/1"_s, {}},         // the portable suffix is never part of the target
        {u"JA1ABC "_s, {}},          // a trailing blank stays part of the pattern
        {u"*"_s, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(search(rows, c.typed), c.hits);
    }
}

TEST_F(SearchCallTest, ByCityCodeWithItsSecondPattern) {
    m_conditions.call_search_item = SearchItem::code;
    const std::vector<QsoRecord> rows =
        codes({u"0101"_s, u"010105"_s, u"0101A"_s, u"01001"_s, u"01001A"_s, u"01001a"_s, u"47006"_s,
               u"47006A"_s, u"010"_s});
    const struct {
        QString typed;
        Hits hits;
    } cases[] = {
        {u"0101"_s, {1, 2}},
        {u"01001"_s, {4, 5}},
        {u"47006"_s, {7}},    // outside the county range: no second pattern
        {u"０１０１"_s, {1}}, // full-width as typed: the keyword only
        {u"010*"_s, {1, 2, 3, 4, 5, 6, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(search(rows, c.typed), c.hits);
    }
}

TEST_F(SearchCallTest, CityCodeKeywordAsCallsignHasNoSecondPattern) {
    EXPECT_EQ(search(calls({u"010105"_s, u"0101"_s}), u"0101"_s), (Hits{2}));
}

TEST_F(SearchCallTest, OtherSearchItemsSelectTheirField) {
    std::vector<QsoRecord> rows(3, QsoRecord(Qso()));
    rows[0].grid_locator = u"PM95"_s;
    rows[1].freq = u"14.195"_s;
    rows[2].name = u"HANAKO"_s;
    m_conditions.call_search_item = SearchItem::grid_locator;
    EXPECT_EQ(search(rows, u"PM95"_s), (Hits{1}));
    m_conditions.call_search_item = SearchItem::freq;
    EXPECT_EQ(search(rows, u"14.*"_s), (Hits{2}));
    m_conditions.call_search_item = SearchItem::name;
    EXPECT_EQ(search(rows, u"HANA*"_s), (Hits{3}));
    m_conditions.call_search_item = choice_of_number<SearchItem>(6); // names no field
    EXPECT_EQ(search(rows, u"*"_s), (Hits{}));
}

// Names are stored in half-width katakana; the user types them full-width, marks included.
TEST_F(SearchCallTest, NameTypedInFullWidthFindsTheHalfWidthName) {
    std::vector<QsoRecord> rows(3, QsoRecord(Qso()));
    rows[0].name = u"ｼﾞｮｰ"_s;
    rows[1].name = u"ｻﾄｳ･ｼﾞﾛｳ"_s;
    rows[2].name = u"ｼﾞｮｳ"_s;
    m_conditions.call_search_item = SearchItem::name;
    const struct {
        QString typed;
        Hits hits;
    } cases[] = {
        {u"ジョー"_s, {1}},
        {u"サトウ・ジロウ"_s, {2}},
        {u"ジョ?"_s, {1, 3}},
        {u"ｼﾞｮｰ"_s, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(search(rows, c.typed), c.hits);
    }
}

TEST_F(SearchCallTest, DateRelationsAroundTheSearchDate) {
    std::vector<QsoRecord> rows;
    for (const QString& date : {u"02-06-15"_s, u"99-12-31"_s, u"02-06-16"_s, u"39-01-01"_s, u""_s})
        rows.push_back(Qso().date(date));
    m_conditions.search_date = u"2002-06-15"_s;
    const struct {
        int16_t relation;
        Hits hits;
    } cases[] = {
        {1, {1, 2, 5}}, // a blank date counts as "20", before any 20xx date
        {2, {1}},       {3, {1, 3, 4}}, {4, {1, 2, 3, 4, 5}},
        {5, {}}, // no such relation: every dated test fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        m_conditions.date_relation = choice_of_number<DateRelation>(c.relation);
        EXPECT_EQ(search(rows, u"*"_s), c.hits);
    }
}

TEST_F(SearchCallTest, BandChoices) {
    std::vector<QsoRecord> rows;
    for (const QString& freq : {u"7.050"_s, u"14.195"_s, u"21.200"_s, u"135"_s})
        rows.push_back(Qso().freq(freq));
    const struct {
        int16_t item;
        int16_t band1;
        int16_t band2;
        Hits hits;
    } cases[] = {
        {1, 3, 5, {1, 2}},
        {1, 5, 3, {1, 2}},
        {1, 16, 10, {1, 2, 3, 4}}, // all bands, also a frequency without band
        {1, 7, 16, {1, 2, 3, 4}},
        {1, 17, 18, {}},
        {1, 16, 17, {1, 2, 3, 4}},
        {1, 3, 17, {1}},
        {1, 0, 3, {1}},            // a choice not set does not pick the frequency without band
        {4, 17, 18, {1, 2, 3, 4}}, // a search by frequency ignores the bands
        {4, 3, 5, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + ": " + std::to_string(c.band1) + "/" +
                     std::to_string(c.band2));
        m_conditions.call_search_item = choice_of_number<SearchItem>(c.item);
        m_conditions.band_digit1 = c.band1;
        m_conditions.band_digit2 = c.band2;
        EXPECT_EQ(search(rows, u"*"_s), c.hits);
    }
}

TEST_F(SearchCallTest, ModeFilterIsASubstringOfTheStoredField) {
    std::vector<QsoRecord> rows;
    for (const QString& mode : {u"CW"_s, u"SSB"_s, u""_s, u"FM"_s})
        rows.push_back(Qso().mode(mode));
    const struct {
        QString filter;
        Hits hits;
    } cases[] = {
        {u"CW"_s, {1}},        {u"CW "_s, {1}}, // the stored field keeps its trailing blank
        {u"S"_s, {2}},         {u"SSB"_s, {2}},
        {u"ssb"_s, {2}}, // letters in either case
        {u"SSBX"_s, {}},       {u"全ﾓｰﾄﾞ"_s, {1, 2, 3, 4}},
        {u""_s, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        m_conditions.mode_filter = c.filter;
        EXPECT_EQ(search(rows, u"*"_s), c.hits);
    }
}

// The keyword is normalised to capitals; the letters of every searched field are compared
// without regard to case, so names, locators, calls and codes logged in small letters are found.
TEST_F(SearchCallTest, FieldLettersInEitherCaseMatchTheKeyword) {
    auto contact = [](QStringView call, QStringView code, QStringView locator, QStringView name,
                      QStringView freq = u"7.050") {
        return QsoRecord(Qso().call(call).code(code).grid_locator(locator).name(name).freq(freq));
    };
    const std::vector<QsoRecord> rows{
        contact(u"ja1abc", u"01001a", u"PM95tn", u"Taro"),
        contact(u"JA1ABC", u"01001A", u"PM95TN", u"TARO"),
        contact(u"Ja1Abd", u"0101", u"pm96", u"Mako"),
        contact(u"7K1XYZ", u"0102", u"QN01ab", u"ﾀﾛｳ"),
        contact(u"7K2AAA", u"0103", u"QM05", u"ｔａｒｏ"), // full-width letters keep their case
        contact(u"7K3BBB", u"0104", u"QM06", u"taro ko", u"1.2g"),
    };
    const struct {
        SearchItem item;
        QString typed;
        Hits hits;
    } cases[] = {
        {SearchItem::name, u"Taro"_s, {1, 2}},
        {SearchItem::name, u"taro"_s, {1, 2}},
        {SearchItem::name, u"MAKO"_s, {3}},
        {SearchItem::name, u"*a*o*"_s, {1, 2, 3, 6}},
        {SearchItem::name, u"T[A-C]RO"_s, {1, 2}},
        {SearchItem::name, u"ｔａｒｏ"_s, {1, 2}}, // typed full-width: normalised to TARO
        {SearchItem::name, u"ﾀﾛｳ"_s, {4}},
        {SearchItem::grid_locator, u"PM95tn"_s, {1, 2}},
        {SearchItem::grid_locator, u"pm9?"_s, {3}},
        {SearchItem::grid_locator, u"*AB"_s, {4}},
        {SearchItem::call, u"JA1ABC"_s, {1, 2}},
        {SearchItem::call, u"ja1ab?"_s, {1, 2, 3}},
        {SearchItem::code, u"01001a"_s, {1, 2}},
        {SearchItem::freq, u"1.2G"_s, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(to_number(c.item)) + " " + c.typed.toStdString());
        m_conditions.call_search_item = c.item;
        EXPECT_EQ(search(rows, c.typed), c.hits);
    }
}

// A field of ASCII bytes is matched from its bytes, any other through the decoder; either way
// the answer is the one the decoded text gives: blanks around it cut, the keyword's letters in
// either case, the code's second pattern with its letters as written.
TEST_F(SearchCallTest, FieldsMatchedFromTheirBytesGiveTheDecodedTextsAnswers) {
    const std::vector<QString> stored{
        u"ja1abc"_s, u" JA1ABC"_s, u"JA1ABC  "_s, u"JA1ABCDEF"_s, u"JA1 ABC"_s, u"ja1ab\t"_s,
        u"JA1ABｱ"_s, u"ﾀﾛｳ"_s,     u"01001"_s,    u"01001A"_s,    u"01001a"_s,  u"010105"_s,
        u"0101"_s,   u"[A]"_s,     u"*"_s,        QString(),      u"a\\b"_s,    u"~"_s,
    };
    const std::vector<QString> keywords{u"JA1ABC"_s, u"ja1ab?"_s,  u"*ABC*"_s, u"JA1[A-C]*"_s,
                                        u"0101"_s,   u"01001"_s,   u"*A"_s,    u"ﾀ*"_s,
                                        u"JA1AB*"_s, u"[!A-Z]*"_s, u"A\\B"_s,  u"#*"_s};
    std::vector<QsoRecord> rows;
    for (const QString& text : stored)
        rows.push_back(Qso().call(text).code(text));
    const QsoTable table = make_table(rows);
    for (const SearchItem item : {SearchItem::call, SearchItem::code}) {
        m_conditions.call_search_item = item;
        for (const QString& typed : keywords) {
            SCOPED_TRACE(std::to_string(to_number(item)) + " " + typed.toStdString());
            EXPECT_EQ(search_table(table, table.size(), typed),
                      hits_of_decoded_texts(table, item, typed));
        }
    }
}

// A whole callsign, a callsign's beginning before one "*" and "*" alone are matched from the
// field's bytes without the pattern: among double-byte characters whose second byte is an
// ASCII letter (ア is 83 41, Ａ is 82 60), blanks, small letters and texts as long as the field,
// in every field matched so, the answers are still those of the pattern on the decoded text.
TEST_F(SearchCallTest, WholeCallsBeginningsAndEveryContactGiveThePatternsAnswers) {
    const std::vector<QString> stored{
        u"JA1ABC"_s, u"ja1abc"_s, u" JA1ABC"_s, u"JA1ABC "_s, u"JA1AB"_s,  u"JA1ABCD"_s,
        u"JA1ア"_s,  u"アA"_s,    u"ＪＡ１"_s,  u"A"_s,       u"a"_s,      QString(),
        u" "_s,      u"JA1 AB"_s, u"ｱJA1"_s,    u"ア"_s,      u"PM95tn"_s, u"01001a"_s,
    };
    const std::vector<QString> keywords{
        u"JA1ABC"_s, u"ja1abc"_s, u"JA1*"_s,  u"JA1AB*"_s,   u"JA1ABCD*"_s, u"A"_s,
        u"A*"_s,     u"*"_s,      u"**"_s,    u"JA1ABCDE"_s, u"JA1 AB"_s,   u"JA1 *"_s,
        u"ア*"_s,    u"PM95*"_s,  u"01001"_s, u"01001A*"_s,
    };
    std::vector<QsoRecord> rows;
    for (const QString& text : stored)
        rows.push_back(Qso().call(text).code(text).grid_locator(text).name(text));
    const QsoTable table = make_table(rows);
    for (const SearchItem item :
         {SearchItem::call, SearchItem::code, SearchItem::grid_locator, SearchItem::name}) {
        m_conditions.call_search_item = item;
        for (const QString& typed : keywords) {
            SCOPED_TRACE(std::to_string(to_number(item)) + " " + typed.toStdString());
            EXPECT_EQ(search_table(table, table.size(), typed),
                      hits_of_decoded_texts(table, item, typed));
        }
    }
}

TEST_F(SearchCallTest, ModeFilterTakesTheLettersInEitherCase) {
    std::vector<QsoRecord> rows;
    for (const QString& mode : {u"CW"_s, u"cw"_s, u"Ssb"_s, u"FT8"_s, u"ft4"_s, u"ｃ"_s})
        rows.push_back(Qso().mode(mode));
    const struct {
        QString filter;
        Hits hits;
    } cases[] = {
        {u"cw"_s, {1, 2}}, {u"CW"_s, {1, 2}}, {u"Cw "_s, {1, 2}}, {u"sSB"_s, {3}},
        {u"ft"_s, {4, 5}}, {u"FT8"_s, {4}},   {u"t"_s, {4, 5}},   {u"ｃ"_s, {6}},
        {u"Ｃ"_s, {}}, // a full-width letter is compared as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        m_conditions.mode_filter = c.filter;
        EXPECT_EQ(search(rows, u"*"_s), c.hits);
    }
}

TEST_F(SearchCallTest, AllConditionsTogether) {
    std::vector<QsoRecord> rows{
        Qso().call(u"JA1AAA"_s).freq(u"7.050"_s).mode(u"CW"_s),
        Qso().call(u"JA1BBB"_s).freq(u"7.050"_s).mode(u"SSB"_s),
        Qso().call(u"JA1CCC"_s).freq(u"21.200"_s).mode(u"CW"_s),
        Qso().call(u"JA1DDD"_s).freq(u"7.050"_s).mode(u"CW"_s).date(u"02-06-16"_s),
        Qso().call(u"JA2EEE"_s).freq(u"7.050"_s).mode(u"CW"_s),
        Qso().call(u"JA1FFF"_s).freq(u"7.010"_s).mode(u"CW"_s),
    };
    m_conditions.date_relation = DateRelation::on_or_before;
    m_conditions.search_date = u"2002-06-15"_s;
    m_conditions.band_digit1 = 3;
    m_conditions.band_digit2 = 5;
    m_conditions.mode_filter = u"CW"_s;
    EXPECT_EQ(search(rows, u"JA1*"_s), (Hits{1, 6}));
}

TEST_F(SearchCallTest, HitsAreInAscendingOrderAndReplacedBySearches) {
    std::vector<QsoRecord> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back(Qso().call(i % 3 == 0 ? u"JA1ABC" : u"JR2XYZ"));
    Hits expected;
    for (int32_t i = 1; i <= 50; i += 3)
        expected.push_back(i);
    EXPECT_EQ(search(rows, u"JA1ABC"_s), expected);
    EXPECT_EQ(search(rows, u"NOSUCH"_s), (Hits{}));
    EXPECT_EQ(m_hits.call_hit_count, 0);
}

TEST_F(SearchCallTest, EmptyTableGivesNoHits) {
    EXPECT_EQ(search({}, u"*"_s), (Hits{}));
    // A table allocated larger than the contacts loaded is searched up to qso_count only.
    const QsoTable table = make_table(calls({u"JA1ABC"_s, u"JA1ABC"_s}));
    EXPECT_EQ(search_table(table, 0, u"*"_s), (Hits{}));
    EXPECT_EQ(search_table(table, 1, u"*"_s), (Hits{1}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SearchCallTest, MalformedKeywordFindsNothing) {
    const std::vector<QsoRecord> rows = calls({u"JA1ABC"_s, u"[A-Z"_s, u"A"_s});
    EXPECT_EQ(search(rows, u"JA1ABC"_s), (Hits{1}));
    for (const QString& typed : {u"[A-Z"_s, u"JA1[ABC"_s, u"[Z-A]"_s}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(search(rows, typed), (Hits{}));
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SearchCallTest, FullHitListShowsTheMessageOnceAndKeepsTheFirstHits) {
    allocate_hits(2);
    const std::vector<QsoRecord> rows =
        calls({u"JA1A"_s, u"JA2B"_s, u"JA1C"_s, u"JA1D"_s, u"JA1E"_s});
    EXPECT_EQ(search(rows, u"JA1*"_s), (Hits{1, 3}));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], u"検索一致ﾃﾞｰﾀ数が最大処理個数[2]を超えています。(101)\r\n"
                             u"環境設定ﾌｧｲﾙ[C:/HAMLOG/RUSKEL.CFG]の設定値を変更して下さい。\r\n"_s);

    m_messages.clear();
    EXPECT_EQ(search(rows, u"JA2*"_s), (Hits{2})); // the next search starts afresh
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SearchCallTest, ExactlyFullHitListShowsNoMessage) {
    allocate_hits(3);
    EXPECT_EQ(search(calls({u"JA1A"_s, u"JA1B"_s, u"JA1C"_s}), u"JA1*"_s), (Hits{1, 2, 3}));
    EXPECT_TRUE(m_messages.empty());
}

// Logs above 32767 contacts: indexes and counts are 32-bit.
TEST_F(SearchCallTest, LogsBeyond32767Contacts) {
    constexpr int32_t count = 40000;
    allocate_hits(count);
    QsoTable table;
    table.allocate(count);
    for (QsoRecord& qso : table)
        qso = Qso();
    table[32768].call = u"JA9ZZZ"_s;
    table[count].call = u"JA9ZZZ"_s;

    EXPECT_EQ(search_table(table, count, u"JA9ZZZ"_s), (Hits{32768, count}));
    const Hits all = search_table(table, count, u"JA*"_s);
    ASSERT_EQ(m_hits.call_hit_count, count);
    EXPECT_EQ(all.back(), count);
    EXPECT_TRUE(m_messages.empty());
}

TEST(KeywordFitsField, AKeywordNeedingMoreCharactersThanTheFieldIsRefused) {
    const QString long_list = u"*["_s + QString(130000, u'A') + u"]*"_s;
    struct Case {
        QString keyword;
        SearchItem item;
        bool fits;
    };
    const Case cases[] = {
        {u"JA1ABCD"_s, SearchItem::call, true}, // 7 characters, the width of the callsign
        {u"JA1ABCDE"_s, SearchItem::call, false},
        {u"*JA1ABCD*"_s, SearchItem::call, true}, // stars take no character
        {u"[A-Z][A-Z]#[A-Z][A-Z][A-Z][A-Z]"_s, SearchItem::call, true},
        {u"[A-Z][A-Z]#[A-Z][A-Z][A-Z][A-Z]?"_s, SearchItem::call, false},
        {u"0101##"_s, SearchItem::code, true},
        {u"0101###"_s, SearchItem::code, false},
        {u"PM95AB?"_s, SearchItem::grid_locator, false},
        {u"144.200"_s, SearchItem::freq, true},
        {u"ABCDEFGHIJKL"_s, SearchItem::name, true}, // 12, the widest field
        {u"ABCDEFGHIJKLM"_s, SearchItem::name, false},
        {long_list, SearchItem::call, true}, // one character, however long the list
        {u"[A-Z"_s + QString(40, u'A'), SearchItem::call, true}, // malformed: matches nothing
        {QString(40, u'A'), choice_of_number<SearchItem>(9),
         true}, // an item without field finds nothing anyway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.left(40).toStdString());
        EXPECT_EQ(keyword_fits_field(c.keyword, c.item), c.fits);
    }
    EXPECT_EQ(searched_field_width(SearchItem::name), 12);
}

TEST_F(SearchCallTest, APathologicalBracketListFindsWhatItsCharactersMatch) {
    QString list;
    for (int i = 0; i < 130000; ++i)
        list += QChar(u'0' + i % 10);
    EXPECT_EQ(search(calls({u"JA1ABC"_s, u"JAAAAA"_s, u"JA9XYZ"_s}), u"*["_s + list + u"]*"_s),
              (Hits{1, 3}));
}

TEST(CallHitCapacityMessage, Text) {
    EXPECT_EQ(call_hit_capacity_message(32767, u"RUSKEL.CFG"),
              u"検索一致ﾃﾞｰﾀ数が最大処理個数[32767]を超えています。(101)\r\n"
              u"環境設定ﾌｧｲﾙ[RUSKEL.CFG]の設定値を変更して下さい。\r\n"_s);
}

} // namespace
} // namespace ruskel
