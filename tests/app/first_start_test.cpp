// SPDX-License-Identifier: MIT
#include "app/first_start.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// When the launcher's folder needs the window: no HAMLOG file in any letter case, and no data
// path in RUSKEL.CFG (lines the reader ignores do not count).
TEST(FirstStart, NeededOnlyWithoutFilesAndWithoutPaths) {
    const struct {
        const char* name;
        QStringList files;
        QByteArray config; // empty: no RUSKEL.CFG
        bool needed;
    } cases[] = {
        {"an empty folder", {}, {}, true},
        {"the launcher's first RUSKEL.CFG",
         {},
         "; Put HAMLOG.DBS ...\r\n;#01:/path/HAMLOG.DBS\r\n",
         true},
        {"other keys only", {}, "#90:50000\r\n%22:9\r\n", true},
        {"a QSO file", {u"HAMLOG.DBS"_s}, {}, false},
        {"a master in small letters", {u"hamlog.mst"_s}, {}, false},
        {"a path of the QSO file", {}, "#01:/home/op/HAMLOG/HAMLOG.DBS\r\n", false},
        {"a path of the master", {}, "; x\r\n#03:/home/op/HAMLOG/HAMLOG.MAS\r\n", false},
        {"a path set empty", {}, "X02:anything\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const QString& name : c.files)
            folder.write(name, "x");
        if (!c.config.isEmpty())
            folder.write(u"RUSKEL.CFG"_s, c.config);
        EXPECT_EQ(needs_data_folder(folder.path(), folder.file(u"RUSKEL.CFG"_s)), c.needed);
    }
}

TEST(FirstStart, TheFilesOfTheChosenFolderInTheirLetterCase) {
    TempFolder folder;
    folder.write(u"hamlog.dbs"_s, "x");
    folder.write(u"HAMLOG.DBR"_s, "x");
    DataFolderFiles files = data_files_in(folder.path());
    EXPECT_EQ(files.dbs_path, folder.file(u"hamlog.dbs"_s));
    EXPECT_EQ(files.dbr_path, folder.file(u"HAMLOG.DBR"_s));
    EXPECT_TRUE(files.mas_path.isEmpty());
    EXPECT_FALSE(files.complete());
    folder.write(u"Hamlog.Mst"_s, "x"); // only the other master
    files = data_files_in(folder.path());
    EXPECT_EQ(files.mas_path, folder.file(u"Hamlog.Mst"_s));
    EXPECT_TRUE(files.complete());
    folder.write(u"HAMLOG.MAS"_s, "x");
    EXPECT_EQ(data_files_in(folder.path()).mas_path, folder.file(u"HAMLOG.MAS"_s));
}

// The paths replace the data-path lines; every other line stays as it was, in its order.
TEST(FirstStart, ThePathsGoIntoRuskelCfgKeepingItsOtherLines) {
    TempFolder folder;
    const QString logs = folder.path() + u"/局のログ"_s;
    ASSERT_TRUE(QDir().mkpath(logs));
    for (const QString& name : {u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s})
        QFile(logs + u'/' + name).open(QIODevice::WriteOnly);
    const QString cfg = folder.file(u"RUSKEL.CFG"_s);
    folder.write(u"RUSKEL.CFG"_s,
                 "; comment\r\n#01:/old/HAMLOG.DBS\r\n#90:50000\r\n;#02:/x\n%22:9");
    const FileWriteResult written = write_data_paths(cfg, data_files_in(logs));
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    EXPECT_EQ(QString::fromUtf8(bytes_of(cfg)),
              u"; comment\r\n#90:50000\r\n;#02:/x\r\n%22:9\r\n#01:"_s + logs +
                  u"/HAMLOG.DBS\r\n#02:"_s + logs + u"/HAMLOG.DBR\r\n#03:"_s + logs +
                  u"/HAMLOG.MAS\r\n"_s);
    EXPECT_FALSE(needs_data_folder(folder.path(), cfg));
    // No RUSKEL.CFG yet: the three lines alone.
    const QString fresh = folder.file(u"NEW.CFG"_s);
    ASSERT_TRUE(write_data_paths(fresh, data_files_in(logs)).ok());
    EXPECT_TRUE(bytes_of(fresh).startsWith("#01:"));
}

TEST(FirstStart, AFailedWriteKeepsTheEarlierFile) {
    TempFolder folder;
    folder.write(u"HAMLOG.DBS"_s, "x");
    folder.write(u"HAMLOG.DBR"_s, "x");
    folder.write(u"HAMLOG.MAS"_s, "x");
    // A folder where RUSKEL.CFG should be: nothing is written, and the folder stays.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"RUSKEL.CFG"_s));
    const FileWriteResult written =
        write_data_paths(folder.file(u"RUSKEL.CFG"_s), data_files_in(folder.path()));
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(QFileInfo(folder.file(u"RUSKEL.CFG"_s)).isDir());
}

} // namespace
} // namespace ruskel::testing
