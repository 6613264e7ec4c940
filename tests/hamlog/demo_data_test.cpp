// SPDX-License-Identifier: MIT
// The demo folder must load with the program's default capacities and show what it is meant
// to show: every band, many modes, five decades.

#include "demo/demo_data.h"
#include "hamlog/capacities.h"
#include "hamlog/loaders.h"
#include "recording_feedback.h"
#include "support/temp_folder.h"
#include "text/text_fit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// Tests that build a demo log in memory from a place list, write it to a temporary folder as
// HAMLOG files and read it back, then run the built demo tool as a child process. DemoFolder holds
// both the generated data and the tables the readers fill. A test must call write_folder before it
// loads anything, and read_dbs must run before read_dbr, which takes the contact table filled by
// it. The tool tests share none of this and judge a run by its exit code, its error output and the
// folder left behind.
struct DemoFolder {
    testing::TempFolder folder;
    demo::DemoData data;
    QsoTable table;
    ModeList modes;
    QsoRemarks remarks;
    MasterTable master;
    OneBased<QString> status;

    DemoFolder() {
        const auto places =
            demo::read_place_list(demo::find_place_list(QString::fromUtf8(RUSKEL_DEMO_TOOL_DIR)));
        // Without a place list, data stays as default-constructed, so tests that depend on its
        // content first assert on qsos.
        if (places)
            data = demo::make_demo_data(*places);
    }
    QString file(const QString& name) const { return folder.file(name); }
};

Capacities default_capacities() {
    Capacities c;
    c.qso_capacity = default_qso_capacity;
    c.city_list_capacity = default_list_capacity;
    c.city_capacity = 0;
    // The total covers lists 1 to 4 only, although the master has kinds up to 6. The list
    // capacities must be set before this loop reads them.
    for (int g = 1; g <= 4; ++g)
        c.city_capacity += c.list_capacity(g);
    return c;
}

TEST(DemoData, LoadsWithTheDefaultCapacities) {
    DemoFolder demo;
    ASSERT_EQ(demo.data.qsos.size(), 400u);
    ASSERT_TRUE(fixture::write_folder(demo.folder.path(), demo.data.qsos, demo.data.cities));
    const Capacities capacities = default_capacities();
    testing::RecordingFeedback feedback;
    const Result<> dbs = read_dbs(demo.file(u"HAMLOG.DBS"_s), capacities.qso_capacity, demo.table,
                                  demo.modes, feedback);
    ASSERT_TRUE(dbs.ok()) << dbs.message().toStdString();
    const Result<> dbr = read_dbr(demo.file(u"HAMLOG.DBR"_s), demo.table, demo.remarks, feedback);
    ASSERT_TRUE(dbr.ok()) << dbr.message().toStdString();
    const Result<> mas =
        read_mas(demo.file(u"HAMLOG.MAS"_s), capacities, demo.master, demo.status, feedback);
    ASSERT_TRUE(mas.ok()) << mas.message().toStdString();

    EXPECT_EQ(demo.table.size(), 400);
    EXPECT_GE(demo.modes.mode_count, 6);
    for (int g = 1; g <= 6; ++g) {
        SCOPED_TRACE(g);
        EXPECT_GT(demo.master.kind_count(g), 0);
    }
    int deleted = 0;
    // The tables count from 1, so the loop runs up to and including city_count.
    for (int32_t i = 1; i <= demo.master.city_count; ++i)
        deleted += demo.master.city_deleted[i].isEmpty() ? 0 : 1;
    EXPECT_GT(deleted, 0);
    int with_qth = 0;
    for (int32_t k = 1; k <= demo.table.size(); ++k)
        with_qth += demo.remarks.qso_qth[k].isEmpty() ? 0 : 1;
    // More than half of the 400 contacts must carry a QTH.
    EXPECT_GT(with_qth, 200);
}

TEST(DemoData, SpreadsOverBandsDecadesAndZones) {
    DemoFolder demo;
    ASSERT_FALSE(demo.data.qsos.empty());
    // Lower band edges in MHz, 1.9 MHz .. 5.6 GHz.
    const double edges[] = {1.8, 3.5, 7, 10, 14, 18, 21, 24, 28, 50, 144, 430, 1200, 2400, 5600};
    std::set<int> bands;
    std::set<int> decades;
    bool packed = false, text = false, utc = false, jst = false, portable = false;
    for (const fixture::QsoFixture& q : demo.data.qsos) {
        double mhz = 0;
        // The packed form holds an integer and a digit count, and each digit short of 6 moves the
        // decimal point one place left. With value 7012 and digits 3 the loop divides three times
        // and gives 7.012 MHz.
        if (q.packed_freq) {
            packed = true;
            mhz = q.packed_freq->value;
            for (int i = q.packed_freq->digits; i < 6; ++i)
                mhz /= 10;
        } else {
            text = true;
            mhz = numeric_value(q.freq_text);
        }
        int band = -1;
        // The edges ascend, so the last one not above mhz wins: 7.012 passes 1.8, 3.5 and 7 and
        // ends as band 2. Anything below 1.8 keeps -1.
        for (int b = 0; b < 15; ++b)
            band = mhz >= edges[b] ? b : band;
        bands.insert(band);
        // The top bit of the year byte selects the century: 77 means 1977, and 133 means 2000 +
        // 133 - 128 = 2005, which lands in decade 200.
        const int year = q.year_byte >= 128 ? 2000 + q.year_byte - 128 : 1900 + q.year_byte;
        decades.insert(year / 10);
        (q.minute_byte >= 128 ? utc : jst) = true;
        portable = portable || !q.portable.isEmpty();
    }
    // Band numbers run from -1 to 14, so fifteen different ones starting at 0 mean that no band is
    // missing and no frequency fell below the first edge.
    EXPECT_EQ(bands.size(), 15u);
    EXPECT_EQ(*bands.begin(), 0);
    // The sets must be equal, so a contact from 1969 (decade 196) fails the test just as a missing
    // decade does.
    EXPECT_EQ(decades, (std::set<int>{197, 198, 199, 200, 201, 202}));
    EXPECT_TRUE(packed && text && utc && jst && portable);
}

// Each DemoFolder generates its data afresh, so a random seed or a clock reading that found its
// way into the files would show up as a difference.
TEST(DemoData, SameBytesEveryRun) {
    DemoFolder first;
    DemoFolder second;
    ASSERT_TRUE(fixture::write_folder(first.folder.path(), first.data.qsos, first.data.cities));
    ASSERT_TRUE(fixture::write_folder(second.folder.path(), second.data.qsos, second.data.cities));
    for (const QString& name : {u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s}) {
        SCOPED_TRACE(name.toStdString());
        QFile a(first.file(name));
        QFile b(second.file(name));
        // Both files must open, because two unopened files would each read as empty and compare
        // equal.
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}

// The tool finds its place list beside itself (the build tree) before the installed data folder
// relative to its own folder, and never anywhere else.
TEST(DemoData, FindsThePlaceListBesideTheProgramOrInItsDataFolder) {
    struct Case {
        const char* name;
        bool beside;
        bool installed;
        const char* expected; // "beside", "installed" or "" for none
    };
    const Case cases[] = {
        {"build tree", true, false, "beside"},
        {"installed tree", false, true, "installed"},
        {"both", true, true, "beside"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder root;
        const QDir bin(root.file(u"prefix/bin"_s));
        ASSERT_TRUE(QDir().mkpath(bin.path()));
        const QString beside = bin.filePath(demo::place_list_name());
        const QString data_dir =
            QDir::cleanPath(bin.filePath(demo::place_list_dir_from_program_dir()));
        const QString installed = QDir(data_dir).filePath(demo::place_list_name());
        // Checked before mkpath, so that a relative path climbing out of the temporary folder
        // stops the test before it creates anything there.
        ASSERT_TRUE(data_dir.startsWith(root.path())) << data_dir.toStdString();
        // The data folder is made in every case, so what decides the result is whether the list
        // file exists in it.
        ASSERT_TRUE(QDir().mkpath(data_dir));
        for (const auto& [wanted, path] :
             {std::pair{c.beside, beside}, std::pair{c.installed, installed}}) {
            if (!wanted)
                continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("01 北海道 01\n");
        }
        const QString expected = std::string_view(c.expected) == "beside"      ? beside
                                 : std::string_view(c.expected) == "installed" ? installed
                                                                               : QString();
        EXPECT_EQ(demo::find_place_list(bin.path()), expected);
    }
}

} // namespace
} // namespace ruskel

namespace ruskel {
namespace {

// What one run of the tool leaves to check. An exit code of -1 stays apart from the 0 and 1 that
// the tests expect.
struct ToolRun {
    int exit_code = -1;
    QString err;
};

ToolRun run_demo_tool(const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromUtf8(RUSKEL_DEMO_TOOL_DIR) + u"/ruskel-demo-data"_s, arguments);
    process.waitForFinished(60000);
    // An exit code means something only after a normal exit, so a crash is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Returns a marker text when the file cannot be opened, so that a missing file is not mistaken for
// an empty one.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The user's real log, elsewhere, and a folder that holds it or links to it.
TEST(DemoTool, RefusesAFolderThatHoldsALogOrLinksToOne) {
    testing::TempFolder real;
    real.write(u"HAMLOG.DBS"_s, "1,234 real contacts");
    real.write(u"HAMLOG.DBR"_s, "their remarks");
    struct Case {
        QString name;
        bool link; // a link to the real file, else a file of its own
    };
    // The mixed spellings show that names are matched without regard to case. Link cases may use
    // only DBS and DBR, since the link target is the upper-case name in the real folder and only
    // those two exist there.
    const std::vector<Case> cases{
        {u"HAMLOG.DBS"_s, true},  {u"hamlog.dbr"_s, true},  {u"HAMLOG.DBS"_s, false},
        {u"Hamlog.Mst"_s, false}, {u"HAMLOG.MAS"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        testing::TempFolder folder;
        if (c.link)
            ASSERT_TRUE(QFile::link(real.file(c.name.toUpper()), folder.file(c.name)));
        else
            folder.write(c.name, "mine");
        const ToolRun run = run_demo_tool({folder.path()});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(run.err.contains(c.name)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"--force"_s));
        // The entry itself must be the only one left, which shows that the tool refused before
        // writing any of its files. QDir::System makes the listing include broken links too.
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{c.name});
        if (!c.link) {
            EXPECT_EQ(bytes_of(folder.file(c.name)), "mine");
        }
    }
    EXPECT_EQ(bytes_of(real.file(u"HAMLOG.DBS"_s)), "1,234 real contacts");
    EXPECT_EQ(bytes_of(real.file(u"HAMLOG.DBR"_s)), "their remarks");
}

TEST(DemoTool, WithForceReplacesTheLinksThemselvesAndNeverTheFilesTheyLeadTo) {
    testing::TempFolder real;
    real.write(u"HAMLOG.DBS"_s, "1,234 real contacts");
    real.write(u"HAMLOG.DBR"_s, "their remarks");
    testing::TempFolder folder;
    ASSERT_TRUE(QFile::link(real.file(u"HAMLOG.DBS"_s), folder.file(u"HAMLOG.DBS"_s)));
    ASSERT_TRUE(QFile::link(real.file(u"HAMLOG.DBR"_s), folder.file(u"HAMLOG.DBR"_s)));
    folder.write(u"HAMLOG.MAS"_s, "an old master");

    const ToolRun run = run_demo_tool({u"--force"_s, folder.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    // Two links give two notices; the ordinary HAMLOG.MAS is replaced without one.
    EXPECT_EQ(run.err.count(u"removed the link"_s), 2) << run.err.toStdString();
    EXPECT_EQ(bytes_of(real.file(u"HAMLOG.DBS"_s)), "1,234 real contacts");
    EXPECT_EQ(bytes_of(real.file(u"HAMLOG.DBR"_s)), "their remarks");
    for (const QString& name : {u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo file(folder.file(name));
        // size() follows a link to its target, so the link check is needed to show that the file
        // itself stands here.
        EXPECT_FALSE(file.isSymLink());
        EXPECT_GT(file.size(), 1000); // the demo's, not the old contents
    }
    // An empty folder takes the demo without --force.
    testing::TempFolder empty;
    EXPECT_EQ(run_demo_tool({empty.path()}).exit_code, 0);
    EXPECT_TRUE(empty.exists(u"HAMLOG.DBS"_s));
}

} // namespace
} // namespace ruskel
