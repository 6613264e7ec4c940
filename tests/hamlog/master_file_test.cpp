// SPDX-License-Identifier: MIT
#include "expected_messages.h"
#include "fixture/hamlog_fixture.h"
#include "hamlog/loaders.h"
#include "recording_feedback.h"
#include "support/message_number.h"
#include "support/temp_folder.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using fixture::CityFixture;
using testing::RecordingFeedback;
namespace expected = testing::expected;

// Writes city files to a temporary folder, runs read_mas on them and compares the resulting table,
// status rows, result message and recorded progress with literal values. A test usually describes
// its cities with city(), lets Loaded build and read the file, then looks at the rows, which count
// from 1. Tests of lengths or raw field bytes skip the builder's matching name or patch its output
// before reading. The capacities made here are what read_mas checks the file against, and a test
// that needs tighter ones changes them before it loads.
Capacities default_capacities() {
    Capacities c;
    c.city_list_capacity = {750, 650, 250, 2700, 2200, 600};
    // Only the first four lists are added up, giving 4350. Lists 5 and 6 hold entries that are
    // also in list 4, so adding 2200 and 600 would count those entries twice.
    c.city_capacity = 750 + 650 + 250 + 2700;
    return c;
}

// Holds both what read_mas takes and what it fills, so a fresh one per case starts with an empty
// table and no recorded events. The folder lives as long as the results, which keeps path valid
// while a test compares messages that name it.
struct Loaded {
    testing::TempFolder folder;
    Capacities capacities = default_capacities();
    MasterTable master;
    OneBased<QString> status;
    Result<> result;
    RecordingFeedback feedback;
    QString path;

    // The name matters as much as the bytes: read_mas gets only the path and judges the format by
    // its ending. Capacities must be set before this call.
    void load_bytes(const QByteArray& bytes, const QString& name) {
        folder.write(name, bytes);
        path = folder.file(name);
        result = read_mas(path, capacities, master, status, feedback);
    }
    // One flag picks both the layout and the file name, so the two agree here. A test that wants
    // them to disagree calls load_bytes.
    void load(const std::vector<CityFixture>& cities, bool mst = false) {
        load_bytes(fixture::build_master(cities, mst), mst ? u"HAMLOG.MST"_s : u"HAMLOG.MAS"_s);
    }
};

// The reading and the area digit are the same for each city made here, so tests can expect あ and 1
// without naming them. The mark comes last in the arguments but before the kind in the fixture.
CityFixture city(const QString& code, const QString& full_name, char kind = '4',
                 const QString& mark = QString()) {
    return CityFixture{code, full_name, mark, kind, u"あ"_s, '1'};
}

TEST(ReadMas, FileLengthsOfBothFormats) {
    const std::vector<CityFixture> two = {city(u"0101"_s, u"北海道札幌市"_s),
                                          city(u"0102"_s, u"北海道旭川市"_s)};
    struct Case {
        const char* what;
        QByteArray bytes;
        QString name;
        QString failure;
        int32_t count;
    };
    // Two different failures are told apart: a file with no room for a record gives message 020,
    // whether it is a bare header or one byte, while a length that does not fit whole records of
    // the format gives 021. Records in the .MAS layout under an .MST name fall into the second
    // group.
    const Case cases[] = {
        {".MAS with two records", fixture::build_master(two), u"HAMLOG.MAS"_s, QString(), 2},
        {".MST with two records", fixture::build_master(two, true), u"HAMLOG.MST"_s, QString(), 2},
        {"lower-case .mst", fixture::build_master(two, true), u"hamlog.mst"_s, QString(), 2},
        {".MAS bytes named .MST", fixture::build_master(two), u"HAMLOG.MST"_s,
         expected::message_021(), 0},
        {".MAS header only", fixture::build_master({}), u"HAMLOG.MAS"_s, expected::message_020(),
         0},
        {".MAS one byte short", fixture::build_master(two).chopped(1), u"HAMLOG.MAS"_s,
         expected::message_021(), 0},
        {"shorter than the header", QByteArrayLiteral("x"), u"HAMLOG.MAS"_s,
         expected::message_020(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        loaded.load_bytes(c.bytes, c.name);
        EXPECT_EQ(loaded.result.message(), c.failure);
        // The number is checked apart from the text, and for a successful load it must agree with
        // what an empty text yields.
        EXPECT_EQ(loaded.result.message_number(), ruskel::testing::message_number_in(c.failure));
        if (c.failure.isEmpty()) {
            EXPECT_EQ(loaded.master.city_count, c.count);
            // Row 2 is the last of the two records, so a wrong record length or start would show
            // here. The three characters of 北海道 have been cut from the name.
            EXPECT_EQ(loaded.master.city_name[2], u"旭川市"_s);
        } else {
            // The length is judged before any progress is shown, so a refused file leaves no
            // event, not even an abort.
            EXPECT_TRUE(loaded.feedback.events.isEmpty());
        }
    }
}

TEST(ReadMas, IsMstPath) {
    // The ending counts with its dot and in any mix of case. "MST" alone has no dot, and a blank
    // after the ending makes it a different ending, so both are refused.
    EXPECT_TRUE(is_mst_path(u"C:\\HAMLOG\\HAMLOG.MST"_s));
    EXPECT_TRUE(is_mst_path(u"a.MsT"_s));
    EXPECT_FALSE(is_mst_path(u"HAMLOG.MAS"_s));
    EXPECT_FALSE(is_mst_path(u"MST"_s));
    EXPECT_FALSE(is_mst_path(u"HAMLOG.MST "_s));
}

TEST(ReadMas, RecordsOutsideThePrefecturesAreSkippedButCounted) {
    // Prefectures run from 01 to 47. The codes here start with 00, 48 and A1, which are all
    // skipped, and only 4701 is kept. It comes last of the four, so it must move up to row 1.
    std::vector<CityFixture> cities = {
        city(u"0001"_s, u"北海道札幌市"_s), city(u"4801"_s, u"東京都小笠原"_s),
        city(u"A101"_s, u"北海道札幌市"_s), city(u"4701"_s, u"沖縄県那覇市"_s)};
    // A hundred more skipped entries carry the total past 100, where the first progress count is
    // due.
    for (int i = 0; i < 100; ++i)
        cities.push_back(city(u"00"_s, u"x"_s));
    Loaded loaded;
    loaded.load(cities);
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
    EXPECT_EQ(loaded.master.city_raw_count, 104);
    EXPECT_EQ(loaded.master.city_count, 1);
    EXPECT_EQ(loaded.master.city_code[1], u"4701"_s);
    EXPECT_EQ(loaded.master.city_pref[1], 47);
    // The status rows follow the raw count of 104 records, not the single city kept.
    EXPECT_EQ(loaded.status.size(), 104);
    // Progress counts records read, skipped ones included: once at 100 and once more at the final
    // 104. A second window without a counter then covers the data check before the close.
    const QStringList expected_events = {
        u"open:"_s + loaded.path + u"\r\nを読込中です。 暫くお待ち下さい。|0| /  104"_s,
        u"count:100"_s,
        u"count:104"_s,
        u"open:"_s + loaded.path + u"\r\nのデータチェック中です。||"_s,
        u"close"_s,
    };
    EXPECT_EQ(loaded.feedback.events, expected_events);
    // One yield for each of the 104 records, and three more, as many as the two opens and the
    // close.
    EXPECT_EQ(loaded.feedback.yields, 1 + 104 + 1 + 1);
}

TEST(ReadMas, NamesMarksAndKinds) {
    struct Case {
        const char* what;
        CityFixture record;
        QString name;
        QString deleted;
        int16_t kind;
    };
    // Kind decides how a name is stored. Kind 6 keeps the prefecture and ignores a suffix mark;
    // the other kinds here lose the prefecture, three characters or four for names such as 神奈川県,
    // and gain the mark. The mark ＊ is no suffix: it goes to city_deleted and leaves the name
    // alone. In the longest case 26 half-width characters less 3, plus 2 of the mark, leave 25.
    const Case cases[] = {
        {"three-character prefecture", city(u"0101"_s, u"北海道札幌市"_s), u"札幌市"_s, QString(),
         4},
        {"神奈川県", city(u"1101"_s, u"神奈川県横浜市"_s), u"横浜市"_s, QString(), 4},
        {"和歌山県", city(u"2601"_s, u"和歌山県和歌山市"_s), u"和歌山市"_s, QString(), 4},
        {"鹿児島県", city(u"46001"_s, u"鹿児島県出水郡"_s, '5'), u"出水郡"_s, QString(), 5},
        {"a ward keeps its full name", city(u"110101"_s, u"神奈川県横浜市鶴見区"_s, '6'),
         u"神奈川県横浜市鶴見区"_s, QString(), 6},
        {"deleted", city(u"0199"_s, u"北海道旧市"_s, '4', u"＊"_s), u"旧市"_s, u"＊"_s, 4},
        {"a suffix mark is appended", city(u"01001A"_s, u"北海道阿寒町"_s, '7', u"Ａ"_s),
         u"阿寒町Ａ"_s, QString(), 7},
        {"a ward with a suffix mark", city(u"010101"_s, u"北海道札幌市中央区"_s, '6', u"Ｂ"_s),
         u"北海道札幌市中央区"_s, QString(), 6},
        {"a name no longer than its prefecture", city(u"4602"_s, u"鹿児島"_s), QString(), QString(),
         4},
        {"only a suffix after the prefecture", city(u"01002B"_s, u"北海道"_s, '7', u"Ｂ"_s),
         u"Ｂ"_s, QString(), 7},
        {"the longest name with a suffix",
         city(u"01003C"_s, u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊ"_s, '7', u"ﾏﾁ"_s),
         u"ｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾏﾁ"_s, QString(), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        loaded.load({c.record});
        ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
        EXPECT_EQ(loaded.master.city_name[1], c.name);
        EXPECT_EQ(loaded.master.city_deleted[1], c.deleted);
        EXPECT_EQ(loaded.master.city_kind[1], c.kind);
        EXPECT_EQ(loaded.master.city_reading[1], u"あ"_s);
        EXPECT_EQ(loaded.master.city_area[1], 1);
    }
}

// Copies one group's list into a plain vector so that it can be compared whole. The list counts
// from 1 up to kind_count, so index 0 is not read, and an empty group gives an empty vector.
std::vector<int16_t> list_of(const MasterTable& master, int g) {
    std::vector<int16_t> out;
    for (int16_t k = 1; k <= master.kind_count(g); ++k)
        out.push_back(master.kind_list(g)[k]);
    return out;
}

TEST(ReadMas, KindListsAndPrefectureRanges) {
    Loaded loaded;
    loaded.load({
        city(u"0101"_s, u"北海道札幌市"_s, '4'),         // 1
        city(u"01001"_s, u"北海道阿寒郡"_s, '5'),        // 2
        city(u"01001A"_s, u"北海道阿寒町"_s, '7'),       // 3
        city(u"01001B"_s, u"北海道阿寒村"_s, '8'),       // 4
        city(u"010101"_s, u"北海道札幌市中央区"_s, '6'), // 5
        city(u"0201"_s, u"青森県青森市"_s, '4'),         // 6
        city(u"02001C"_s, u"青森県何村"_s, '8'),         // 7
        city(u"0202"_s, u"青森県弘前市"_s, '4'),         // 8
        city(u"0203"_s, u"青森県謎"_s, '9'),             // 9: in no list
    });
    ASSERT_TRUE(loaded.result.ok());
    const MasterTable& m = loaded.master;
    EXPECT_EQ(m.city_count, 9);
    // The lists hold row numbers of the master table. Kinds 4, 5 and 6 fill lists 1, 2 and 3;
    // kinds 7 and 8 share list 4 and are split again into lists 5 and 6. Row 9, of kind 9, is
    // counted but appears in none.
    EXPECT_EQ(list_of(m, 1), (std::vector<int16_t>{1, 6, 8}));
    EXPECT_EQ(list_of(m, 2), (std::vector<int16_t>{2}));
    EXPECT_EQ(list_of(m, 3), (std::vector<int16_t>{5}));
    EXPECT_EQ(list_of(m, 4), (std::vector<int16_t>{3, 4, 7}));
    EXPECT_EQ(list_of(m, 5), (std::vector<int16_t>{3}));
    EXPECT_EQ(list_of(m, 6), (std::vector<int16_t>{4, 7}));

    // The bounds are positions within a group's list, not rows. Prefecture 2 in group 1 has
    // positions 2 to 3 of {1, 6, 8}, which are rows 6 and 8. A pair of zeros means the prefecture
    // has no entry in that group.
    struct Range {
        int p, g, first, last;
    };
    const Range ranges[] = {
        {1, 1, 1, 1}, {2, 1, 2, 3}, {1, 3, 1, 1}, {2, 3, 0, 0},
        {1, 4, 1, 2}, {2, 4, 3, 3}, {2, 2, 0, 0}, {47, 1, 0, 0},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(::testing::Message() << "prefecture " << r.p << ", group " << r.g);
        EXPECT_EQ(m.pref_kind_range(r.p, r.g).first, r.first);
        EXPECT_EQ(m.pref_kind_range(r.p, r.g).last, r.last);
    }
}

TEST(ReadMas, CapacitiesAndDamage) {
    std::vector<CityFixture> cities_751;
    // The field width of 2 is a minimum, so the codes run from 0100 to 01750. They stay within six
    // bytes, and all belong to prefecture 01.
    for (int i = 0; i < 751; ++i)
        cities_751.push_back(city(u"01%1"_s.arg(i, 2, 10, QChar(u'0')), u"北海道某市"_s));
    CityFixture bad_area = city(u"0101"_s, u"北海道札幌市"_s);
    bad_area.area = 'A';

    struct Case {
        const char* what;
        std::vector<CityFixture> cities;
        int32_t city_capacity;
        QString failure; // with the path filled in below where it names it
        // The path exists only after the load, so such a case leaves failure empty and the loop
        // builds message 023 instead. Without this flag an empty failure means that the load
        // succeeds.
        bool names_path;
    };
    // Two limits fail differently. The 751st city overflows list 1, which holds 750, and is
    // reported like an unreadable file; more entries than city_capacity get message 022 with that
    // capacity. Exactly 750 still loads.
    const Case cases[] = {
        {"751st city", cities_751, 4350, QString(), true},
        {"750 cities", std::vector<CityFixture>(cities_751.begin(), cities_751.end() - 1), 4350,
         QString(), false},
        {"more entries than the capacity",
         std::vector<CityFixture>(cities_751.begin(), cities_751.begin() + 4), 3,
         expected::message_022(3), false},
        {"area digit outside 0..9", {bad_area}, 4350, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded loaded;
        loaded.capacities.city_capacity = c.city_capacity;
        loaded.load(c.cities);
        const QString failure = c.names_path ? expected::message_023(loaded.path) : c.failure;
        EXPECT_EQ(loaded.result.message(), failure);
        EXPECT_EQ(loaded.result.message_number(), ruskel::testing::message_number_in(failure));
        if (!failure.isEmpty()) {
            // These failures come later than the length checks, so the progress must end with an
            // abort instead of a close.
            EXPECT_EQ(loaded.feedback.events.last(), u"abort"_s);
        }
    }
}

// The code, name, mark and reading bytes written as they stand, blanks included: each field is
// cut of its blanks at both ends only, and a code's prefecture is read from its first digits.
TEST(ReadMas, FieldsAreCutOfTheirBlanksAtBothEndsOnly) {
    struct Case {
        const char* what;
        QByteArray code;   // 6 bytes
        QString full_name; // 26 bytes once encoded
        char kind;
        QString mark; // 2 bytes once encoded
        QString city_code;
        int16_t pref;
        QString name;
        QString deleted;
    };
    // The blanks go before the prefecture is cut, not after: "北海道 札幌市" becomes " 札幌市" with its
    // inner blank kept. The name of 26 bytes is three characters of two bytes plus 20 ASCII
    // letters, so no blank ends it. A prefecture needs just the leading digits: "1" gives 1 and
    // "47 01" gives 47.
    const Case cases[] = {
        {"a one-digit code between blanks", "  1   ", u"北海道札幌市"_s, '4', u"  "_s, u"1"_s, 1,
         u"札幌市"_s, QString()},
        {"blanks inside a code stay", "47 01 ", u"沖縄県那覇市"_s, '4', u"  "_s, u"47 01"_s, 47,
         u"那覇市"_s, QString()},
        {"a code that goes on beyond ASCII", "2\xb1    ", u"青森県ｱ村"_s, '8', u"  "_s, u"2ｱ"_s, 2,
         u"ｱ村"_s, QString()},
        {"a name with a blank inside and many after", "0101  ", u"北海道 札幌市"_s, '4', u"  "_s,
         u"0101"_s, 1, u" 札幌市"_s, QString()},
        {"a name of all 26 bytes", "0102  ", u"北海道ABCDEFGHIJKLMNOPQRST"_s, '4', u"＊"_s,
         u"0102"_s, 1, u"ABCDEFGHIJKLMNOPQRST"_s, u"＊"_s},
        {"an ASCII name in full with a suffix", "010101", u"  ward 9"_s, '6', u"B "_s, u"010101"_s,
         1, u"ward 9"_s, QString()},
        {"eight blanks after a name with a blank among its last eight bytes", "0103  ",
         u"北海道ABCDEFGHIJ K"_s, '4', u"  "_s, u"0103"_s, 1, u"ABCDEFGHIJ K"_s, QString()},
        {"a name of blanks only", "0104  ", QString(), '6', u"  "_s, u"0104"_s, 1, QString(),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = fixture::build_master({city(u"0101"_s, u"北海道札幌市"_s)});
        QByteArray name = to_cp932(c.full_name);
        // The width is in encoded bytes, so the padding follows the conversion. A name that
        // encodes to more than 26 bytes gets no padding and is caught by the size assertion below.
        name.append(QByteArray(26 - name.size(), ' '));
        const QByteArray fields = c.code + name + to_cp932(c.mark) + c.kind;
        ASSERT_EQ(fields.size(), 6 + 26 + 2 + 1);
        // Replacing 35 bytes with 35 keeps the file length valid, and the record's first byte
        // stays as built. The reading lies outside the replaced stretch, so it must still come out
        // as あ.
        bytes.replace(257 + 1, fields.size(), fields);
        Loaded loaded;
        loaded.load_bytes(bytes, u"HAMLOG.MAS"_s);
        ASSERT_TRUE(loaded.result.ok()) << loaded.result.message().toStdString();
        ASSERT_EQ(loaded.master.city_count, 1);
        EXPECT_EQ(loaded.master.city_code[1], c.city_code);
        EXPECT_EQ(loaded.master.city_pref[1], c.pref);
        EXPECT_EQ(loaded.master.city_name[1], c.name);
        EXPECT_EQ(loaded.master.city_deleted[1], c.deleted);
        EXPECT_EQ(loaded.master.city_reading[1], u"あ"_s);
    }
}

TEST(ReadMas, MissingFile) {
    Capacities capacities = default_capacities();
    MasterTable master;
    OneBased<QString> status;
    RecordingFeedback feedback;
    const QString path = u"/nonexistent/HAMLOG.MAS"_s;
    EXPECT_EQ(read_mas(path, capacities, master, status, feedback).message(),
              expected::message_023(path));
    // A file that cannot be opened fails before any progress is shown, so there is no abort to
    // record either.
    EXPECT_TRUE(feedback.events.isEmpty());
}

} // namespace
} // namespace ruskel
