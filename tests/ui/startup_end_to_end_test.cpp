// SPDX-License-Identifier: MIT
// The start-up function of the program, run with the real windows; only the message boxes are
// answered and the end of the process is caught.
#include "app/startup.h"

#include "app/end_proc.h"
#include "app/instance_lock.h"
#include "support/fake_toolkit.h"
#include "support/temp_folder.h"
#include "ui/form5_progress_window.h"
#include "ui/ui_session.h"

#include <gtest/gtest.h>

#include <QDir>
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

class AnsweringSession : public UiSession {
public:
    using UiSession::UiSession;

    BoxAnswer message_box(const QString& text, BoxButtons buttons, bool exclamation,
                          const QString& caption) override {
        texts.append(text);
        captions.append(caption);
        (void)exclamation;
        return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    [[noreturn]] void end_process(int exit_code) override {
        if (Form5* progress = form5()) {
            at_end.visible = progress->isVisible();
            at_end.caption = progress->windowTitle();
            at_end.label1 = progress->Label1()->text();
            at_end.label2 = progress->Label2()->text();
            at_end.label3 = progress->Label3()->text();
        }
        throw ProcessEnded{exit_code};
    }

    QStringList texts;
    QStringList captions;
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

    int exit_code = -1;
    try {
        run_startup(data, session, environment);
    } catch (const ProcessEnded& ended) {
        exit_code = ended.exit_code;
    }

    EXPECT_EQ(exit_code, exit_fatal);
    ASSERT_EQ(session.texts.size(), 1);
    EXPECT_EQ(session.texts[0], u"HAMLOG.DBSﾌｧｲﾙ ["_s +
                                    QDir(folder.path()).filePath(u"HAMLOG.DBS"_s) + u"]\r\n"_s +
                                    u"が見つかりませんでした。(001)\r\n\r\n強制終了します。"_s);
    EXPECT_EQ(session.captions[0], u"RUSKEL Ver.1.4a"_s);
    EXPECT_TRUE(session.at_end.visible);
    EXPECT_EQ(session.at_end.caption, u"Ruskel Browser / RUSKEL.EXE Ver.1.4a"_s);
    EXPECT_EQ(session.at_end.label1, u"\n終了処理中です。暫くお待ち下さい。(005)"_s);
    EXPECT_EQ(session.at_end.label2, u"step 0"_s);
    EXPECT_EQ(session.at_end.label3, QString());
    EXPECT_EQ(data.app_stage, stage::terminating);
    EXPECT_EQ(session.form1(), nullptr);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(u"RUSKEL.INI"_s)));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace ruskel::testing
