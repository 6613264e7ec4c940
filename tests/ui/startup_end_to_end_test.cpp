// SPDX-License-Identifier: MIT
// The start-up function of the program, run with the real windows; only the message boxes are
// answered and the end of the process is caught.
#include "app/startup.h"

#include "app/end_proc.h"
#include "app/instance_lock.h"
#include "fixture/hamlog_fixture.h"
#include "support/fake_toolkit.h"
#include "support/temp_folder.h"
#include "ui/callsign_window.h"
#include "ui/progress_window.h"
#include "ui/ui_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// What the progress window showed when the process ended.
struct FinalProgress {
    bool visible = false;
    QString caption;
    QString label1;
    QString label2;
    QString label3;
};

class AnsweringSession : public UiSession, public ScriptedBoxes {
public:
    using UiSession::UiSession;

    BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                          const QString& caption) override {
        return answer(text, buttons, exclamation, caption);
    }
    [[noreturn]] void end_process(int exit_code) override {
        if (ProgressWindow* shown = progress()) {
            at_end.visible = shown->isVisible();
            at_end.caption = shown->windowTitle();
            at_end.label1 = shown->task_label()->text();
            at_end.label2 = shown->count_label()->text();
            at_end.label3 = shown->total_label()->text();
        }
        throw ProcessEnded{exit_code};
    }

    FinalProgress at_end;
};

TEST(StartupEndToEnd, MissingQsoFileEndsWithTheReportAndTheCountdown) {
    TempFolder folder;
    TempFolder lock_folder;
    AppData data;
    AnsweringSession session(data);
    StartupEnvironment environment;
    environment.working_dir = folder.path();
    environment.lock_dir = lock_folder.path();

    const std::optional<int> exit_code =
        exit_code_of([&] { run_startup(data, session, environment); });

    EXPECT_EQ(exit_code, exit_fatal);
    ASSERT_EQ(session.boxes.size(), 1u);
    EXPECT_EQ(session.boxes[0].text,
              u"HAMLOG.DBSﾌｧｲﾙ ["_s + QDir(folder.path()).filePath(u"HAMLOG.DBS"_s) + u"]\r\n"_s +
                  u"が見つかりませんでした。(001)\r\n\r\n強制終了します。"_s);
    EXPECT_EQ(session.boxes[0].caption, u"RUSKEL Ver.1.4a"_s);
    EXPECT_TRUE(session.at_end.visible);
    EXPECT_EQ(session.at_end.caption, u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s);
    EXPECT_EQ(session.at_end.label1, u"\n終了処理中です。暫くお待ち下さい。(005)"_s);
    EXPECT_EQ(session.at_end.label2, u"step 0"_s);
    EXPECT_EQ(session.at_end.label3, QString());
    EXPECT_EQ(data.app_stage, RunStage::terminating);
    EXPECT_EQ(session.callsign(), nullptr);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(u"RUSKEL.INI"_s)));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Runs the program's start-up in folder with the real windows; boxes are answered OK or Yes.
struct ProgramRun {
    explicit ProgramRun(const TempFolder& folder, const TempFolder& lock_folder) : session(data) {
        environment.working_dir = folder.path();
        environment.lock_dir = lock_folder.path();
        run_startup(data, session, environment);
    }
    // The quit button of the callsign window, answered Yes; returns the exit code.
    int quit() {
        return exit_code_of([this] { session.callsign()->on_quit_click(); }).value_or(-1);
    }

    AppData data;
    AnsweringSession session;
    StartupEnvironment environment;
};

TEST(StartupEndToEnd, SecondRunStartsWithoutTheNoticeWithTheWindowWhereItWasLeft) {
    TempFolder folder;
    TempFolder lock_folder;
    fixture::QsoFixture contact;
    fixture::CityFixture city;
    city.code = u"0101"_s;
    city.full_name = u"北海道札幌市"_s;
    city.reading = u"さ"_s;
    ASSERT_TRUE(fixture::write_folder(folder.path(), {contact}, {city}));
    const QString ini = QDir(folder.path()).filePath(u"RUSKEL.INI"_s);
    {
        ProgramRun first(folder, lock_folder);
        ASSERT_EQ(first.session.boxes.size(), 1u);
        EXPECT_TRUE(first.session.boxes[0].text.startsWith(u"【重要】"_s)); // the first-run notice
        CallsignWindow* callsign = first.session.callsign();
        ASSERT_NE(callsign, nullptr);
        callsign->move(240, 120);
        callsign->resize(callsign->width(), 300);
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFile::exists(ini));
        EXPECT_EQ(first.quit(), exit_user_quit);
        EXPECT_TRUE(QFile::exists(ini));
    }
    ProgramRun second(folder, lock_folder);
    EXPECT_TRUE(second.session.boxes.empty()); // no notice
    CallsignWindow* callsign = second.session.callsign();
    ASSERT_NE(callsign, nullptr);
    EXPECT_EQ(callsign->pos(), QPoint(240, 120));
    EXPECT_EQ(callsign->height(), 300);
    EXPECT_EQ(second.data.settings.form_layout.row(1).top, 120 * 15);
}

} // namespace
} // namespace ruskel::testing
