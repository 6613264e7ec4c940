// SPDX-License-Identifier: MIT
#include "citycode/work_table.h"

#include "city_test_master.h"
#include "conditions/band_slot.h"
#include "conditions/date_rules.h"
#include "support/contact_builder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

using test::Qso;

// The marks text with "W" (or "C") at the given positions, blanks elsewhere.
QString marks_at(std::initializer_list<int> positions, QChar mark) {
    QString text(16, u' ');
    for (int p : positions)
        text[p - 1] = mark;
    return text;
}

class WorkTableTest : public ::testing::Test {
protected:
    WorkTableTest() { work.allocate(master.capacities.city_capacity); }

    void build(const std::vector<QsoRecord>& rows) {
        table = test::make_table(rows);
        ContactTargets targets;
        set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                      targets, feedback);
    }
    const CityWorkRow& row(const QString& code) const { return work[master.index_of(code)]; }
    QString worked(const QString& code) const { return row(code).worked_marks.text(); }
    QString confirmed(const QString& code) const { return row(code).confirmed_marks.text(); }
    QString modes(const QString& code) const {
        return master.city_status_text[master.index_of(code)];
    }
    // Codes of every row with any mark.
    QStringList marked_codes() const {
        QStringList codes;
        for (int32_t m = 1; m <= master.master.city_count; ++m)
            if (work[m].worked_marks.text().trimmed().size() != 0 ||
                work[m].confirmed_marks.text().trimmed().size() != 0)
                codes.append(master.master.city_code[m]);
        return codes;
    }

    TestMaster master;
    SearchConditions conditions = default_search_conditions(u"2002-06-15");
    CityWorkTable work;
    QsoTable table;
    RecordingFeedback feedback;
};

template <typename T> bool all_zero_bytes(const T& value) {
    std::array<unsigned char, sizeof(T)> bytes{};
    bytes.fill(0xFF);
    std::memcpy(bytes.data(), &value, sizeof value);
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

// The tables are allocated from zeroed memory without writing their rows, which is right only
// while a row without marks, and a target not yet found, is all zero bytes.
TEST(CityWorkRow, ARowWithoutMarksIsAllZeroBytes) {
    EXPECT_TRUE(all_zero_bytes(CityWorkRow{}));
    ContactTarget zeroed;
    std::memset(static_cast<void*>(&zeroed), 0, sizeof zeroed);
    const ContactTarget empty{};
    EXPECT_EQ(
        std::tie(zeroed.own, zeroed.parent, zeroed.slot, zeroed.confirmed, zeroed.mode,
                 zeroed.date),
        std::tie(empty.own, empty.parent, empty.slot, empty.confirmed, empty.mode, empty.date));
    CityWorkTable table;
    table.allocate(3);
    EXPECT_EQ(table[2].worked_marks.text(), QString(16, u' '));
    EXPECT_EQ(table[3].confirmed_marks.text(), QString(16, u' '));
}

TEST(CodeClass, FollowsTheFormOfTheCode) {
    const std::vector<std::pair<QString, int16_t>> cases{
        {u"0101"_s, 1},   {u"01001"_s, 2}, {u"010110"_s, 3}, {u"01001A"_s, 4}, {u"01001a"_s, 4},
        {u"01001-"_s, 0}, {u"010"_s, 0},   {u""_s, 0},       {u"0100101"_s, 0}};
    for (const auto& [code, cls] : cases)
        EXPECT_EQ(code_class_of(code), cls) << code.toStdString();
}

TEST_F(WorkTableTest, MarksTheCodeAndItsParentOnTheBandOfTheContact) {
    struct Case {
        const char* what;
        QsoRecord qso;
        // code -> positions of W, positions of C
        std::map<QString, std::pair<std::vector<int>, std::vector<int>>> marked;
    };
    const std::vector<Case> cases{
        {"city with QSL",
         Qso().code(u"0101").freq(u"14.195").qsl_rcvd(u"*"),
         {{u"0101"_s, {{5, 16}, {5, 16}}}}},
        {"ward marks its city",
         Qso().code(u"010110").freq(u"7.050").qsl_rcvd(u" "),
         {{u"010110"_s, {{3, 16}, {}}}, {u"0101"_s, {{3, 16}, {}}}}},
        {"other ward of the city",
         Qso().code(u"010101").freq(u"7.050").qsl_rcvd(u" "),
         {{u"010101"_s, {{3, 16}, {}}}, {u"0101"_s, {{3, 16}, {}}}}},
        {"town marks its county",
         Qso().code(u"01001A").freq(u"50.2").qsl_rcvd(u" "),
         {{u"01001A"_s, {{10, 16}, {}}}, {u"01001"_s, {{10, 16}, {}}}}},
        {"lower-case town letter",
         Qso().code(u"01001b").freq(u"144.52").qsl_rcvd(u"J"),
         {{u"01001B"_s, {{11, 16}, {11, 16}}}, {u"01001"_s, {{11, 16}, {11, 16}}}}},
        {"code with blanks around",
         Qso().code(u" 0102 ").freq(u"21.2"),
         {{u"0102"_s, {{7, 16}, {7, 16}}}}},
        {"unknown ward marks not even its city", Qso().code(u"010199").freq(u"7.050"), {}},
        {"unknown town marks not even its county", Qso().code(u"01001Z").freq(u"7.050"), {}},
        {"135 kHz is no band", Qso().code(u"0101").freq(u"135"), {}},
        {"empty frequency", Qso().code(u"0101").freq(u""), {}},
        {"prefecture 48", Qso().code(u"4801").freq(u"7.050"), {}},
        {"prefecture 00", Qso().code(u"0001").freq(u"7.050"), {}},
        {"no code", Qso().code(u"").freq(u"7.050"), {}},
        {"seven-character form", Qso().code(u"01001A").freq(u"7.050").code(u"0101-1"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({c.qso});
        QStringList expected_codes;
        for (const auto& [code, marks] : c.marked) {
            expected_codes.append(code);
            QString w(16, u' ');
            QString cf(16, u' ');
            for (int p : marks.first)
                w[p - 1] = u'W';
            for (int p : marks.second)
                cf[p - 1] = u'C';
            EXPECT_EQ(worked(code), w) << code.toStdString();
            EXPECT_EQ(confirmed(code), cf) << code.toStdString();
        }
        QStringList marked = marked_codes();
        marked.sort();
        expected_codes.sort();
        EXPECT_EQ(marked, expected_codes);
    }
}

TEST_F(WorkTableTest, CountsOnlyContactsThatPassTheDateCondition) {
    struct Case {
        DateRelation relation;
        QString qso_date;
        bool counts;
        QString search_date = u"2002-06-15"_s;
    };
    const std::vector<Case> cases{
        {DateRelation::on_or_after, u"02-06-15"_s, true},
        {DateRelation::on_or_after, u"02-06-14"_s, false},
        {DateRelation::on_or_after, u"99-12-31"_s, false}, // 1999
        {DateRelation::on_or_after, u"39-01-01"_s, true},  // 2039
        {DateRelation::on_or_before, u"02-06-15"_s, true},
        {DateRelation::on_or_before, u"02-06-16"_s, false},
        {DateRelation::on_or_before, u"40-01-01"_s, true}, // 1940
        {DateRelation::on_day, u"02-06-15"_s, true},
        {DateRelation::on_day, u"02-06-14"_s, false},
        {DateRelation::any_date, u""_s, true},
        {DateRelation::any_date, u"99-12-31"_s, true},
        {choice_of_number<DateRelation>(0), u"02-06-15"_s, false},
        // Dates of other forms are compared as texts: "2002-6-15" after "2002-06-15".
        {DateRelation::on_or_after, u"02-6-15"_s, true},
        {DateRelation::on_or_before, u"02-6-15"_s, false},
        {DateRelation::on_or_after, u"02-06-15"_s, false, u"2002-6-15"_s},
        {DateRelation::on_or_before, u"02-06-15"_s, true, u"2002-6-15"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_number(c.relation));
        SCOPED_TRACE(c.qso_date.toStdString());
        conditions.date_relation = c.relation;
        conditions.search_date = c.search_date;
        build({Qso().code(u"0101").freq(u"7.050").date(c.qso_date)});
        EXPECT_EQ(worked(u"0101"_s), c.counts ? marks_at({3, 16}, u'W') : QString(16, u' '));
    }
}

TEST_F(WorkTableTest, ModeListHoldsEachModeOnceInTheOrderFirstMet) {
    build({Qso().code(u"0101").freq(u"7.050").mode(u"CW"),
           Qso().code(u"0101").freq(u"14.2").mode(u"SSB"),
           Qso().code(u"0101").freq(u"7.010").mode(u"cw"),
           Qso().code(u"010110").freq(u"7.010").mode(u"FM"),
           Qso().code(u"0102").freq(u"7.010").mode(u""),
           Qso().code(u"0102").freq(u"135").mode(u"RTY")});
    EXPECT_EQ(modes(u"0101"_s), u"CW/SSB/FM/"_s); // FM through its ward
    EXPECT_EQ(modes(u"010110"_s), u"FM/"_s);
    EXPECT_EQ(modes(u"0102"_s), QString()); // a blank mode adds nothing, no band counts nothing
    EXPECT_EQ(worked(u"0102"_s), marks_at({3, 16}, u'W'));
}

// A mode is added unless the list already holds it anywhere, also inside another mode or
// across the "/" between two.
TEST_F(WorkTableTest, ModeListSearchIsASubstringSearchWithoutRegardToCase) {
    std::vector<QsoRecord> rows;
    for (const char16_t* mode : {u"SSB", u"SB", u"ssb", u"B/S", u"B/B", u"S", u"AM", u"am"})
        rows.push_back(Qso().code(u"0102").freq(u"7.050").mode(mode));
    build(rows);
    EXPECT_EQ(modes(u"0102"_s), u"SSB/B/S/AM/"_s);
}

// Beyond the 64 spellings the rebuild numbers, modes are searched for in the text itself.
TEST_F(WorkTableTest, ALogWithManyModeSpellingsKeepsTheRule) {
    std::vector<QsoRecord> rows;
    QString expected;
    for (int i = 0; i < 70; ++i) {
        const QString mode = u"M"_s + QString::number(i).rightJustified(2, u'0');
        rows.push_back(Qso().code(u"0102").freq(u"7.050").mode(mode));
        expected += mode + u'/';
    }
    for (const char16_t* again : {u"m05", u"M69", u"m6", u"0/M"})
        rows.push_back(Qso().code(u"0102").freq(u"7.050").mode(again));
    build(rows);
    EXPECT_EQ(modes(u"0102"_s), expected);
}

TEST_F(WorkTableTest, EachRebuildStartsFromBlankRows) {
    build({Qso().code(u"0101").freq(u"7.050").mode(u"CW")});
    conditions.date_relation = DateRelation::on_day;
    conditions.search_date = u"1999-01-01"_s;
    build({Qso().code(u"0101").freq(u"7.050").mode(u"CW")});
    EXPECT_EQ(worked(u"0101"_s), QString(16, u' '));
    EXPECT_EQ(confirmed(u"0101"_s), QString(16, u' '));
    EXPECT_EQ(modes(u"0101"_s), QString());
}

// Later rebuilds take where each contact's code leads from the first one.
TEST_F(WorkTableTest, KeptTargetsGiveTheRowsOfAFreshBuild) {
    table = test::make_table({Qso().code(u"010110").freq(u"7.050").date(u"02-06-15"),
                              Qso().code(u"01001a").freq(u"14.1").date(u"99-01-01"),
                              Qso().code(u"0102").freq(u"21.1").date(u"02-06-16"),
                              Qso().code(u"9999").freq(u"21.1").date(u"02-06-16")});
    ContactTargets kept;
    set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                  kept, feedback);
    conditions.date_relation = DateRelation::on_or_after;
    for (const QString& date : {u"2002-06-15"_s, u"2002-06-16"_s, u"1990-01-01"_s}) {
        SCOPED_TRACE(date.toStdString());
        conditions.search_date = date;
        set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                      kept, feedback);
        std::vector<QString> with_kept;
        for (int32_t m = 1; m <= master.master.city_count; ++m)
            with_kept.push_back(work[m].worked_marks.text() + work[m].confirmed_marks.text());
        ContactTargets fresh;
        set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                      fresh, feedback);
        for (int32_t m = 1; m <= master.master.city_count; ++m)
            EXPECT_EQ(with_kept[static_cast<size_t>(m - 1)],
                      work[m].worked_marks.text() + work[m].confirmed_marks.text())
                << master.master.city_code.view(m).toString().toStdString();
    }
    EXPECT_EQ(kept.contacts.allocations(), 1);
    EXPECT_EQ(kept.contacts[2].own, master.index_of(u"01001A"_s));
    EXPECT_EQ(kept.contacts[2].parent, master.index_of(u"01001"_s));
    EXPECT_EQ(kept.contacts[4].own, 0);
}

// Rows with the same mode list share one text between rebuilds; a text changed in between,
// whether in place or by giving it another row's text, is written again, and the other rows
// that had the same list keep it.
TEST_F(WorkTableTest, KeptTargetsWriteAgainAModeListChangedSinceTheLastRebuild) {
    table = test::make_table({Qso().code(u"0101").freq(u"7.050").mode(u"CW"),
                              Qso().code(u"0101").freq(u"7.050").mode(u"SSB"),
                              Qso().code(u"0102").freq(u"7.050").mode(u"CW"),
                              Qso().code(u"0102").freq(u"7.050").mode(u"SSB"),
                              Qso().code(u"01001").freq(u"7.050").mode(u"FM")});
    ContactTargets kept;
    auto rebuild = [&] {
        set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                      kept, feedback);
    };
    rebuild();
    master.city_status_text[master.index_of(u"0101"_s)][0] = u'X';
    master.city_status_text[master.index_of(u"01001"_s)] = modes(u"0102"_s);
    rebuild();
    EXPECT_EQ(modes(u"0101"_s), u"CW/SSB/"_s);
    EXPECT_EQ(modes(u"0102"_s), u"CW/SSB/"_s);
    EXPECT_EQ(modes(u"01001"_s), u"FM/"_s);
    master.city_status_text[master.index_of(u"0102"_s)].chop(1);
    rebuild();
    EXPECT_EQ(modes(u"0101"_s), u"CW/SSB/"_s);
    EXPECT_EQ(modes(u"0102"_s), u"CW/SSB/"_s);
}

TEST_F(WorkTableTest, ShowsProgressWithTheCountEveryHundredContacts) {
    build(std::vector<QsoRecord>(250, Qso().code(u"0101")));
    ASSERT_FALSE(feedback.events.isEmpty());
    EXPECT_EQ(feedback.events.first(),
              u"open:都市Code検索データ再構築中です。\r\n暫くお待ち下さい。|0| /  250"_s);
    EXPECT_EQ(feedback.counts(), (QStringList{u"100"_s, u"200"_s, u"250"_s}));
    EXPECT_EQ(feedback.events.last(), u"close"_s);
    EXPECT_EQ(feedback.yields, 3); // at 100 and 200, and once at the end
}

TEST_F(WorkTableTest, EmptyLogLeavesEveryRowBlankAndClosesWithCountZero) {
    build({});
    EXPECT_TRUE(marked_codes().isEmpty());
    EXPECT_EQ(feedback.events,
              (QStringList{u"open:都市Code検索データ再構築中です。\r\n暫くお待ち下さい。|0| /  0"_s,
                           u"count:0"_s, u"close"_s}));
}

// A log with more distinct codes than the rebuild remembers still finds every code.
TEST_F(WorkTableTest, ManyDistinctCodesAreAllLookedUp) {
    std::vector<QsoRecord> rows;
    for (int i = 0; i < 9000; ++i)
        rows.push_back(Qso().code(u"47"_s + QString::number(i).rightJustified(4, u'0')));
    rows.push_back(Qso().code(u"0102").freq(u"7.050"));
    rows.push_back(Qso().code(u"010110").freq(u"14.1"));
    rows.push_back(Qso().code(u"010110").freq(u"21.1"));
    build(rows);
    EXPECT_EQ(worked(u"0102"_s), marks_at({3, 16}, u'W'));
    EXPECT_EQ(worked(u"010110"_s), marks_at({5, 7, 16}, u'W'));
    EXPECT_EQ(worked(u"0101"_s), marks_at({5, 7, 16}, u'W'));
}

// A kind list holding a code that the fast lookup cannot key (a full-width digit) is walked
// instead, with the same results.
TEST_F(WorkTableTest, CodesOutsideAsciiAreFoundByTheWalk) {
    std::vector<fixture::CityFixture> cities = test_cities();
    cities.push_back({u"01０5"_s, u"北海道某市"_s, {}, '4', u"ぼ"_s, '8'});
    TestMaster wide(cities);
    CityWorkTable rows;
    rows.allocate(wide.capacities.city_capacity);
    const QsoTable log =
        test::make_table({Qso().code(u"010110").freq(u"7.050"), Qso().code(u"01０5").freq(u"14.1"),
                          Qso().code(u"01001A").freq(u"21.1")});
    ContactTargets targets;
    set_code_data(log, log.size(), wide.master, conditions, rows, wide.city_status_text, targets,
                  feedback);
    EXPECT_EQ(rows[wide.index_of(u"0101"_s)].worked_marks.text(), marks_at({3, 16}, u'W'));
    EXPECT_EQ(rows[wide.index_of(u"010110"_s)].worked_marks.text(), marks_at({3, 16}, u'W'));
    EXPECT_EQ(rows[wide.index_of(u"01０5"_s)].worked_marks.text(), marks_at({5, 16}, u'W'));
    EXPECT_EQ(rows[wide.index_of(u"01001"_s)].worked_marks.text(), marks_at({7, 16}, u'W'));
}

// Many frequency spellings (more than the rebuild remembers at once, stored as text and packed)
// met in a shuffled order, and codes repeated in a row with other codes between: every contact
// gets the band its own frequency gives and the rows its own code leads to.
TEST_F(WorkTableTest, EachContactTakesTheBandAndRowsOfItsOwnFields) {
    std::vector<QsoRecord> rows;
    const std::array<QString, 6> codes{u"0101"_s, u"0101"_s,   u"01０5"_s,
                                       u"0101"_s, u"010110"_s, u"0102"_s};
    uint32_t r = 12345;
    for (int i = 0; i < 3000; ++i) {
        r = r * 1103515245u + 12345u;
        const uint32_t k = (r >> 8) % 300;
        QsoRecord qso = Qso().code(codes[static_cast<size_t>(i) % codes.size()]);
        if (k < 200)
            qso.freq = QString::number(k % 40 * 11 + 1) + u"."_s + QString::number(k / 40);
        else
            qso.freq.set_packed(k * 4001, k % 7);
        rows.push_back(qso);
    }
    table = test::make_table(rows);
    ContactTargets targets;
    find_contact_targets(table, table.size(), master.master, targets);
    const int32_t ward = master.index_of(u"010110"_s);
    const int32_t city = master.index_of(u"0101"_s);
    for (int32_t i = 1; i <= table.size(); ++i) {
        const FixedText<7> freq = table[i].freq.decoded();
        ASSERT_EQ(targets.contacts[i].slot, band_slot_of(freq.view()))
            << freq.view().toString().toStdString();
        const QString code = codes[static_cast<size_t>(i - 1) % codes.size()];
        const int32_t own = code == u"0101"_s     ? city
                            : code == u"010110"_s ? ward
                            : code == u"0102"_s   ? master.index_of(code)
                                                  : 0;
        ASSERT_EQ(targets.contacts[i].own, own) << i;
        ASSERT_EQ(targets.contacts[i].parent, code == u"010110"_s ? city : 0) << i;
    }
    const std::set<int> slots = [&] {
        std::set<int> seen;
        for (int32_t i = 1; i <= table.size(); ++i)
            seen.insert(targets.contacts[i].slot);
        return seen;
    }();
    EXPECT_GT(slots.size(), 8u); // the shuffle spans many bands, not one
}

} // namespace
} // namespace ruskel::testing

namespace ruskel::testing {
namespace {

// A master of every kind in every prefecture, with entries the lookup must treat as the walk
// through the kind lists does: a code listed twice, a city code in the county list, a town
// whose county is missing, a lower-case town letter in the master and a code outside ASCII.
std::vector<fixture::CityFixture> wide_master() {
    using namespace Qt::StringLiterals;
    std::vector<fixture::CityFixture> places;
    auto add = [&places](const QString& code, char kind) {
        places.push_back({code, u"北海道見本"_s, {}, kind, u"み"_s, '8'});
    };
    for (int p = 1; p <= 47; ++p) {
        const QString pp = QString::number(p).rightJustified(2, u'0');
        for (int c = 1; c <= 12; ++c)
            add(pp + QString::number(c).rightJustified(2, u'0'), '4');
        for (int c = 1; c <= 6; ++c)
            add(pp + u"00"_s + QString::number(c), '5');
        for (int w = 1; w <= 5; ++w)
            add(pp + u"010"_s + QString::number(w), '6');
        for (const char16_t letter : {u'A', u'B', u'C', u'D', u'E', u'F'})
            add(pp + u"001"_s + QChar(letter), '7');
        add(pp + u"002a"_s, '7');
        add(pp + u"003V"_s, '8');
    }
    add(u"0102"_s, '4');   // listed twice
    add(u"0199"_s, '5');   // a city's form in the county list
    add(u"01005A"_s, '7'); // no county 01005
    add(u"01０5"_s, '4');
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.code < b.code; });
    return places;
}

// Where a code leads by the walk through the prefecture's part of each kind list.
std::pair<int32_t, int32_t> walked(const MasterTable& master, QStringView q) {
    const int16_t cls = code_class_of(q);
    if (cls == 0 || q.size() < 2 || !q[0].isDigit() || !q[1].isDigit() || q[0].unicode() >= 0x80 ||
        q[1].unicode() >= 0x80)
        return {0, 0};
    const auto p = static_cast<int16_t>((q[0].unicode() - u'0') * 10 + (q[1].unicode() - u'0'));
    if (p < 1 || p > pref_count)
        return {0, 0};
    const int32_t own = find_master_code(master, cls, p, q);
    int32_t parent = 0;
    if (own != 0 && cls == 3)
        parent = find_master_code(master, 1, p, q.left(4));
    if (own != 0 && cls == 4)
        parent = find_master_code(master, 2, p, q.left(5));
    return {own, parent};
}

// Every code of a full master, as listed, in other letter cases, with blanks around and in
// forms the master does not hold, leads where the walk leads, and the first build marks the
// rows those contacts lead to and no others.
// Packed frequencies whose numbers share their first digits but not their first three
// characters (a number of fewer than six digits, a whole part of another length), and ones of one
// band with fractions of their own, each right after the other: each takes the band of its own
// text, not that of the one before it.
TEST_F(WorkTableTest, PackedFrequenciesTakeTheBandOfTheirOwnText) {
    struct Packed {
        uint32_t number;
        uint32_t digits;
    };
    const std::array<Packed, 18> frequencies{{{702500, 1},   // 7.02500
                                              {702612, 1},   // 7.02612, the same band
                                              {70250, 1},    // 0.70250
                                              {14400, 3},    // 14.400
                                              {14400, 4},    // 144.00
                                              {14000, 4},    // 140.00
                                              {1999, 3},     // 1.999
                                              {144000, 3},   // 144.000
                                              {143999, 3},   // 143.999
                                              {99999, 3},    // 99.999
                                              {100000, 3},   // 100.000
                                              {135700, 0},   // 0.135700
                                              {1357000, 0},  // 1.357000
                                              {12345678, 0}, // 12.345678
                                              {18100, 1},    // 0.18100
                                              {181000, 1},   // 1.81000
                                              {190000, 1},   // 1.90000
                                              {500000, 6}}}; // 500000.
    std::vector<QsoRecord> rows;
    for (const Packed& f : frequencies) {
        QsoRecord qso = Qso().code(u"0101"_s);
        qso.freq.set_packed(f.number, f.digits);
        rows.push_back(qso);
    }
    table = test::make_table(rows);
    ContactTargets targets;
    find_contact_targets(table, table.size(), master.master, targets);
    for (int32_t i = 1; i <= table.size(); ++i) {
        const FixedText<7> freq = table[i].freq.decoded();
        EXPECT_EQ(targets.contacts[i].slot, band_slot_of(freq.view()))
            << freq.view().toString().toStdString();
    }
}

// A log large enough that its first build runs in parts on several threads: codes of every
// kind (wards and towns marking their city or county, unknown and empty codes), frequencies as
// text and packed, dates on either side of the condition's, QSL marks, and modes from
// mode_of(contact number, random), as varied in each part as it likes.
template <typename ModeOf> QsoTable large_log(int32_t count, ModeOf mode_of) {
    const std::array<QString, 9> codes{u"0101"_s,   u"0102"_s,   u"010101"_s,
                                       u"01001A"_s, u"01001b"_s, u"100101"_s,
                                       u"1002"_s,   u"4799Z"_s,  QString()};
    const std::array<QString, 6> freqs{u"7.050"_s, u"14.2"_s,   u"144.52"_s,
                                       u"21.1"_s,  u"1294.0"_s, u"9999"_s};
    std::vector<QsoRecord> rows;
    uint32_t r = 20261221;
    for (int32_t i = 1; i <= count; ++i) {
        r = r * 1103515245u + 12345u;
        const uint32_t pick = r >> 8;
        QsoRecord qso = Qso()
                            .code(codes[pick % codes.size()])
                            .freq(freqs[pick / 16 % freqs.size()])
                            .mode(mode_of(i, pick / 128))
                            .date(pick / 1024 % 2 == 0 ? u"02-06-15"_s : u"98-01-01"_s)
                            .qsl_rcvd(pick / 4096 % 3 == 0 ? u"J"_s : u" "_s);
        if (pick / 16384 % 4 == 0)
            qso.freq.set_packed(702500 + pick % 1000, 1);
        rows.push_back(qso);
    }
    return test::make_table(rows);
}

// The first build of a large log gives the rows, mode lists and kept targets that a rebuild
// from targets found in one pass gives, whatever order each part of the log meets the modes
// in, and however many spellings the log has.
TEST_F(WorkTableTest, AFirstBuildInPartsGivesTheRowsOfOnePass) {
    // The log's first contacts meet only CW, the next ones SSB and FT8. Later ones meet, each
    // stretch in an order of its own, spellings that SSB contains (in either case), which
    // the rows met by then do not gain, and others, which they do.
    const auto modes_by_stretch = [](int32_t i, uint32_t random) {
        static const std::array<QString, 2> second{u"SSB"_s, u"FT8"_s};
        static const std::array<QString, 4> third{u"SB"_s, u"S"_s, u"ssb"_s, u"FM"_s};
        static const std::array<QString, 4> fourth{u"FM"_s, u"AM"_s, u"S"_s, u"FT8"_s};
        if (i <= 3000)
            return u"CW"_s;
        if (i <= 20000)
            return second[random % second.size()];
        if (i <= 30000)
            return third[random % third.size()];
        return fourth[random % fourth.size()];
    };
    // More spellings than bits hold, each stretch of the log with sixteen of its own.
    const auto many_spellings = [](int32_t i, uint32_t random) {
        return u"M"_s + QString::number(i / 4000 * 16 + random % 16).rightJustified(2, u'0');
    };
    // A spelling outside ASCII, met first late in the log.
    const auto wide_spelling = [](int32_t i, uint32_t random) {
        return i > 15000 && random % 7 == 0 ? u"ＦＭ"_s : u"CW"_s;
    };
    struct Case {
        const char* name;
        std::function<QString(int32_t, uint32_t)> mode_of;
    };
    for (const Case& c : {Case{"modes met in another order in each part", modes_by_stretch},
                          Case{"more spellings than bits hold", many_spellings},
                          Case{"a spelling outside ASCII", wide_spelling}}) {
        SCOPED_TRACE(c.name);
        table = large_log(40000, c.mode_of);
        for (const DateRelation relation : {DateRelation::any_date, DateRelation::on_or_after}) {
            conditions.date_relation = relation;
            ContactTargets in_parts;
            set_code_data(table, table.size(), master.master, conditions, work,
                          master.city_status_text, in_parts, feedback);
            std::vector<QString> rows_in_parts;
            for (int32_t m = 1; m <= master.master.city_count; ++m)
                rows_in_parts.push_back(work[m].worked_marks.text() + u'|' +
                                        work[m].confirmed_marks.text() + u'|' +
                                        master.city_status_text[m]);

            ContactTargets in_one_pass;
            find_contact_targets(table, table.size(), master.master, in_one_pass);
            set_code_data(table, table.size(), master.master, conditions, work,
                          master.city_status_text, in_one_pass, feedback);
            for (int32_t m = 1; m <= master.master.city_count; ++m)
                EXPECT_EQ(rows_in_parts[static_cast<size_t>(m - 1)],
                          work[m].worked_marks.text() + u'|' + work[m].confirmed_marks.text() +
                              u'|' + master.city_status_text[m])
                    << master.master.city_code.view(m).toString().toStdString();

            ASSERT_EQ(in_parts.modes.size(), in_one_pass.modes.size());
            for (size_t n = 0; n < in_parts.modes.size(); ++n) {
                EXPECT_EQ(in_parts.modes[n].text, in_one_pass.modes[n].text);
                EXPECT_EQ(in_parts.modes[n].within, in_one_pass.modes[n].within);
            }
            EXPECT_EQ(in_parts.every_mode_numbered, in_one_pass.every_mode_numbered);
            ASSERT_EQ(in_parts.contacts.size(), table.size());
            for (int32_t i = 1; i <= table.size(); ++i) {
                const ContactTarget& a = in_parts.contacts[i];
                const ContactTarget& b = in_one_pass.contacts[i];
                ASSERT_EQ(std::tie(a.own, a.parent, a.slot, a.confirmed, a.mode, a.date),
                          std::tie(b.own, b.parent, b.slot, b.confirmed, b.mode, b.date))
                    << i;
            }
        }
    }
    // The rows hold what the log has: each stretch's spellings, both marks of several bands.
    EXPECT_NE(modes(u"0101"_s), QString());
    EXPECT_NE(confirmed(u"0101"_s), QString(16, u' '));
}

// While a large log's first build runs in parts, the count shown only grows, in hundreds, and
// ends at the log's size.
TEST_F(WorkTableTest, AFirstBuildInPartsShowsAGrowingCount) {
    table = large_log(40000, [](int32_t, uint32_t) { return u"CW"_s; });
    ContactTargets targets;
    set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                  targets, feedback);
    const QStringList counts = feedback.counts();
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last(), u"40000"_s);
    int previous = 0;
    for (const QString& count : counts) {
        EXPECT_GE(count.toInt(), previous);
        EXPECT_EQ(count.toInt() % 100, 0) << count.toStdString();
        previous = count.toInt();
    }
    EXPECT_GE(feedback.yields, 1);
    EXPECT_EQ(feedback.events.last(), u"close"_s);
}

TEST(WorkTableLookup, EveryCodeLeadsWhereTheWalkLeads) {
    using namespace Qt::StringLiterals;
    const std::vector<fixture::CityFixture> places = wide_master();
    TestMaster master(places);
    ASSERT_GT(master.master.city_count, 1400);
    std::vector<QString> codes;
    for (const fixture::CityFixture& place : places) {
        codes.push_back(place.code);
        codes.push_back(place.code.toLower());
        codes.push_back(place.code.toUpper());
        codes.push_back(u" "_s + place.code.left(5));
    }
    for (const QString& odd :
         {u"4801"_s, u"0001"_s, u"010199"_s, u"01001Z"_s, u"9999"_s, u""_s, u"01 02"_s, u"0101-1"_s,
          u"01005a"_s, u"0102 "_s, u"0199"_s, u"01009A"_s, u"４７01"_s, u"01０５"_s})
        codes.push_back(odd);
    std::vector<QsoRecord> rows;
    for (const QString& code : codes)
        rows.push_back(test::Qso().code(code).freq(u"7.050"));
    const QsoTable table = test::make_table(rows);

    ContactTargets targets;
    find_contact_targets(table, table.size(), master.master, targets);
    std::vector<QString> expected_marks(static_cast<size_t>(master.master.city_count) + 1,
                                        QString(16, u' '));
    int32_t found = 0;
    for (int32_t i = 1; i <= table.size(); ++i) {
        const FixedText<6> code = table[i].code.decoded();
        const auto [own, parent] = walked(master.master, code.trimmed());
        SCOPED_TRACE(code.view().toString().toStdString());
        ASSERT_EQ(targets.contacts[i].own, own);
        ASSERT_EQ(targets.contacts[i].parent, parent);
        for (const int32_t m : {own, parent})
            if (m != 0)
                expected_marks[static_cast<size_t>(m)] = marks_at({3, 16}, u'W');
        found += own != 0 ? 1 : 0;
    }
    EXPECT_GT(found, 4000); // most codes are the master's own

    CityWorkTable work;
    work.allocate(master.capacities.city_capacity);
    ContactTargets first_build;
    RecordingFeedback feedback;
    set_code_data(table, table.size(), master.master, default_search_conditions(u"2002-06-15"),
                  work, master.city_status_text, first_build, feedback);
    for (int32_t m = 1; m <= master.master.city_count; ++m)
        EXPECT_EQ(work[m].worked_marks.text(), expected_marks[static_cast<size_t>(m)])
            << master.master.city_code.view(m).toString().toStdString();
}

} // namespace
} // namespace ruskel::testing
