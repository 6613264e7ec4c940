// SPDX-License-Identifier: MIT
// The program itself on command lines it answers without a window: it runs here with a display
// that does not exist, so a program that tried to open a window would fail instead of answering.
#include "ruskel_version.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

struct ProgramRun {
    int exit_code = -1;
    QString out;
    QString err;
};

ProgramRun run_without_display(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"DISPLAY"_s, u":7777"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(RUSKEL_BINARY), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(CommandLineAnswers, HelpAndVersionPrintAndEndWithoutAWindow) {
    const ProgramRun help = run_without_display({u"--help"_s});
    EXPECT_EQ(help.exit_code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(u"usage: ruskel [CONFIGURATION FILE]\n"_s))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(u"--version"_s));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const ProgramRun version = run_without_display({u"--version"_s});
    EXPECT_EQ(version.exit_code, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, u"ruskel "_s + QString::fromUtf16(ruskel::program_version) + u'\n');
    EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();
}

// Anything else is the configuration path, so the program goes for its window and, with no
// display, cannot start: it does not answer as for --help.
TEST(CommandLineAnswers, EveryOtherCommandLineIsTheConfigurationPath) {
    for (const QStringList& arguments :
         {QStringList{u"--help"_s, u"x"_s}, QStringList{u"--version "_s}, QStringList{u"-h"_s}}) {
        SCOPED_TRACE(arguments.join(u'|').toStdString());
        const ProgramRun run = run_without_display(arguments);
        EXPECT_NE(run.exit_code, 0);
        EXPECT_FALSE(run.out.contains(u"usage: ruskel"_s)) << run.out.toStdString();
    }
}

} // namespace
