// SPDX-License-Identifier: MIT
#include "app/file_writer.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

bool make_link(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

struct RefusalCase {
    QString name; // the path written, in the test folder
    WriteOutcome outcome;
};

TEST(FileWriter, RefusesEveryTargetThatIsNotOneOfTheUsersOrdinaryFiles) {
    TempFolder folder;
    TempFolder other; // another folder holding a real log
    other.write(u"HAMLOG.DBS"_s, "the real log");
    other.write(u"hamlog.mst"_s, "the real master");
    folder.write(u"mylog.dat"_s, "loaded under another name");
    folder.write(u"old.adi"_s, "old");
    ASSERT_TRUE(make_link(other.file(u"HAMLOG.DBS"_s), folder.file(u"to_dbs"_s)));
    ASSERT_TRUE(make_link(other.file(u"hamlog.mst"_s), folder.file(u"RUSKEL.INI"_s)));
    ASSERT_TRUE(make_link(folder.file(u"nothing_here"_s), folder.file(u"dangling"_s)));
    ASSERT_TRUE(make_link(folder.file(u"loop_b"_s), folder.file(u"loop_a"_s)));
    ASSERT_TRUE(make_link(folder.file(u"loop_a"_s), folder.file(u"loop_b"_s)));
    ASSERT_TRUE(make_link(u"/dev/null"_s, folder.file(u"to_device"_s)));
    ASSERT_TRUE(make_link(folder.file(u"mylog.dat"_s), folder.file(u"to_loaded"_s)));
    ASSERT_EQ(::link(QFile::encodeName(folder.file(u"mylog.dat"_s)).constData(),
                     QFile::encodeName(folder.file(u"hard_loaded"_s)).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(u"fifo"_s)).constData(), 0600), 0);
    QDir(folder.path()).mkdir(u"sub"_s);

    const std::vector<RefusalCase> cases{
        {u"to_dbs"_s, WriteOutcome::hamlog_file},
        {u"RUSKEL.INI"_s, WriteOutcome::hamlog_file},
        {u"HAMLOG.DBR"_s, WriteOutcome::hamlog_file}, // a new file of that name, too
        {u"Hamlog.Mas"_s, WriteOutcome::hamlog_file},
        {u"dangling"_s, WriteOutcome::link_to_nothing},
        {u"loop_a"_s, WriteOutcome::link_to_nothing},
        {u"to_device"_s, WriteOutcome::not_regular},
        {u"fifo"_s, WriteOutcome::not_regular},
        {u"sub"_s, WriteOutcome::not_regular},
        {u"mylog.dat"_s, WriteOutcome::loaded_file},
        {u"sub/../mylog.dat"_s, WriteOutcome::loaded_file},
        {u"to_loaded"_s, WriteOutcome::loaded_file},
        {u"hard_loaded"_s, WriteOutcome::loaded_file},
    };
    FileWriteOptions options;
    options.loaded_files = {folder.file(u"mylog.dat"_s)};
    const QStringList before = listing(folder.path());
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const FileWriteResult result = write_file(folder.file(c.name), "state", options);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_FALSE(result.message().isEmpty());
        EXPECT_TRUE(result.message_ja().startsWith(folder.file(c.name)));
    }
    EXPECT_EQ(contents(other.file(u"HAMLOG.DBS"_s)), "the real log");
    EXPECT_EQ(contents(other.file(u"hamlog.mst"_s)), "the real master");
    EXPECT_EQ(contents(folder.file(u"mylog.dat"_s)), "loaded under another name");
    EXPECT_EQ(listing(folder.path()), before); // nothing added, nothing replaced
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.file(u"fifo"_s)).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    options.replace_existing = false;
    EXPECT_EQ(write_file(folder.file(u"old.adi"_s), "new", options).outcome, WriteOutcome::exists);
    EXPECT_EQ(contents(folder.file(u"old.adi"_s)), "old");
}

TEST(FileWriter, WritesThroughALinkToAnOrdinaryFileAndKeepsTheLinkAndTheMode) {
    TempFolder folder;
    TempFolder other;
    other.write(u"state.ini"_s, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(other.file(u"state.ini"_s)).constData(), 0640), 0);
    ASSERT_TRUE(make_link(other.file(u"state.ini"_s), folder.file(u"RUSKEL.INI"_s)));

    const FileWriteResult result = write_file(folder.file(u"RUSKEL.INI"_s), "new");
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(QFileInfo(result.target).canonicalFilePath(),
              QFileInfo(other.file(u"state.ini"_s)).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(folder.file(u"RUSKEL.INI"_s)).isSymLink());
    EXPECT_EQ(contents(other.file(u"state.ini"_s)), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(other.file(u"state.ini"_s)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(listing(other.path()), QStringList{u"state.ini"_s});

    // A new file, in a folder that exists.
    EXPECT_TRUE(write_file(folder.file(u"new.csv"_s), "a,b\n").ok());
    EXPECT_EQ(contents(folder.file(u"new.csv"_s)), "a,b\n");
    const FileWriteResult missing = write_file(folder.file(u"gone/x.csv"_s), "a");
    EXPECT_EQ(missing.outcome, WriteOutcome::system_failure);
    EXPECT_EQ(missing.system_error, ENOENT);
}

struct StepCase {
    WriteStep step;
    int error;
    QString cause;    // the system's text in the English message
    QString cause_ja; // and in the Japanese one
};

TEST(FileWriter, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    const std::vector<StepCase> cases{
        {WriteStep::open_temporary, EACCES, u"Permission denied"_s, u"書き込む権限がありません"_s},
        {WriteStep::write, ENOSPC, u"No space left on device"_s, u"ディスクの空きがありません"_s},
        {WriteStep::flush, ENOSPC, u"No space left on device"_s, u"ディスクの空きがありません"_s},
        {WriteStep::sync, EIO, u"Input/output error"_s, u"入出力エラーが起きました"_s},
        {WriteStep::rename, EXDEV, u"Invalid cross-device link"_s,
         u"別のファイルシステムには移せません"_s},
    };
    // More than the writer gathers before a write, then a short tail, so that both the writes
    // and the last flush are reached.
    const auto big = [](QIODevice& out) {
        return out.write(QByteArray(200'000, 'x')) == 200'000 && out.write("tail") == 4;
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        TempFolder folder;
        folder.write(u"RUSKEL.INI"_s, "old state\r\n");
        FileWriteOptions options;
        options.fail_at = [&c](WriteStep step) { return step == c.step ? c.error : 0; };
        const FileWriteResult result = write_file(folder.file(u"RUSKEL.INI"_s), big, options);
        EXPECT_EQ(result.outcome, WriteOutcome::system_failure);
        EXPECT_EQ(result.failed_step, c.step);
        EXPECT_EQ(result.system_error, c.error);
        EXPECT_TRUE(result.message().contains(c.cause)) << result.message().toStdString();
        EXPECT_FALSE(result.message().contains(u"Unknown error"_s));
        EXPECT_TRUE(result.message_ja().contains(c.cause_ja)) << result.message_ja().toStdString();
        EXPECT_EQ(contents(folder.file(u"RUSKEL.INI"_s)), "old state\r\n");
        EXPECT_EQ(listing(folder.path()), QStringList{u"RUSKEL.INI"_s});
    }
}

TEST(FileWriter, ABodyThatGivesUpKeepsTheOldFile) {
    TempFolder folder;
    folder.write(u"log.adi"_s, "old");
    const FileWriteResult result = write_file(folder.file(u"log.adi"_s), [](QIODevice& out) {
        out.write("half");
        return false;
    });
    EXPECT_EQ(result.outcome, WriteOutcome::contents_rejected);
    EXPECT_EQ(contents(folder.file(u"log.adi"_s)), "old");
    EXPECT_EQ(listing(folder.path()), QStringList{u"log.adi"_s});
}

// A real full disk: a tmpfs of a few pages, where the machine lets the test mount one.
class SmallDisk {
public:
    SmallDisk() {
        if (::geteuid() != 0)
            return;
        const QByteArray path = QFile::encodeName(m_folder.path());
        m_mounted = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString file(const QString& name) const { return m_folder.file(name); }
    QString path() const { return m_folder.path(); }
    // Fills the disk until at most `room` bytes are left.
    void fill_leaving(qint64 room) const {
        QFile filler(file(u"filler"_s));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size() && filler.flush()) {
        }
        filler.close();
        filler.resize(std::max<qint64>(0, filler.size() - room));
    }

private:
    TempFolder m_folder;
    bool m_mounted = false;
};

TEST(FileWriter, AFullDiskKeepsTheOldFileByteForByte) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; the injected failures above cover it";
    QFile old(disk.file(u"log.adi"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    const QByteArray earlier = "earlier export\n";
    old.write(earlier);
    old.close();
    disk.fill_leaving(2048);
    // Smaller than the writer's gathering buffer: the failure shows at the last flush.
    const QByteArray export_text(5715, 'e');
    const FileWriteResult small = write_file(disk.file(u"log.adi"_s), export_text);
    EXPECT_EQ(small.outcome, WriteOutcome::system_failure);
    EXPECT_EQ(small.system_error, ENOSPC);
    EXPECT_TRUE(small.message_ja().contains(u"ディスクの空きがありません"_s));
    // Larger than it: the failure shows at a write.
    const FileWriteResult large = write_file(disk.file(u"log.adi"_s), QByteArray(300'000, 'e'));
    EXPECT_EQ(large.outcome, WriteOutcome::system_failure);
    EXPECT_EQ(large.failed_step, WriteStep::write);
    EXPECT_EQ(contents(disk.file(u"log.adi"_s)), earlier);
    QStringList expected{u"filler"_s, u"log.adi"_s};
    EXPECT_EQ(listing(disk.path()), expected);
}

TEST(FileWriter, StaleTemporariesOfDeadWritersGoAndOthersStay) {
    TempFolder folder;
    // A process number that runs no process: a child that has ended.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString dead = QString::number(child);
    const QString alive = QString::number(::getppid());
    const QStringList names{
        u"RUSKEL.INI.ruskel-"_s + dead + u"-abc123"_s,  // stale: goes
        u"RUSKEL.INI.ruskel-"_s + alive + u"-abc123"_s, // a running writer's: stays
        u"RUSKEL.INI.ruskel-"_s + dead + u"-ab"_s,      // not the writer's pattern
        u"OTHER.INI.ruskel-"_s + dead + u"-abc123"_s,   // another target's
        u"RUSKEL.INI"_s,
    };
    for (const QString& name : names)
        folder.write(name, "x");
    const QString newer = u"RUSKEL.INI.ruskel-"_s + dead + u"-zzz999"_s;
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(remove_stale_temporaries(folder.file(u"RUSKEL.INI"_s), cutoff), 1);
    folder.write(newer, "x"); // written after the cut-off time: a writer of this run
    EXPECT_EQ(remove_stale_temporaries(folder.file(u"RUSKEL.INI"_s),
                                       QDateTime::currentDateTime().addSecs(-60)),
              0);
    QStringList left = names.mid(1);
    left.append(newer);
    left.sort();
    QStringList found = listing(folder.path());
    found.sort();
    EXPECT_EQ(found, left);
    EXPECT_TRUE(is_temporary_of(names[0], u"RUSKEL.INI"_s));
    EXPECT_FALSE(is_temporary_of(names[2], u"RUSKEL.INI"_s));
}

// A writer killed at any moment leaves the old file or the new one, whole, and its temporary
// goes with the next start.
TEST(FileWriter, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewFileWhole) {
    TempFolder folder;
    const QString ini = folder.file(u"RUSKEL.INI"_s);
    const QByteArray old_state = QByteArray("old state\r\n").repeated(2000);
    const QByteArray new_state = QByteArray("new state, longer\r\n").repeated(3000);
    ASSERT_TRUE(write_file(ini, old_state).ok());
    auto* random = QRandomGenerator::global();
    int killed_mid_write = 0;
    for (int round = 0; round < 100; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                // Alternate so that every moment of a replacement can be hit.
                [[maybe_unused]] const bool a = write_file(ini, new_state).ok();
                [[maybe_unused]] const bool b = write_file(ini, old_state).ok();
            }
        }
        ::usleep(random->bounded(200u, 3000u));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray now = contents(ini);
        ASSERT_TRUE(now == old_state || now == new_state) << "round " << round;
        killed_mid_write += listing(folder.path()).size() > 1 ? 1 : 0;
        // The next start.
        remove_stale_temporaries(ini, QDateTime::currentDateTime().addSecs(1));
        ASSERT_EQ(listing(folder.path()), QStringList{u"RUSKEL.INI"_s}) << "round " << round;
    }
    // The loop did hit writes in flight, or it showed nothing.
    EXPECT_GT(killed_mid_write, 0);
}

} // namespace
} // namespace ruskel::testing
