// SPDX-License-Identifier: MIT
#include "app/end_proc.h"

#include "app/check_files.h"
#include "app/progress.h"
#include "app_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

class EndProcTest : public AppFixture {
protected:
    EndProcTest() {
        EXPECT_TRUE(settle_capacities(data.log.capacities).ok());
        EXPECT_TRUE(allocate_tables(data));
        // The tables the readers size from their files.
        data.cities.city_status_text.allocate(10);
        data.log.qso_table.allocate(2);
        data.log.remarks.qso_qth.allocate(2);
        data.log.remarks.qso_remarks1.allocate(2);
        data.log.remarks.qso_remarks2.allocate(2);
    }
    // Every table the countdown frees, with whether it still exists.
    std::vector<bool> tables_allocated() const {
        const MasterTable& m = data.cities.master;
        std::vector<bool> state{data.cities.city_status_text.allocated(),
                                data.log.qso_table.allocated()};
        for (int k = 1; k <= kind_list_count; ++k)
            state.push_back(m.kind_list(k).allocated());
        for (bool a :
             {m.city_code.allocated(), m.city_pref.allocated(), m.city_name.allocated(),
              m.city_deleted.allocated(), m.city_kind.allocated(), m.city_reading.allocated(),
              m.city_area.allocated(), data.cities.city_work_table.allocated(),
              data.search.call_hits.call_hit_index.allocated(),
              data.search.city_hits.city_hit_index.allocated(),
              data.log.remarks.qso_qth.allocated(), data.log.remarks.qso_remarks1.allocated(),
              data.log.remarks.qso_remarks2.allocated()})
            state.push_back(a);
        return state;
    }
};

TEST_F(EndProcTest, FatalModesShowTheMessageThenCountDownAndEnd) {
    struct Case {
        EndMode mode;
        int writes;
    };
    // A mode of another number ends as fatal_no_save does.
    for (const Case c : {Case{EndMode::fatal, 1}, Case{EndMode::fatal_no_save, 0},
                         Case{static_cast<EndMode>(3), 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        AppData fresh;
        set_titles(fresh.settings);
        TempFolder ini_folder;
        fresh.settings.paths.ini_path = ini_folder.file(u"RUSKEL.INI"_s);
        fresh.state_file_read = true;
        FakeToolkit tk(&fresh);
        const std::optional<int> code = exit_code_of(
            [&] { end_proc(fresh, tk, u"HAMLOG.DBSのﾃﾞｰﾀ数が0個です。(010)"_s, c.mode); });
        EXPECT_EQ(code, exit_fatal);
        ASSERT_EQ(tk.boxes().size(), 1u);
        EXPECT_EQ(tk.boxes()[0].text,
                  u"HAMLOG.DBSのﾃﾞｰﾀ数が0個です。(010)"_s + crlf + crlf + u"強制終了します。"_s);
        EXPECT_EQ(tk.boxes()[0].buttons, BoxButtons::Ok);
        EXPECT_FALSE(tk.boxes()[0].exclamation);
        EXPECT_EQ(tk.boxes()[0].caption, u"RUSKEL Ver.1.4a"_s);
        EXPECT_EQ(ini_folder.exists(u"RUSKEL.INI"_s) ? 1 : 0, c.writes);
        EXPECT_EQ(fresh.app_stage, RunStage::terminating);
        EXPECT_EQ(tk.progress_caption(), fresh.settings.title_long);
        EXPECT_EQ(tk.progress_label(1), crlf + u"終了処理中です。暫くお待ち下さい。(005)"_s);
        EXPECT_EQ(tk.progress_label(3), QString());
        QStringList expected{QString()};
        expected += countdown_texts();
        EXPECT_EQ(tk.label2_history(), expected);
        EXPECT_EQ(tk.load_count(5), 1);
    }
}

TEST_F(EndProcTest, StateFileIsWrittenAfterTheBoxInModeZero) {
    toolkit.load_window(1);
    std::optional<bool> written_at_first_yield;
    toolkit.on_yield = [&] {
        if (!written_at_first_yield)
            written_at_first_yield = state_file_writes() == 1;
    };
    expect_process_end([&] { end_proc(data, toolkit, u"x"_s, EndMode::fatal); });
    const QStringList events = toolkit.events();
    ASSERT_GE(events.size(), 4);
    EXPECT_EQ(events[1], u"box"_s);
    EXPECT_EQ(events[2], u"store 1"_s); // the open window gives its place, then the file goes
    EXPECT_EQ(events[3], u"close 1"_s);
    EXPECT_EQ(events.last(), u"end 1"_s);
    EXPECT_EQ(written_at_first_yield, true);
}

TEST_F(EndProcTest, EndingBeforeTheStateFileWasReadLeavesTheEarlierFile) {
    const QByteArray earlier = "earlier run\r\n";
    state_folder.write(u"RUSKEL.INI"_s, earlier);
    data.state_file_read = false; // a configuration error ends the run before that
    expect_process_end([&] { end_proc(data, toolkit, u"x"_s, EndMode::fatal); });
    QFile file(data.settings.paths.ini_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
}

TEST_F(EndProcTest, StateFileThatCannotBeWrittenEndsNormallyWithoutAMessage) {
    // A folder that does not exist fails like a read-only one: the new file cannot be made.
    data.settings.paths.ini_path = state_folder.file(u"gone/RUSKEL.INI"_s);
    const int code = expect_process_end(
        [&] { end_proc(data, toolkit, u"終了しますか？(102)"_s, EndMode::ask_quit); });
    EXPECT_EQ(code, exit_user_quit);
    EXPECT_EQ(toolkit.boxes().size(), 1u); // the question only
    EXPECT_EQ(toolkit.label2_history().last(), u"step 0"_s);
    EXPECT_EQ(state_file_writes(), 0);
}

// RUSKEL.INI as a link to a real log or to a device: what it leads to stays as it was, one
// line on standard error says why, and the program ends as after any failed write.
TEST_F(EndProcTest, AStateFileThatLeadsToALogOrADeviceIsNotWritten) {
    TempFolder real;
    real.write(u"HAMLOG.DBS"_s, "1,234 real contacts");
    struct Case {
        QString target;
        QString why;
    };
    const std::vector<Case> cases{{real.file(u"HAMLOG.DBS"_s), u"HAMLOG data file"_s},
                                  {u"/dev/null"_s, u"not a regular file"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        TempFolder folder;
        data.settings.paths.ini_path = folder.file(u"RUSKEL.INI"_s);
        ASSERT_TRUE(QFile::link(c.target, data.settings.paths.ini_path));
        ::testing::internal::CaptureStderr();
        const int code = expect_process_end(
            [&] { end_proc(data, toolkit, u"終了しますか？(102)"_s, EndMode::ask_quit); });
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(code, exit_user_quit);
        EXPECT_TRUE(err.contains(c.why)) << err.toStdString();
        EXPECT_EQ(err.count(u'\n'), 1);
        EXPECT_TRUE(QFileInfo(data.settings.paths.ini_path).isSymLink());
        EXPECT_EQ(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
            QStringList{u"RUSKEL.INI"_s});
    }
    QFile log(real.file(u"HAMLOG.DBS"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "1,234 real contacts");
    EXPECT_TRUE(QFileInfo(u"/dev/null"_s).exists() && !QFileInfo(u"/dev/null"_s).isFile());
}

TEST_F(EndProcTest, CountdownFreesTheTablesOneStepAtATimeInOrder) {
    std::vector<std::vector<bool>> seen;
    toolkit.on_yield = [&] {
        if (toolkit.progress_label(2).startsWith(u"step"_s))
            seen.push_back(tables_allocated());
    };
    expect_process_end([&] { end_proc(data, toolkit, u"x"_s, EndMode::fatal_no_save); });
    // At the yield after "step n" the tables of the steps above n are gone. "step 5" (the
    // sixth from the end) is still shown but frees nothing: the column it freed is not kept.
    ASSERT_EQ(seen.size(), 23u);
    const size_t tables = 21;
    const size_t empty_step = 17;
    ASSERT_EQ(seen[0].size(), tables);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        for (size_t t = 0; t < tables; ++t) {
            const size_t step = t < empty_step ? t : t + 1;
            EXPECT_EQ(seen[i][t], step >= i) << "table " << t;
        }
    }
}

TEST_F(EndProcTest, QuitQuestionAnsweredNoChangesNothing) {
    toolkit.load_window(1);
    toolkit.load_window(2);
    data.app_stage = RunStage::callsign_window_loaded;
    toolkit.answer_next(BoxAnswer::No);
    end_proc(data, toolkit, u"終了しますか？(102)"_s, EndMode::ask_quit);
    ASSERT_EQ(toolkit.boxes().size(), 1u);
    EXPECT_EQ(toolkit.boxes()[0].text, u"終了しますか？(102)"_s);
    EXPECT_EQ(toolkit.boxes()[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(toolkit.boxes()[0].caption, data.settings.title_short);
    EXPECT_TRUE(toolkit.window_loaded(1));
    EXPECT_TRUE(toolkit.window_loaded(2));
    EXPECT_FALSE(toolkit.window_loaded(5));
    EXPECT_EQ(state_file_writes(), 0);
    EXPECT_EQ(data.app_stage, RunStage::callsign_window_loaded);
    EXPECT_TRUE(data.log.qso_table.allocated());
    EXPECT_FALSE(toolkit.exit_code().has_value());
}

TEST_F(EndProcTest, QuitQuestionAnsweredYesWritesClosesInOrderAndEndsWithZero) {
    toolkit.load_window(2);
    toolkit.load_window(1);
    const int code = expect_process_end(
        [&] { end_proc(data, toolkit, u"終了しますか？(102)"_s, EndMode::ask_quit); });
    EXPECT_EQ(code, exit_user_quit);
    EXPECT_EQ(state_file_writes(), 1);
    QStringList order;
    for (const QString& e : toolkit.events())
        if (e.startsWith(u"close"_s) || e.startsWith(u"load 5"_s) || e.startsWith(u"store"_s))
            order.append(e);
    // The loaded windows give their places to the state file before any of them closes.
    EXPECT_EQ(order,
              (QStringList{u"store 1"_s, u"store 2"_s, u"close 1"_s, u"close 2"_s, u"load 5"_s}));
    EXPECT_FALSE(toolkit.window_loaded(1));
    EXPECT_FALSE(toolkit.window_loaded(2));
}

TEST_F(EndProcTest, ProgressWindowAlreadyUpIsReusedForTheCountdown) {
    disp_progress(data.windows, data.settings, toolkit, ProgressMode::open,
                  u"path"_s + crlf + u"を読込中です。"_s, u"0"_s, u" /  2"_s);
    // The window's activation remembered the loader's texts.
    data.windows.progress.progress_text1 = toolkit.progress_label(1);
    data.windows.progress.progress_text3 = toolkit.progress_label(3);
    expect_process_end([&] { end_proc(data, toolkit, u"x"_s, EndMode::fatal); });
    EXPECT_EQ(toolkit.load_count(5), 1);
    EXPECT_TRUE(toolkit.window_loaded(5));
    EXPECT_EQ(toolkit.progress_label(1), crlf + u"終了処理中です。暫くお待ち下さい。(005)"_s);
    EXPECT_EQ(toolkit.progress_label(3), QString());
    // An activation of the window during the countdown must not bring the load texts back.
    EXPECT_TRUE(data.windows.progress.progress_text1.isEmpty());
    EXPECT_TRUE(data.windows.progress.progress_text3.isEmpty());
}

} // namespace
} // namespace ruskel::testing
