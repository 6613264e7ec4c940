// SPDX-License-Identifier: MIT
// The window of the first start from the desktop menu: a chosen folder without the three files
// cannot be taken; one with them (in any letter case) writes their paths into RUSKEL.CFG.
#include "ui/first_start_window.h"

#include "support/temp_folder.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FirstStartWindow, TakesAFolderWithTheThreeFilesAndWritesTheirPaths) {
    TempFolder home;
    TempFolder logs;
    const QString cfg = home.file(u"RUSKEL.CFG"_s);
    home.write(u"RUSKEL.CFG"_s, "; written by the launcher\r\n");
    FirstStartWindow window(home.path(), cfg);
    window.show();
    EXPECT_FALSE(window.start_button()->isEnabled());

    logs.write(u"hamlog.dbs"_s, "x");
    logs.write(u"HAMLOG.DBR"_s, "x");
    window.take_folder(logs.path());
    EXPECT_FALSE(window.start_button()->isEnabled());
    EXPECT_TRUE(window.result_label()->text().contains(u"HAMLOG.MAS"_s))
        << window.result_label()->text().toStdString();
    EXPECT_FALSE(window.result_label()->text().contains(u"HAMLOG.DBS"_s));

    logs.write(u"Hamlog.Mas"_s, "x");
    window.take_folder(logs.path());
    ASSERT_TRUE(window.start_button()->isEnabled());
    QTest::mouseClick(window.start_button(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(QString::fromUtf8(bytes_of(cfg)), u"; written by the launcher\r\n#01:"_s +
                                                    logs.file(u"hamlog.dbs"_s) + u"\r\n#02:"_s +
                                                    logs.file(u"HAMLOG.DBR"_s) + u"\r\n#03:"_s +
                                                    logs.file(u"Hamlog.Mas"_s) + u"\r\n"_s);
}

TEST(FirstStartWindow, CancelWritesNothing) {
    TempFolder home;
    const QString cfg = home.file(u"RUSKEL.CFG"_s);
    home.write(u"RUSKEL.CFG"_s, "; written by the launcher\r\n");
    FirstStartWindow window(home.path(), cfg);
    window.show();
    QTest::mouseClick(window.cancel_button(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(bytes_of(cfg), QByteArray("; written by the launcher\r\n"));
}

} // namespace
} // namespace ruskel::testing
