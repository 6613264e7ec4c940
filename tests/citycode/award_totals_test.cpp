// SPDX-License-Identifier: MIT
#include "citycode/award_totals.h"

#include "city_test_master.h"
#include "citycode/city_result_lines.h"
#include "citycode/city_search.h"
#include "citycode/confirmations.h"
#include "citycode/status_filter.h"
#include "conditions/date_rules.h"
#include "support/contact_builder.h"

#include <map>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

using test::Qso;

constexpr int band_7m = 3;
constexpr int band_14m = 5;
constexpr int band_21m = 7;
constexpr int every_band = all_bands_position;

// A small log over the test master: a ward that rolls up to its city, a town that rolls up to
// its county, a deleted city, a city worked on one band and confirmed only on another, and a
// contact dated in the last century.
std::vector<QsoRecord> award_log() {
    return {
        Qso().code(u"010101").freq(u"7.050").qsl_rcvd(u"").mode(u"CW"),
        Qso().code(u"01001A").freq(u"14.195").qsl_rcvd(u"*").mode(u"SSB"),
        Qso().code(u"0103").freq(u"7.010").qsl_rcvd(u"*").mode(u"CW"),
        Qso().code(u"0102").freq(u"7.020").qsl_rcvd(u"").mode(u"CW"),
        Qso().code(u"0102").freq(u"21.300").qsl_rcvd(u"*").mode(u"SSB"),
        Qso().code(u"1002").freq(u"14.200").qsl_rcvd(u"*").mode(u"FM").date(u"99-12-31"),
    };
}

class AwardTest : public ::testing::Test {
protected:
    AwardTest() { work.allocate(master.capacities.city_capacity); }

    void build(const std::vector<QsoRecord>& rows) {
        table = test::make_table(rows);
        targets = ContactTargets{};
        set_code_data(table, table.size(), master.master, conditions, work, master.city_status_text,
                      targets, feedback);
    }
    CityFilter filter() const { return city_filter_of(conditions, QString()); }
    AwardTotals totals() const {
        return award_totals(master.master, work, master.city_status_text, filter(),
                            conditions.mode_filter);
    }

    // The hits of a search of every code under filter().
    CityHitList every_code() const {
        CityHitList hits;
        hits.city_hit_index.allocate(master.capacities.city_capacity);
        EXPECT_FALSE(search_adrs_code(u"*", master.master, filter(), hits, u"").overflowed());
        return hits;
    }

    // The lines of a search of every code with band column 1 on position, as the window lists
    // them, and the master index of each.
    CityResultDisplay listing(int position) {
        const CityHitList hits = every_code();
        SearchConditions shown = conditions;
        shown.band_digit1 = static_cast<int16_t>(position);
        shown.band_digit2 = 18; // no second column
        return adrs_disp_result(hits, master.master, work, master.city_status_text, shown, marks,
                                u"×○●◇");
    }

    // The totals counted from the marks of listing(position): a line counts as worked when its
    // first mark is the worked or the confirmed mark, as confirmed when it is the confirmed one.
    std::map<AwardClass, AwardCount> counted_marks(int position) {
        std::map<AwardClass, AwardCount> counted;
        std::map<int16_t, AwardCount> prefectures;
        for (const CityResultLine& line : listing(position).lines) {
            if (line.item < 1)
                continue;
            const QChar mark = line.text[0];
            const bool worked = mark == marks[1] || mark == marks[2];
            const bool confirmed = mark == marks[2];
            const auto add = [&](AwardCount& c) {
                c.worked += worked ? 1 : 0;
                c.confirmed += confirmed ? 1 : 0;
            };
            const auto k = static_cast<int16_t>(line.item);
            add(counted[static_cast<AwardClass>(master.master.city_kind[k] - 4)]);
            add(counted[AwardClass::all]);
            AwardCount& pref = prefectures[master.master.city_pref[k]];
            pref.worked |= worked ? 1 : 0;
            pref.confirmed |= confirmed ? 1 : 0;
        }
        for (const auto& [pref, c] : prefectures) {
            counted[AwardClass::prefecture].worked += c.worked;
            counted[AwardClass::prefecture].confirmed += c.confirmed;
        }
        return counted;
    }

    void expect_totals_equal_marks() {
        const AwardTotals t = totals();
        for (int position = 1; position <= every_band; ++position) {
            std::map<AwardClass, AwardCount> counted = counted_marks(position);
            for (int c = 0; c < award_class_count; ++c) {
                const auto award_class = static_cast<AwardClass>(c);
                EXPECT_EQ(t.at(award_class, position), counted[award_class])
                    << award_class_name(award_class).toStdString() << " on "
                    << award_band_name(position).toStdString();
            }
        }
    }

    TestMaster master;
    SearchConditions conditions = default_search_conditions(u"2002-06-15");
    CityWorkTable work;
    QsoTable table;
    ContactTargets targets;
    RecordingFeedback feedback;
    QString marks = u"×□■◇"_s;
};

struct TotalsCase {
    const char* what;
    DeletedCitySelect deleted = DeletedCitySelect::all;
    int16_t relation = date_relation::any_date;
    QString mode;
    // class, position, worked, confirmed
    std::vector<std::tuple<AwardClass, int, int, int>> expected;
};

TEST_F(AwardTest, CountsPlacesPerClassAndBandUnderTheConditions) {
    using enum AwardClass;
    const std::vector<TotalsCase> cases{
        {"every place, any date, all modes",
         DeletedCitySelect::all,
         date_relation::any_date,
         {},
         {// the ward marks its city; 0102 is worked on 7M and confirmed only on 21M
          {city, band_7m, 3, 1},
          {ward, band_7m, 1, 0},
          {county, band_14m, 1, 1},
          {town, band_14m, 1, 1},
          {city, band_14m, 1, 1},
          {city, band_21m, 1, 1},
          {city, every_band, 4, 3},
          {county, every_band, 1, 1},
          {ward, every_band, 1, 0},
          {town, every_band, 1, 1},
          {village, every_band, 0, 0},
          {all, every_band, 7, 5},
          {all, band_7m, 4, 1},
          {prefecture, band_7m, 1, 1},
          {prefecture, band_14m, 2, 2},
          {prefecture, every_band, 2, 2},
          {all, 1, 0, 0}}},
        {"valid places only: the deleted 0103 is left out",
         DeletedCitySelect::valid,
         date_relation::any_date,
         {},
         {{city, band_7m, 2, 0},
          {city, every_band, 3, 2},
          {all, every_band, 6, 4},
          {prefecture, band_7m, 1, 0}}},
        {"deleted places only",
         DeletedCitySelect::deleted,
         date_relation::any_date,
         {},
         {{city, band_7m, 1, 1},
          {city, every_band, 1, 1},
          {all, every_band, 1, 1},
          {ward, every_band, 0, 0},
          {prefecture, every_band, 1, 1}}},
        {"from 2002-06-15 on: the contact of 1999 does not count",
         DeletedCitySelect::all,
         date_relation::on_or_after,
         {},
         {{city, band_14m, 0, 0},
          {city, every_band, 3, 2},
          {prefecture, band_14m, 1, 1},
          {prefecture, every_band, 1, 1}}},
        {"mode CW: places worked only in other modes are not worked",
         DeletedCitySelect::all,
         date_relation::any_date,
         u"CW"_s,
         {// 0102 was worked in CW, so its SSB confirmation on 21M still shows, as its mark does
          {city, band_21m, 1, 1},
          {city, band_14m, 0, 0},
          {city, every_band, 3, 2},
          {county, every_band, 0, 0},
          {town, every_band, 0, 0},
          {ward, every_band, 1, 0},
          {prefecture, band_14m, 0, 0}}},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.what);
        conditions.deleted_city_select = c.deleted;
        conditions.date_relation = c.relation;
        conditions.mode_filter = c.mode.isEmpty() ? all_modes_text() : c.mode;
        build(award_log());
        const AwardTotals t = totals();
        for (const auto& [award_class, position, worked, confirmed] : c.expected)
            EXPECT_EQ(t.at(award_class, position), (AwardCount{worked, confirmed}))
                << award_class_name(award_class).toStdString() << " on "
                << award_band_name(position).toStdString();
        expect_totals_equal_marks();
    }
}

TEST_F(AwardTest, TotalsEqualTheMarksOfTheListingForClassesAndReadings) {
    build(award_log());
    for (const std::array<int16_t, 5> classes :
         {std::array<int16_t, 5>{1, 0, 1, 0, 0}, std::array<int16_t, 5>{0, 1, 0, 1, 1},
          std::array<int16_t, 5>{0, 0, 0, 1, 0}, std::array<int16_t, 5>{0, 0, 0, 0, 0}}) {
        conditions.city_class = classes;
        expect_totals_equal_marks();
    }
    // A class that is not searched has no row; every place and the prefectures always have.
    conditions.city_class = {1, 0, 1, 0, 0};
    EXPECT_TRUE(award_class_shown(AwardClass::city, filter()));
    EXPECT_FALSE(award_class_shown(AwardClass::county, filter()));
    EXPECT_FALSE(award_class_shown(AwardClass::village, filter()));
    EXPECT_TRUE(award_class_shown(AwardClass::all, filter()));
    EXPECT_TRUE(award_class_shown(AwardClass::prefecture, filter()));
}

TEST_F(AwardTest, StatusFilterKeepsTheLinesWhoseFirstMarkShowsTheStatus) {
    build(award_log());
    conditions.mode_filter = u"CW"_s;
    const std::vector<std::pair<StatusFilter, QString>> cases{
        {StatusFilter::all, u"×□■"_s},     {StatusFilter::not_worked, u"×"_s},
        {StatusFilter::worked, u"□■"_s},   {StatusFilter::not_confirmed, u"×□"_s},
        {StatusFilter::confirmed, u"■"_s},
    };
    for (int position : {band_7m, band_14m, every_band}) {
        const CityResultDisplay all_lines = listing(position);
        for (const auto& [status, first_marks] : cases) {
            SCOPED_TRACE(status_filter_name(status).toStdString() + " on " +
                         award_band_name(position).toStdString());
            QStringList expected;
            for (const CityResultLine& line : all_lines.lines)
                if (first_marks.contains(line.text[0]))
                    expected.append(line.text);
            CityHitList hits = every_code();
            keep_places_of_status(status, static_cast<int16_t>(position), work,
                                  master.city_status_text, conditions.mode_filter, hits);
            SearchConditions shown = conditions;
            shown.band_digit1 = static_cast<int16_t>(position);
            shown.band_digit2 = 18;
            QStringList kept;
            for (const CityResultLine& line :
                 adrs_disp_result(hits, master.master, work, master.city_status_text, shown, marks,
                                  u"×○●◇")
                     .lines)
                if (line.item > 0)
                    kept.append(line.text);
            EXPECT_EQ(kept, expected);
        }
    }
}

TEST_F(AwardTest, StatusFilterLeavesEveryPlaceWhenTheColumnShowsNoBand) {
    build(award_log());
    for (int16_t selection : {int16_t{17}, int16_t{18}, int16_t{0}}) {
        CityHitList hits = every_code();
        const int16_t before = hits.city_hit_count;
        keep_places_of_status(StatusFilter::confirmed, selection, work, master.city_status_text,
                              conditions.mode_filter, hits);
        EXPECT_EQ(hits.city_hit_count, before) << selection;
    }
}

TEST(StatusFilterNames, ReadAndWriteTheCommandLineNames) {
    for (const char* name : {"all", "not-worked", "worked", "not-confirmed", "confirmed"}) {
        const std::optional<StatusFilter> filter = status_filter_named(QString::fromLatin1(name));
        ASSERT_TRUE(filter) << name;
        EXPECT_EQ(status_filter_name(*filter), QString::fromLatin1(name));
    }
    EXPECT_FALSE(status_filter_named(u"unworked"));
    EXPECT_FALSE(status_filter_named(u""));
}

// Confirmations

QStringList confirmation_lines(const std::vector<Confirmation>& list, const QsoTable& table,
                               const MasterTable& master) {
    QStringList lines;
    for (const Confirmation& c : list) {
        const std::vector<QString> fields = confirmation_fields(c, table, master);
        lines.append(QStringList(fields.begin(), fields.end()).join(u','));
    }
    return lines;
}

TEST_F(AwardTest, ConfirmationsPickTheEarliestConfirmingContact) {
    build({
        Qso().code(u"0101").call(u"JA1AAA").date(u"05-03-01").time(u"10:00J").freq(u"7.050"),
        Qso().code(u"0101").call(u"JA1BBB").date(u"02-01-01").time(u"10:00J").freq(u"14.100"),
        Qso().code(u"0101").call(u"JA1CCC").date(u"02-01-01").time(u"10:00J").freq(u"21.100"),
        // 01:00 UTC is 10:00 in Japan, after 09:00 Japan time of the same day
        Qso().code(u"0102").call(u"JA1DDD").date(u"02-01-01").time(u"01:00U").freq(u"7.050"),
        Qso().code(u"0102").call(u"JA1EEE").date(u"02-01-01").time(u"09:00J").freq(u"7.050"),
        // not confirmed, though earlier
        Qso().code(u"0102").call(u"JA1FFF").date(u"98-01-01").qsl_rcvd(u"").freq(u"7.050"),
        // the ward confirms itself and its city 0101, but later than JA1BBB
        Qso().code(u"010101").call(u"JA1GGG").date(u"03-01-01").time(u"10:00J").freq(u"7.050"),
        Qso().code(u"01001A").call(u"JA1HHH").portable(u"/1").date(u"39-12-31").freq(u"7.050"),
        Qso().code(u"01001A").call(u"JA1III").date(u"40-01-01").freq(u"7.050").mode(u"SSB"),
    });
    const auto list = [&](int16_t band) {
        return confirmation_lines(first_confirmations(table, table.size(), master.master, targets,
                                                      filter(), conditions, band),
                                  table, master.master);
    };
    EXPECT_EQ(list(every_band),
              (QStringList{u"01001,石狩郡,JA1III,1940-01-01,12:34J,7M,SSB"_s,
                           u"01001A,石狩郡当別町,JA1III,1940-01-01,12:34J,7M,SSB"_s,
                           u"0101,札幌市,JA1BBB,2002-01-01,10:00J,14M,CW"_s,
                           u"010101,札幌市中央区,JA1GGG,2003-01-01,10:00J,7M,CW"_s,
                           u"0102,函館市,JA1EEE,2002-01-01,09:00J,7M,CW"_s}));
    EXPECT_EQ(list(band_7m), (QStringList{u"01001,石狩郡,JA1III,1940-01-01,12:34J,7M,SSB"_s,
                                          u"01001A,石狩郡当別町,JA1III,1940-01-01,12:34J,7M,SSB"_s,
                                          u"0101,札幌市,JA1GGG,2003-01-01,10:00J,7M,CW"_s,
                                          u"010101,札幌市中央区,JA1GGG,2003-01-01,10:00J,7M,CW"_s,
                                          u"0102,函館市,JA1EEE,2002-01-01,09:00J,7M,CW"_s}));
    // Same moment on two contacts: the lower contact number.
    EXPECT_EQ(list(band_21m), QStringList{u"0101,札幌市,JA1CCC,2002-01-01,10:00J,21M,CW"_s});
    EXPECT_TRUE(list(1).isEmpty());

    conditions.mode_filter = u"CW"_s;
    EXPECT_EQ(list(every_band),
              (QStringList{u"01001,石狩郡,JA1HHH/1,2039-12-31,12:34J,7M,CW"_s,
                           u"01001A,石狩郡当別町,JA1HHH/1,2039-12-31,12:34J,7M,CW"_s,
                           u"0101,札幌市,JA1BBB,2002-01-01,10:00J,14M,CW"_s,
                           u"010101,札幌市中央区,JA1GGG,2003-01-01,10:00J,7M,CW"_s,
                           u"0102,函館市,JA1EEE,2002-01-01,09:00J,7M,CW"_s}));

    conditions.mode_filter = all_modes_text();
    conditions.date_relation = date_relation::on_or_before;
    conditions.search_date = u"2002-06-15"_s;
    conditions.city_class = {1, 0, 0, 0, 0};
    EXPECT_EQ(list(every_band), (QStringList{u"0101,札幌市,JA1BBB,2002-01-01,10:00J,14M,CW"_s,
                                             u"0102,函館市,JA1EEE,2002-01-01,09:00J,7M,CW"_s}));
}

TEST_F(AwardTest, ConfirmationsAreThePlacesShownConfirmedWithoutAModeCondition) {
    build(award_log());
    for (int position = 1; position <= every_band; ++position) {
        QStringList confirmed_codes;
        for (const CityResultLine& line : listing(position).lines)
            if (line.item > 0 && line.text[0] == marks[2])
                confirmed_codes.append(master.master.city_code[line.item]);
        confirmed_codes.sort();
        QStringList listed;
        for (const Confirmation& c :
             first_confirmations(table, table.size(), master.master, targets, filter(), conditions,
                                 static_cast<int16_t>(position)))
            listed.append(master.master.city_code[c.place]);
        EXPECT_EQ(listed, confirmed_codes) << award_band_name(position).toStdString();
    }
}

TEST(ContactMoment, ReadsDateAndTimeInJapanTime) {
    const auto at = [](const char16_t* date, const char16_t* time) {
        return contact_moment(QStringView(date), QStringView(time));
    };
    ASSERT_TRUE(at(u"02-01-01", u"09:00J"));
    EXPECT_EQ(*at(u"02-01-01", u"10:00J") - *at(u"02-01-01", u"09:00J"), 60);
    EXPECT_EQ(*at(u"02-01-01", u"01:00U"), *at(u"02-01-01", u"10:00J"));
    EXPECT_EQ(*at(u"01-12-31", u"20:00U"), *at(u"02-01-01", u"05:00J"));
    EXPECT_LT(*at(u"99-12-31", u"23:59J"), *at(u"00-01-01", u"00:00J")); // 1999, then 2000
    EXPECT_EQ(*at(u"02-01-01", u"  :  J"), *at(u"02-01-01", u"00:00J"));
    EXPECT_FALSE(at(u"02-13-01", u"09:00J"));
    EXPECT_FALSE(at(u"", u"09:00J"));
    EXPECT_FALSE(at(u"02/01/01", u"09:00J"));
}

} // namespace
} // namespace ruskel::testing
