// SPDX-License-Identifier: MIT
// The readers on files that are not what they should be: a FIFO, a folder or a device in the
// file's place, lengths far beyond any real log, a file that shrinks while it is read, and
// memory that runs out. Each ends with the reader's own numbered message, at once.
#include "expected_messages.h"
#include "fixture/hamlog_fixture.h"
#include "hamlog/loaders.h"
#include "recording_feedback.h"
#include "support/message_number.h"
#include "support/temp_folder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

using fixture::CityFixture;
using fixture::QsoFixture;
using testing::RecordingFeedback;
using testing::TempFolder;
namespace expected = testing::expected;

Capacities default_capacities() {
    Capacities c;
    c.qso_capacity = 10000;
    c.city_list_capacity = {750, 650, 250, 2700, 2200, 600};
    c.city_capacity = 750 + 650 + 250 + 2700;
    return c;
}

// One table for the three readers: which file, how it is loaded, what its failure reads.
struct Reader {
    const char* file_name;
    std::function<Result<>(const QString& path, LoadFeedback&)> load;
    std::function<QString(const QString& path)> read_failure;
};

std::vector<Reader> readers() {
    return {
        {"HAMLOG.DBS",
         [](const QString& path, LoadFeedback& feedback) {
             QsoTable table;
             ModeList modes;
             return read_dbs(path, 10000, table, modes, feedback);
         },
         expected::message_013},
        {"HAMLOG.DBR",
         [](const QString& path, LoadFeedback& feedback) {
             QsoTable table(1);
             table[1].dbr_pos = 10;
             QsoRemarks remarks;
             return read_dbr(path, table, remarks, feedback);
         },
         expected::message_113},
        {"HAMLOG.MAS",
         [](const QString& path, LoadFeedback& feedback) {
             MasterTable master;
             OneBased<QString> status;
             return read_mas(path, default_capacities(), master, status, feedback);
         },
         expected::message_023},
    };
}

// Something other than a regular file at the path; false when this system cannot make it.
enum class Intruder { fifo, folder, device_link, dangling_link };

bool place(Intruder intruder, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (intruder) {
    case Intruder::fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Intruder::folder:
        return ::mkdir(name.constData(), 0700) == 0;
    case Intruder::device_link:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Intruder::dangling_link:
        return ::symlink("/nonexistent/HAMLOG.DBS", name.constData()) == 0;
    }
    return false;
}

const std::pair<Intruder, const char*> intruders[] = {
    {Intruder::fifo, "a FIFO"},
    {Intruder::folder, "a folder"},
    {Intruder::device_link, "a link to /dev/zero"},
    {Intruder::dangling_link, "a link to nothing"},
};

TEST(HostileFiles, WhatIsNotARegularFileIsNeitherADataFileNorOpened) {
    for (const Reader& reader : readers()) {
        for (const auto& [intruder, what] : intruders) {
            SCOPED_TRACE(std::string(reader.file_name) + " as " + what);
            TempFolder folder;
            const QString path = folder.file(QString::fromLatin1(reader.file_name));
            ASSERT_TRUE(place(intruder, path));
            EXPECT_FALSE(is_data_file(path));
            // Had it been opened for reading, a FIFO would wait here for a writer for ever and
            // /dev/zero would be read without end.
            RecordingFeedback feedback;
            const Result<> read = reader.load(path, feedback);
            EXPECT_EQ(read.message(), reader.read_failure(path));
            EXPECT_EQ(read.message_number(),
                      ruskel::testing::message_number_in(reader.read_failure(path)));
            EXPECT_TRUE(feedback.events.filter(u"open:"_s).isEmpty());
        }
    }
}

TEST(HostileFiles, ARegularFileAndALinkToOneAreDataFiles) {
    TempFolder folder;
    folder.write(u"HAMLOG.DBS"_s, fixture::build_log({QsoFixture{}}).dbs);
    ASSERT_EQ(::symlink(QFile::encodeName(folder.file(u"HAMLOG.DBS"_s)).constData(),
                        QFile::encodeName(folder.file(u"LINK.DBS"_s)).constData()),
              0);
    EXPECT_TRUE(is_data_file(folder.file(u"HAMLOG.DBS"_s)));
    EXPECT_TRUE(is_data_file(folder.file(u"LINK.DBS"_s)));
    EXPECT_FALSE(is_data_file(folder.file(u"NONE.DBS"_s)));
    EXPECT_FALSE(is_data_file(QString()));
}

// A file of length bytes that holds no data blocks: a log of any size without the disk space.
bool write_sparse(const QString& path, const QByteArray& head, qint64 length) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.resize(length);
}

TEST(HostileFiles, TheLengthOfAHugeQsoFileIsCheckedBeforeAnyRecordIsRead) {
    const qint64 header_and_end = 450;
    struct Case {
        const char* what;
        qint64 length;
        QString failure;
    };
    const Case cases[] = {
        {"1.8 billion records", header_and_end + 58LL * 1'800'000'000,
         expected::message_012(10000)},
        {"3 GB of whole records", header_and_end + 58LL * 51'800'000, expected::message_012(10000)},
        {"3 GB, not whole records", header_and_end + 58LL * 51'800'000 + 7,
         expected::message_011()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(u"HAMLOG.DBS"_s);
        ASSERT_TRUE(write_sparse(path, fixture::build_log({QsoFixture{}}).dbs, c.length));
        QsoTable table(10000);
        ModeList modes;
        RecordingFeedback feedback;
        EXPECT_EQ(read_dbs(path, 10000, table, modes, feedback).message(), c.failure);
        EXPECT_TRUE(feedback.events.isEmpty()); // no progress window: nothing was read
        EXPECT_EQ(table.size(), 10000);         // the table was left as check_files made it
    }
}

TEST(HostileFiles, AHugeRemarksFileLoadsByReadingOnlyTheEntries) {
    TempFolder folder;
    QsoFixture q;
    q.has_remarks = true;
    q.qth = u"東京都"_s;
    const fixture::LogFiles log = fixture::build_log({q, QsoFixture{}});
    const QString path = folder.file(u"HAMLOG.DBR"_s);
    ASSERT_TRUE(write_sparse(path, log.dbr, 3'000'000'000LL));
    folder.write(u"HAMLOG.DBS"_s, log.dbs);
    QsoTable table;
    ModeList modes;
    RecordingFeedback feedback;
    ASSERT_TRUE(read_dbs(folder.file(u"HAMLOG.DBS"_s), 10000, table, modes, feedback).ok());
    QsoRemarks remarks;
    ASSERT_TRUE(read_dbr(path, table, remarks, feedback).ok());
    EXPECT_EQ(remarks.qso_qth[1], u"東京都"_s);
    EXPECT_EQ(remarks.qso_qth[2], QString());
}

TEST(HostileFiles, AMasterOfManySkippedRecordsKeepsItsTablesAtTheirCapacities) {
    // 2.5 million records of zero bytes: none belongs to a prefecture.
    TempFolder folder;
    const QString path = folder.file(u"HAMLOG.MAS"_s);
    const qint64 records = 2'500'000;
    ASSERT_TRUE(write_sparse(path, QByteArray(), 258 + 43 * records));
    const Capacities capacities = default_capacities();
    MasterTable master;
    OneBased<QString> status;
    RecordingFeedback feedback;
    ASSERT_TRUE(read_mas(path, capacities, master, status, feedback).ok());
    EXPECT_EQ(master.city_raw_count, records);
    EXPECT_EQ(master.city_count, 0);
    EXPECT_EQ(master.city_code.size(), capacities.city_capacity);
    EXPECT_EQ(status.size(), capacities.city_capacity);
    EXPECT_EQ(feedback.counts().last(), u"2500000"_s);
}

// Calls f at the first yield, that is once the file has been opened and its length taken.
class ActingFeedback : public RecordingFeedback {
public:
    std::function<void()> at_first_yield;
    void yield() override {
        RecordingFeedback::yield();
        if (at_first_yield)
            std::exchange(at_first_yield, nullptr)();
    }
};

TEST(HostileFiles, AFileThatShrinksWhileItIsReadGivesTheReadersOwnMessage) {
    struct Case {
        const char* file_name;
        std::function<Result<>(const QString&, LoadFeedback&)> load;
        std::function<QString(const QString&)> failure;
    };
    QsoFixture with_remarks;
    with_remarks.has_remarks = true;
    with_remarks.qth = u"QTH"_s;
    const std::vector<QsoFixture> qsos(3000, with_remarks);
    const fixture::LogFiles log = fixture::build_log(qsos);
    QsoTable table;
    ModeList modes;
    {
        TempFolder folder;
        folder.write(u"HAMLOG.DBS"_s, log.dbs);
        RecordingFeedback feedback;
        ASSERT_TRUE(read_dbs(folder.file(u"HAMLOG.DBS"_s), 10000, table, modes, feedback).ok());
    }
    std::vector<CityFixture> cities(
        3000, CityFixture{u"0101"_s, u"北海道札幌市"_s, {}, '4', u"さ"_s, '8'});
    Capacities capacities = default_capacities();
    capacities.list_capacity(1) = 3000;
    capacities.city_capacity = 3000 + 650 + 250 + 2700;
    const Case cases[] = {
        {"HAMLOG.DBS",
         [&](const QString& path, LoadFeedback& feedback) {
             QsoTable t;
             ModeList m;
             return read_dbs(path, 10000, t, m, feedback);
         },
         expected::message_013},
        {"HAMLOG.DBR",
         [&](const QString& path, LoadFeedback& feedback) {
             QsoRemarks remarks;
             return read_dbr(path, table, remarks, feedback);
         },
         expected::message_113},
        {"HAMLOG.MAS",
         [&](const QString& path, LoadFeedback& feedback) {
             MasterTable master;
             OneBased<QString> status;
             return read_mas(path, capacities, master, status, feedback);
         },
         expected::message_023},
    };
    const QByteArray bytes[] = {log.dbs, log.dbr, fixture::build_master(cities)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file_name);
        TempFolder folder;
        const QString path = folder.file(QString::fromLatin1(cases[i].file_name));
        folder.write(QString::fromLatin1(cases[i].file_name), bytes[i]);
        ActingFeedback feedback;
        feedback.at_first_yield = [&] { ASSERT_TRUE(QFile::resize(path, 100)); };
        const Result<> read = cases[i].load(path, feedback);
        EXPECT_EQ(read.message(), cases[i].failure(path));
        EXPECT_EQ(read.message_number(),
                  ruskel::testing::message_number_in(cases[i].failure(path)));
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define RUSKEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUSKEL_UNDER_ASAN 1
#endif
#endif

// Runs f in a child process whose address space is limited to limit bytes above what it uses
// now; returns what f returned, written back through a pipe. (Unused in a sanitizer build,
// which skips the one test that needs it.)
[[maybe_unused]] QString in_limited_child(rlim_t limit, const std::function<QString()>& f) {
    int fds[2];
    if (::pipe(fds) != 0)
        return u"no pipe"_s;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        QFile self(u"/proc/self/statm"_s);
        rlim_t used = 0;
        if (self.open(QIODevice::ReadOnly))
            used = static_cast<rlim_t>(self.readAll().split(' ').value(0).toLongLong()) *
                   static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        const rlimit cap{used + limit, used + limit};
        ::setrlimit(RLIMIT_AS, &cap);
        const QByteArray answer = f().toUtf8();
        [[maybe_unused]] const ssize_t written =
            ::write(fds[1], answer.constData(), static_cast<size_t>(answer.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, got);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return u"the child ended with signal "_s + QString::number(WTERMSIG(status));
    return QString::fromUtf8(answer);
}

TEST(HostileFiles, MemoryThatRunsOutWhileATableIsFilledIsANumberedMessage) {
#ifdef RUSKEL_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // 400,000 contacts need far more than the 16 MB the child may take on top of what it has.
    TempFolder folder;
    const QString path = folder.file(u"HAMLOG.DBS"_s);
    folder.write(u"HAMLOG.DBS"_s, fixture::build_log(std::vector<QsoFixture>(400'000)).dbs);
    const QString failure = in_limited_child(16 << 20, [&] {
        QsoTable table;
        ModeList modes;
        RecordingFeedback feedback;
        return read_dbs(path, 1'000'000, table, modes, feedback).message();
    });
    EXPECT_EQ(failure, u"HAMLOG.DBSﾌｧｲﾙ ["_s + path + u"]"_s + expected::crlf +
                           u"を読込むためのメモリが不足しています。(014)"_s);
#endif
}

} // namespace
} // namespace ruskel
