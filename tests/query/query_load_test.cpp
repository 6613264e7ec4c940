// SPDX-License-Identifier: MIT
// Loading for a query in this process: what a command that prints nothing of the city-code
// work table gets without it.
#include "fixture/hamlog_fixture.h"
#include "query/query_load.h"
#include "query/query_run.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ruskel::fixture::CityFixture;
using ruskel::fixture::QsoFixture;

namespace {

// Stops at the first row whose marks are more than blanks. The trim matters because a row of
// spaces alone counts as unmarked, and an empty table gives false, so the same question serves a
// load that never filled the table.
bool any_marks(const ruskel::AppData& data) {
    for (const ruskel::CityWorkRow& row : data.cities.city_work_table)
        if (!row.worked_marks.text().trimmed().isEmpty())
            return true;
    return false;
}

TEST(QueryLoad, LeavingOutTheWorkTableLoadsEveryOtherTableAlike) {
    ruskel::testing::TempFolder folder;
    std::vector<QsoFixture> qsos(3);
    // The first two contacts carry codes the master holds, so building the work table has places
    // to mark. Without such a code the built data would have no marks either, and the two loads
    // could not be told apart by them.
    qsos[0].code = u"100101"_s;
    qsos[0].packed_freq = {705000, 1};
    qsos[1].call = u"JH8AAA"_s;
    qsos[1].code = u"0101"_s;
    qsos[1].packed_freq = {142000, 2};
    qsos[1].mode = u"SSB"_s;
    qsos[1].has_remarks = true;
    qsos[1].qth = u"札幌市"_s;
    qsos[2].name = u"ﾐﾂｵ"_s;
    const std::vector<CityFixture> master{
        {u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'},
        {u"100101"_s, u"東京都千代田区"_s, u"＊"_s, '6', u"ち"_s, '1'},
    };
    ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), qsos, master));
    const ruskel::QueryOutput output{stdout, stderr};

    ruskel::AppData built;
    ASSERT_EQ(ruskel::load_for_query(built, folder.path(), {}, output).message(), QString());
    ruskel::AppData without;
    // The fifth argument is the only difference between the two loads. The call above leaves it
    // out and gets the table built, so whatever else differs below comes from leaving out the
    // table.
    ASSERT_EQ(
        ruskel::load_for_query(without, folder.path(), {}, output, ruskel::WorkTable::leave_out)
            .message(),
        QString());

    // The stage names the last step each load finished. The shorter load must stop at
    // master_loaded, so that later code can tell from the stage that the work table is not there.
    EXPECT_EQ(built.app_stage, ruskel::RunStage::work_table_built);
    EXPECT_TRUE(any_marks(built));
    EXPECT_EQ(without.app_stage, ruskel::RunStage::master_loaded);
    EXPECT_FALSE(any_marks(without));

    // The count is first held against the number written, since two loads that both read nothing
    // would agree with each other in everything that follows.
    ASSERT_EQ(without.log.contact_count(), 3);
    EXPECT_EQ(without.log.contact_count(), built.log.contact_count());
    // The tables are numbered from 1, so the loop runs up to and including the count; index 0 is
    // no contact.
    for (int32_t k = 1; k <= built.log.contact_count(); ++k) {
        EXPECT_EQ(without.log.qso_table[k].call, built.log.qso_table[k].call) << k;
        EXPECT_EQ(without.log.qso_table[k].code, built.log.qso_table[k].code) << k;
        EXPECT_EQ(without.log.qso_table[k].name, built.log.qso_table[k].name) << k;
        EXPECT_EQ(QString(without.log.remarks.qso_qth[k]), QString(built.log.remarks.qso_qth[k]))
            << k;
    }
    EXPECT_EQ(without.log.modes.mode_count, built.log.modes.mode_count);
    EXPECT_EQ(without.cities.master.city_count, built.cities.master.city_count);
    for (int32_t m = 1; m <= built.cities.master.city_count; ++m) {
        EXPECT_EQ(QString(without.cities.master.city_code[m]),
                  QString(built.cities.master.city_code[m]))
            << m;
        EXPECT_EQ(QString(without.cities.master.city_name[m]),
                  QString(built.cities.master.city_name[m]))
            << m;
        EXPECT_EQ(QString(without.cities.master.city_deleted[m]),
                  QString(built.cities.master.city_deleted[m]))
            << m;
    }
    for (int g = 1; g <= ruskel::kind_list_count; ++g)
        EXPECT_EQ(without.cities.master.kind_count(g), built.cities.master.kind_count(g)) << g;
}

// Every command, with what its load builds and keeps: only what the command prints is paid for.
// Each finds something in the two-contact logs below: JA1ABC is there, with a confirmed 0101.
struct CommandLoad {
    QStringList arguments;
    // True means the run must end at work_table_built with marks present; false means it must end
    // at master_loaded with none.
    bool builds_work_table;
    // True means the remark arrays must hold one row per contact after the run; false means they
    // must be empty, though the contacts themselves are loaded.
    bool keeps_remarks;
};

const std::vector<CommandLoad>& every_command() {
    // Built on the first call and shared by both tests, so a command added here is checked for its
    // work table and for its remarks. Its arguments must find something in both two-contact logs,
    // because both tests expect the exit code for found: qso 2 needs a second contact, and area 8
    // and pref 1 need the place 0101.
    static const std::vector<CommandLoad> commands{
        {{u"load"_s}, false, false},
        {{u"modes"_s}, false, false},
        {{u"calls"_s, u"JA1ABC"_s}, false, false},
        {{u"qso"_s, u"2"_s}, false, true},
        {{u"export"_s, u"JA1*"_s}, false, true},
        {{u"codes"_s, u"01*"_s}, true, false},
        {{u"pref"_s, u"1"_s}, true, false},
        {{u"area"_s, u"8"_s}, true, false},
        {{u"work"_s, u"0101"_s}, true, false},
        {{u"totals"_s}, true, false},
        {{u"confirmations"_s}, true, false},
    };
    return commands;
}

// Only the commands that print the work table's marks pay for building it; every other command
// gets every other table and prints what it did before.
TEST(QueryLoad, OnlyTheCityCodeCommandsBuildTheWorkTable) {
    ruskel::testing::TempFolder folder;
    std::vector<QsoFixture> qsos(2);
    qsos[0].call = u"JA1ABC"_s;
    qsos[0].code = u"0101"_s;
    qsos[0].packed_freq = {705000, 1};
    qsos[1].call = u"JH8AAA"_s;
    qsos[1].code = u"0101"_s;
    qsos[1].qsl_rcvd = u"*"_s; // a confirmed place, for confirmations to list
    const std::vector<CityFixture> master{{u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'}};
    ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), qsos, master));
    // What the commands print does not matter here, only the data they leave behind, so one stream
    // that discards everything serves as output and error for all of them.
    FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);
    for (const CommandLoad& c : every_command()) {
        const std::string what = c.arguments.join(u' ').toStdString();
        ruskel::AppData data;
        // The loaded data comes back through the last argument. A new one is made for each
        // command, so the stage and marks seen below cannot be left over from the command before.
        EXPECT_EQ(ruskel::run_query(c.arguments, folder.path(), null, null, data),
                  ruskel::query_exit::found)
            << what;
        EXPECT_EQ(data.app_stage, c.builds_work_table ? ruskel::RunStage::work_table_built
                                                      : ruskel::RunStage::master_loaded)
            << what;
        EXPECT_EQ(any_marks(data), c.builds_work_table) << what;
        EXPECT_EQ(data.log.contact_count(), 2) << what;
    }
    std::fclose(null);
}

// The texts of HAMLOG.DBR are kept only for the commands that print them; the others have the
// file checked all the same, and a damaged entry stops them with the load's own message.
TEST(QueryLoad, OnlyTheCommandsThatPrintRemarksKeepThem) {
    QsoFixture with_qth;
    with_qth.call = u"JA1ABC"_s;
    with_qth.has_remarks = true;
    with_qth.qth = u"札幌市"_s;
    with_qth.remarks1 = u"TNX"_s;
    with_qth.code = u"0101"_s;
    with_qth.qsl_rcvd = u"*"_s; // a confirmed place, for confirmations to list
    QsoFixture damaged = with_qth;
    // Twenty-nine ASCII letters take 29 bytes, which is the length the load's message 110 names
    // further down.
    damaged.qth = QString(29, u'A');
    const std::vector<CityFixture> master{{u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'}};
    ruskel::testing::TempFolder whole;
    ruskel::testing::TempFolder broken;
    ASSERT_TRUE(ruskel::fixture::write_folder(whole.path(), {QsoFixture(), with_qth}, master));
    ASSERT_TRUE(ruskel::fixture::write_folder(broken.path(), {QsoFixture(), damaged}, master));
    const auto error_text = [](FILE* err) {
        // The stream stands at its end after the run has written to it, and C demands a reposition
        // between writing and reading, so without this the text would not be read back.
        std::rewind(err);
        QByteArray bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;)
            bytes.append(buffer, static_cast<qsizetype>(n));
        return QString::fromUtf8(bytes);
    };
    for (const CommandLoad& c : every_command()) {
        const std::string what = c.arguments.join(u' ').toStdString();
        // Fresh temporary files for each command keep the message of one command from passing the
        // check of the next. Both runs of a command write to the same pair, so the error text read
        // below holds what the two of them reported.
        FILE* out = std::tmpfile();
        FILE* err = std::tmpfile();
        ASSERT_NE(out, nullptr);
        ASSERT_NE(err, nullptr);
        ruskel::AppData data;
        EXPECT_EQ(ruskel::run_query(c.arguments, whole.path(), out, err, data),
                  ruskel::query_exit::found)
            << what;
        // One row for each contact, also for the first, which was given no remarks; that keeps the
        // contact's number usable as the index, as in the look at entry 2 below.
        const int32_t rows = c.keeps_remarks ? 2 : 0;
        EXPECT_EQ(data.log.remarks.qso_qth.size(), rows) << what;
        EXPECT_EQ(data.log.remarks.qso_remarks1.size(), rows) << what;
        if (c.keeps_remarks) {
            EXPECT_EQ(QString(data.log.remarks.qso_qth[2]), u"札幌市"_s) << what;
        }
        EXPECT_EQ(data.log.contact_count(), 2) << what;

        ruskel::AppData stopped;
        // The same arguments that found something in the whole folder must fail here, so the
        // failure can only come from the damaged entry, and it must come for the commands that
        // drop the texts too.
        EXPECT_EQ(ruskel::run_query(c.arguments, broken.path(), out, err, stopped),
                  ruskel::query_exit::load_failed)
            << what;
        EXPECT_TRUE(error_text(err).contains(u"29ﾊﾞｲﾄとなっています。(110)"_s)) << what;
        std::fclose(out);
        std::fclose(err);
    }
}

// A fatal condition of the load comes back as the program's numbered message, with its number:
// the message the program would show before it ends, and what ruskel-query prints.
TEST(QueryLoad, AFatalConditionComesBackWithItsNumber) {
    const ruskel::QueryOutput output{stdout, stderr};
    ruskel::testing::TempFolder empty_folder;
    ruskel::AppData nothing;
    const ruskel::Result<> missing =
        ruskel::load_for_query(nothing, empty_folder.path(), {}, output);
    ASSERT_FALSE(missing.ok());
    // The number is held apart from the text, where it stands as three digits in brackets: 1 here
    // is the (001) at the end of the message.
    EXPECT_EQ(missing.message_number(), 1);
    EXPECT_TRUE(missing.message().endsWith(u"が見つかりませんでした。(001)"_s))
        << missing.message().toStdString();

    ruskel::testing::TempFolder folder;
    const std::vector<CityFixture> master{{u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'}};
    // An empty list of contacts still writes the data files, so this load gets past the
    // missing-file check and stops at message 10 instead of 1.
    ASSERT_TRUE(ruskel::fixture::write_folder(folder.path(), {}, master));
    ruskel::AppData no_contacts;
    const ruskel::Result<> empty = ruskel::load_for_query(no_contacts, folder.path(), {}, output);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.message_number(), 10);
    EXPECT_EQ(empty.message(), u"HAMLOG.DBSのﾃﾞｰﾀ数が0個です。(010)"_s);
}

} // namespace
