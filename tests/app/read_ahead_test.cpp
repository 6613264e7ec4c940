// SPDX-License-Identifier: MIT
#include "app/read_ahead.h"

#include "app/end_proc.h"
#include "app_test_support.h"
#include "support/print_text.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// What start-up leaves in the tables, a line a row: the contacts with their remarks, the modes,
// the master's codes and the status text of each.
QString loaded_tables(const AppData& data) {
    QStringList lines;
    for (int32_t k = 1; k <= data.log.contact_count(); ++k) {
        const QsoRecord& q = data.log.qso_table[k];
        lines << q.call.decoded().text() + u' ' + q.code.decoded().text() + u' ' +
                     q.date.decoded().text() + u' ' + data.log.remarks.qso_qth[k];
    }
    for (int16_t m = 1; m <= data.log.modes.mode_count; ++m)
        lines << u"mode "_s + data.log.modes.mode_list[m];
    for (int32_t m = 1; m <= data.cities.master.city_count; ++m)
        lines << data.cities.master.city_code[m] + u' ' + data.cities.city_status_text[m];
    lines << u"targets "_s + QString::number(data.cities.city_code_targets.contacts.size());
    return lines.join(u'\n');
}

// One start-up, with its own data and toolkit.
struct StartupRun {
    AppData data;
    FakeToolkit toolkit{&data};
    std::optional<int> exit_code;

    StartupRun(StartupEnvironment environment, ReadAhead* ahead) {
        set_titles(data.settings);
        environment.read_ahead = ahead;
        exit_code = exit_code_of([&] { run_startup(data, toolkit, environment); });
        release_instance_lock(data); // the next run of the test starts as the only instance
    }
    QString boxes() const {
        QStringList texts;
        for (const RecordedBox& box : toolkit.boxes())
            texts << box.text;
        return texts.join(u'|');
    }
};

class ReadAheadTest : public StartupFixture {
protected:
    // Contacts of the one city of the master, one before 2025 and two after.
    static std::vector<fixture::QsoFixture> contacts_of_the_city() {
        std::vector<fixture::QsoFixture> contacts = two_contacts();
        contacts.push_back(contacts.front());
        for (fixture::QsoFixture& q : contacts)
            q.code = u"0101"_s;
        contacts[0].year_byte = 128 + 20;
        contacts[1].year_byte = 128 + 25;
        contacts[2].year_byte = 128 + 26;
        contacts[2].mode = u"SSB"_s;
        return contacts;
    }
    static void only_before_2020(SearchConditions& conditions) {
        conditions.date_relation = DateRelation::on_or_before;
        conditions.search_date = u"2019-12-31"_s;
    }
    static void only_from_2025(SearchConditions& conditions) {
        conditions.date_relation = DateRelation::on_or_after;
        conditions.search_date = u"2025-01-01"_s;
    }

    StartupRun start(ReadAhead* ahead) { return StartupRun(environment, ahead); }
    std::unique_ptr<ReadAhead> read_ahead_of(const QString& working_dir) {
        return std::make_unique<ReadAhead>(working_dir, QString());
    }
};

// The files read ahead are not read again: the start-up gives the tables of the files as they
// were when the read-ahead read them, and opens no progress window for what is already done.
TEST_F(ReadAheadTest, TakesTheStepsItFinishedInsteadOfReadingTheFilesAgain) {
    write_data_files(contacts_of_the_city());
    write_state_of_an_earlier_run(only_from_2025);
    const StartupRun without = start(nullptr);
    ASSERT_FALSE(without.exit_code);
    ASSERT_EQ(without.data.log.contact_count(), 3);

    const std::unique_ptr<ReadAhead> ahead = read_ahead_of(folder.path());
    ASSERT_EQ(ahead->stage_at_its_end(), RunStage::work_table_built);
    write_data_files(two_contacts()); // what a start-up without the read-ahead would read now
    ASSERT_NE(loaded_tables(start(nullptr).data), loaded_tables(without.data));

    const StartupRun with = start(ahead.get());
    ASSERT_FALSE(with.exit_code);
    EXPECT_EQ(loaded_tables(with.data), loaded_tables(without.data));
    EXPECT_EQ(with.data.app_stage, RunStage::work_table_built);
    EXPECT_EQ(with.toolkit.load_count(5), 0);
    EXPECT_EQ(without.toolkit.load_count(5), 4);
    EXPECT_EQ(with.toolkit.events().last(), u"load 1"_s);
    EXPECT_EQ(with.boxes(), without.boxes());
}

// A start-up that comes to a step while it is still being read waits for it, with the window
// events running; what the progress window shows meanwhile is what the reading reported.
TEST_F(ReadAheadTest, AStartUpThatOvertakesTheReadingWaitsForItAndShowsWhatItReported) {
    std::vector<fixture::QsoFixture> contacts(20'000, contacts_of_the_city().front());
    for (size_t k = 0; k < contacts.size(); ++k)
        contacts[k].call = u"JA1%1"_s.arg(k % 17576, 3, 36).toUpper();
    write_data_files(contacts);
    folder.write(u"RUSKEL.CFG"_s, "#90:30000\r\n");
    write_state_of_an_earlier_run(only_from_2025);
    const StartupRun without = start(nullptr);
    ASSERT_FALSE(without.exit_code);

    ReadAhead ahead(folder.path(), QString());
    const StartupRun with = start(&ahead);
    ASSERT_FALSE(with.exit_code);
    EXPECT_EQ(loaded_tables(with.data), loaded_tables(without.data));
    EXPECT_EQ(with.boxes(), without.boxes());
    const QStringList& shown = with.toolkit.label2_history();
    const QStringList& read = without.toolkit.label2_history();
    for (const QString& count : shown)
        EXPECT_TRUE(read.contains(count)) << count.toStdString();
}

// Before the user has agreed to the first-run notice nothing is read: the start-up shows the
// notice and reads the files itself.
TEST_F(ReadAheadTest, OnAFirstRunReadsNothingBeforeTheNotice) {
    write_data_files(contacts_of_the_city());
    const StartupRun without = start(nullptr);
    const std::unique_ptr<ReadAhead> ahead = read_ahead_of(folder.path());
    EXPECT_EQ(ahead->stage_at_its_end(), RunStage::starting);

    const StartupRun with = start(ahead.get());
    ASSERT_FALSE(with.exit_code);
    EXPECT_EQ(with.boxes(), first_run_notice());
    EXPECT_EQ(loaded_tables(with.data), loaded_tables(without.data));
    EXPECT_EQ(with.toolkit.load_count(5), 4);
}

// A step the read-ahead did not finish, or finished over other inputs than the start-up's, is run
// by the start-up itself, and every step after it too: the outcome is the one without a
// read-ahead, its failures and their messages included.
TEST_F(ReadAheadTest, RunsTheStepsItCannotTakeAsWithoutIt) {
    enum class Change { remarks_cut_short, another_folder, another_date_condition };
    const struct {
        const char* name;
        Change change;
        RunStage read_ahead_reached;
    } cases[] = {
        {"a remarks file that is cut short", Change::remarks_cut_short, RunStage::dbs_loaded},
        {"the files of another folder", Change::another_folder, RunStage::work_table_built},
        {"a date condition changed since", Change::another_date_condition,
         RunStage::work_table_built},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_data_files(contacts_of_the_city());
        write_state_of_an_earlier_run();
        TempFolder other;
        QString read_ahead_folder = folder.path();
        if (c.change == Change::remarks_cut_short) {
            ASSERT_TRUE(QFile::resize(folder.file(u"HAMLOG.DBR"_s), 3));
        }
        if (c.change == Change::another_folder) {
            ASSERT_TRUE(fixture::write_folder(other.path(), two_contacts(), one_city()));
            ASSERT_TRUE(QFile::copy(folder.file(u"RUSKEL.INI"_s), other.file(u"RUSKEL.INI"_s)));
            read_ahead_folder = other.path();
        }
        const std::unique_ptr<ReadAhead> ahead = read_ahead_of(read_ahead_folder);
        EXPECT_EQ(ahead->stage_at_its_end(), c.read_ahead_reached);
        if (c.change == Change::another_date_condition)
            write_state_of_an_earlier_run(only_before_2020);

        const StartupRun without = start(nullptr);
        const StartupRun with = start(ahead.get());
        EXPECT_EQ(with.exit_code, without.exit_code);
        EXPECT_EQ(with.boxes(), without.boxes());
        EXPECT_EQ(with.data.app_stage, without.data.app_stage);
        EXPECT_EQ(loaded_tables(with.data), loaded_tables(without.data));
    }
}

} // namespace
} // namespace ruskel::testing
