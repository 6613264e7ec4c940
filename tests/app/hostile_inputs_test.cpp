// SPDX-License-Identifier: MIT
// Start-up on hostile data folders and lock states: every case ends with its numbered message
// and the fatal exit status, or starts normally, and never leaves the lock behind.
#include "app/end_proc.h"
#include "app/instance_lock.h"
#include "app_test_support.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ruskel::testing {
namespace {

// Runs the program's start-up against data folders and lock paths prepared to be unreadable,
// endless, oversized or already occupied, and checks how it ends. Cases that must fail go through
// run_to_end, which wraps run_startup in expect_process_end and yields the exit status; last_box,
// state_file_writes and lock_is_free then show what the run left. Cases that must start call
// run_startup directly. The table-driven start-up tests share one toolkit and data object, so each
// round resets both before writing its files. The PrivateLockFolder tests need no start-up and
// call InstanceLock's static folder functions on their own.
class HostileStartup : public StartupFixture {
protected:
    int run_to_end() {
        return expect_process_end([&] { run_startup(data, toolkit, environment); });
    }
    // True when a new start could take the lock now.
    bool lock_is_free() const {
        InstanceLock probe(lock_folder.path());
        return probe.acquire();
    }
    QString last_box() const {
        return toolkit.boxes().empty() ? QString() : toolkit.boxes().back().text;
    }
};

// Replaces the file at path by something else; false when this system cannot make it.
bool replace_by(const QString& path, const char* kind) {
    // The old file has to go first, because mkfifo, mkdir and symlink all fail with EEXIST when
    // the name is taken. The result is ignored: if something stays behind, the call below fails
    // and the function returns false.
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    if (qstrcmp(kind, "fifo") == 0)
        return ::mkfifo(name.constData(), 0600) == 0;
    if (qstrcmp(kind, "folder") == 0)
        return ::mkdir(name.constData(), 0700) == 0;
    return ::symlink(kind, name.constData()) == 0; // a link to the named device
}

// Opening these as ordinary files could hang or never finish: a FIFO blocks its reader until a
// writer comes, and /dev/zero and /dev/urandom have no end. The expected outcome is therefore the
// message for a file that was not found, with one number per data file: 001, 002 or 003.
TEST_F(HostileStartup, WhatIsNotARegularFileAtADataPathIsAMissingFile) {
    struct Case {
        QString file;
        const char* kind;
        QString head;
        QString code;
    };
    const Case cases[] = {
        {u"HAMLOG.DBS"_s, "/dev/zero", u"HAMLOG.DBSﾌｧｲﾙ ["_s, u"(001)"_s},
        {u"HAMLOG.DBS"_s, "fifo", u"HAMLOG.DBSﾌｧｲﾙ ["_s, u"(001)"_s},
        {u"HAMLOG.DBS"_s, "folder", u"HAMLOG.DBSﾌｧｲﾙ ["_s, u"(001)"_s},
        {u"HAMLOG.DBR"_s, "fifo", u"HAMLOG.DBRﾌｧｲﾙ ["_s, u"(002)"_s},
        {u"HAMLOG.DBR"_s, "folder", u"HAMLOG.DBRﾌｧｲﾙ ["_s, u"(002)"_s},
        {u"HAMLOG.DBR"_s, "/dev/null", u"HAMLOG.DBRﾌｧｲﾙ ["_s, u"(002)"_s},
        {u"HAMLOG.MAS"_s, "fifo", u"HAMLOG.MASﾌｧｲﾙ ["_s, u"(003)"_s},
        {u"HAMLOG.MAS"_s, "folder", u"HAMLOG.MASﾌｧｲﾙ ["_s, u"(003)"_s},
        {u"HAMLOG.MAS"_s, "/dev/urandom", u"HAMLOG.MASﾌｧｲﾙ ["_s, u"(003)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.file + u" as "_s + QString::fromLatin1(c.kind)).toStdString());
        toolkit = FakeToolkit(&data);
        // The toolkit was given the address of data, and assigning a new AppData keeps that
        // address, so the toolkit sees the emptied object without being bound again.
        data = AppData();
        QFile::remove(folder.file(u"RUSKEL.INI"_s));
        write_data_files();
        const QString path = folder.file(c.file);
        ASSERT_TRUE(replace_by(path, c.kind));
        EXPECT_EQ(run_to_end(), exit_fatal);
        // For HAMLOG.DBS the expected text is the head, the full path and a closing bracket, then
        // on the next line the not-found sentence with (001), an empty line, and the sentence
        // announcing the forced end.
        EXPECT_EQ(last_box(), c.head + path + u"]"_s + crlf + u"が見つかりませんでした。"_s +
                                  c.code + crlf + crlf + u"強制終了します。"_s);
        EXPECT_EQ(state_file_writes(), 0);
        EXPECT_TRUE(lock_is_free());
        // Between them these two calls clear whatever kind was made: remove unlinks a FIFO or the
        // link itself, not the device it points to, and rmdir takes the empty folder. The call
        // that does not fit just fails. The next round's write_data_files needs the name free for
        // a regular file.
        QFile::remove(path);
        QDir(folder.path()).rmdir(c.file);
    }
}

// A file of length bytes without data blocks.
bool resize_sparse(const QString& path, qint64 length) {
    return QFile::resize(path, length);
}

TEST_F(HostileStartup, AQsoFileOfBillionsOfRecordsIsRefusedBeforeItIsRead) {
    write_data_files();
    // The length is 450 + 104,400,000,000 = 104,400,000,450 bytes. The LL suffix makes the
    // multiplication 64-bit, as the product does not fit in 32 bits. The factor 1'800'000'000
    // still fits in a signed 32-bit integer, so a count of that size would not wrap to something
    // small or negative.
    ASSERT_TRUE(resize_sparse(folder.file(u"HAMLOG.DBS"_s), 450 + 58LL * 1'800'000'000));
    EXPECT_EQ(run_to_end(), exit_fatal);
    EXPECT_EQ(last_box(), u"HAMLOG.DBSのﾃﾞｰﾀ数が最大処理個数[10000]を超えています。(012)"_s + crlf +
                              crlf + u"強制終了します。"_s);
    EXPECT_EQ(toolkit.label2_history().last(), u"step 0"_s);
    EXPECT_EQ(state_file_writes(), 1); // mode 0: the state is kept
    EXPECT_TRUE(lock_is_free());
}

// The shortage is simulated by throwing std::bad_alloc from the toolkit's yield hook, so the
// exception leaves through the code that yielded just as a failed allocation there would. Each
// case supplies a condition for the moment to throw and the message expected for it.
TEST_F(HostileStartup, MemoryThatRunsOutWhileLoadingIsANumberedMessageNotAnAbort) {
    // The allocation fails where the program yields: as the progress window of a reader opens,
    // or as the work table's build begins.
    struct Case {
        const char* what;
        std::function<bool(const AppData&, const FakeToolkit&)> now;
        std::function<QString(const AppData&)> message;
    };
    const auto reading = [this](const QString& file) {
        // The path is worked out and stored by value here, because the returned lambda is called
        // long after the file argument is gone.
        return [path = folder.file(file)](const AppData& d, const FakeToolkit& t) {
            // Label 1 begins with the path of the file being read, which tells one reader from the
            // next. The terminating stage is excluded so that yields made while the program ends
            // do not match.
            return d.app_stage != RunStage::terminating && t.progress_label(1).startsWith(path);
        };
    };
    const auto reader_message = [this](const QString& head, const QString& file,
                                       const QString& code) {
        // Copying with [=] is essential: head and code are references to temporaries that die once
        // the table below is built, while this lambda is called after the run.
        return [=, path = folder.file(file)](const AppData&) {
            return head + path + u"]"_s + crlf + u"を読込むためのメモリが不足しています。"_s + code;
        };
    };
    const Case cases[] = {
        {"reading HAMLOG.DBS", reading(u"HAMLOG.DBS"_s),
         reader_message(u"HAMLOG.DBSﾌｧｲﾙ ["_s, u"HAMLOG.DBS"_s, u"(014)"_s)},
        {"reading HAMLOG.DBR", reading(u"HAMLOG.DBR"_s),
         reader_message(u"HAMLOG.DBRﾌｧｲﾙ ["_s, u"HAMLOG.DBR"_s, u"(114)"_s)},
        {"reading HAMLOG.MAS", reading(u"HAMLOG.MAS"_s),
         reader_message(u"HAMLOG.MASﾌｧｲﾙ ["_s, u"HAMLOG.MAS"_s, u"(024)"_s)},
        {"building the work table",
         [](const AppData& d, const FakeToolkit&) {
             return d.app_stage == RunStage::master_loaded;
         },
         [](const AppData&) {
             return u"メモリが不足しているため、データの読込を続けられません。(008)"_s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh toolkit also drops the previous round's yield hook, which refers to that round's
        // local variables.
        toolkit = FakeToolkit(&data);
        data = AppData();
        QFile::remove(folder.file(u"RUSKEL.INI"_s));
        write_data_files();
        // The hook stays installed while the program shows its message and ends, and that may
        // yield too. The flag limits the failure to one throw, and checking it after the run
        // proves that the intended moment was reached.
        bool failed_once = false;
        toolkit.on_yield = [&] {
            if (!failed_once && c.now(data, toolkit)) {
                failed_once = true;
                throw std::bad_alloc();
            }
        };
        EXPECT_EQ(run_to_end(), exit_fatal);
        EXPECT_TRUE(failed_once);
        EXPECT_EQ(last_box(), c.message(data) + crlf + crlf + u"強制終了します。"_s);
        EXPECT_EQ(toolkit.label2_history().last(), u"step 0"_s);
        EXPECT_EQ(state_file_writes(), 1); // mode 0: the state is kept
        EXPECT_TRUE(lock_is_free());
    }
}

TEST_F(HostileStartup, ALockThatNoLiveInstanceHoldsDoesNotKeepTheUserOut) {
    struct Case {
        const char* what;
        QByteArray contents;
    };
    // The garbage row passes its length because a plain string constructor would stop at a zero
    // byte: the literal has 2 + 12 + 2 = 16 characters, and 17 takes in its terminating zero as
    // well.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("\xff\xfe not a lock \x01\x02", 17)},
        {"another host", QByteArray("12345\nruskel\nsome-other-host\n")},
        {"a process that is gone", QByteArray("999999999\nruskel\nlocalhost\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit = FakeToolkit(&data);
        data = AppData();
        write_data_files();
        // This object is never acquired; it only tells where the lock file belongs.
        InstanceLock shape(lock_folder.path());
        QFile lock_file(shape.file_name());
        ASSERT_TRUE(lock_file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock_file.write(c.contents);
        // Closing flushes the buffered bytes, so start-up finds the full contents on disk.
        lock_file.close();
        run_startup(data, toolkit, environment);
        EXPECT_TRUE(toolkit.window_loaded(callsign_window));
        ASSERT_EQ(toolkit.boxes().size(), 1u); // only the first-run notice
        EXPECT_EQ(toolkit.boxes()[0].buttons, BoxButtons::OkCancel);
        EXPECT_FALSE(lock_is_free()); // this run holds it now
        // Released by hand so that the next round's lock file again has no live holder behind it.
        data.instance_lock->release();
    }
}

// A hard link at the lock path to a file of the user's: the file is neither truncated nor
// written, and the program starts unguarded; a plain lock file left by an earlier run is used
// without being cut.
TEST_F(HostileStartup, ALockFileIsNeverTruncatedNorWrittenThroughAHardLink) {
    TempFolder elsewhere;
    elsewhere.write(u"precious.txt"_s, "the user's own text");
    InstanceLock shape(lock_folder.path());
    // A hard link needs both names on one file system, so both temporary folders must be on the
    // same one; otherwise link fails and the test stops here.
    ASSERT_EQ(::link(QFile::encodeName(elsewhere.file(u"precious.txt"_s)).constData(),
                     QFile::encodeName(shape.file_name()).constData()),
              0);
    InstanceLock linked(lock_folder.path());
    EXPECT_EQ(linked.try_acquire(), InstanceLock::Outcome::unavailable);
    // Checking the reason as well keeps a refusal for some unrelated cause from passing.
    EXPECT_TRUE(linked.failure_reason().contains(u"hard links"_s));
    QFile precious(elsewhere.file(u"precious.txt"_s));
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    // Both names lead to the same file, so a write or a cut made through the lock path would show
    // here.
    EXPECT_EQ(precious.readAll(), "the user's own text");
    precious.close();

    // This removes one of the two names only; the user's file lives on under the other. The path
    // must be free for a plain lock file to be created.
    ASSERT_TRUE(QFile::remove(shape.file_name()));
    InstanceLock first(lock_folder.path());
    ASSERT_EQ(first.try_acquire(), InstanceLock::Outcome::acquired);
    QFile lock_file(shape.file_name());
    ASSERT_TRUE(lock_file.open(QIODevice::ReadOnly));
    const QByteArray holder = lock_file.readAll();
    lock_file.close();
    EXPECT_TRUE(holder.startsWith(QByteArray::number(::getpid()) + '\n'));
    first.release();
    InstanceLock again(lock_folder.path());
    ASSERT_EQ(again.try_acquire(), InstanceLock::Outcome::acquired);
    ASSERT_TRUE(lock_file.open(QIODevice::ReadOnly));
    // One process takes the lock both times, so the process id on the first line is the same and
    // the contents can be compared byte for byte.
    EXPECT_EQ(lock_file.readAll(), holder); // used as it was, not cut
}

TEST_F(HostileStartup, ALockThatCannotBeCreatedStartsTheProgramUnguarded) {
    struct Case {
        const char* what;
        std::function<bool(const QString& lock_path)> prepare;
        QString lock_dir; // empty: the lock folder of the fixture
    };
    const Case cases[] = {
        {"a folder at the lock path",
         [](const QString& p) { return ::mkdir(QFile::encodeName(p).constData(), 0700) == 0; },
         QString()},
        {"a link at the lock path",
         [](const QString& p) {
             return ::symlink("/etc/passwd", QFile::encodeName(p).constData()) == 0;
         },
         QString()},
        {"a lock folder that does not exist", [](const QString&) { return true; },
         u"/nonexistent/ruskel"_s},
        {"a FIFO at the lock path",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit = FakeToolkit(&data);
        data = AppData();
        write_data_files();
        // Each round gets a new folder, so the obstacle made by the previous case is not in the
        // way.
        TempFolder own_lock_folder;
        environment.lock_dir = c.lock_dir.isEmpty() ? own_lock_folder.path() : c.lock_dir;
        // The lock path depends on lock_dir, so this object must be made after the environment is
        // set.
        InstanceLock shape(environment.lock_dir);
        ASSERT_TRUE(c.prepare(shape.file_name()));
        run_startup(data, toolkit, environment);
        EXPECT_TRUE(toolkit.window_loaded(callsign_window));
        ASSERT_EQ(toolkit.boxes().size(), 1u);
        EXPECT_FALSE(toolkit.boxes()[0].text.contains(u"すでに開かれています"_s));
        // A null lock is how an unguarded run shows itself; in a guarded one the pointer leads to
        // the held lock.
        EXPECT_EQ(data.instance_lock, nullptr);
    }
    // The link was not followed: its target is as it was.
    EXPECT_TRUE(QFileInfo(u"/etc/passwd"_s).size() > 0);
}

TEST(PrivateLockFolder, IsCreatedForThisUserOnlyAndAnythingElseIsRefused) {
    TempFolder base;
    const QString created = base.file(u"new"_s);
    ASSERT_TRUE(InstanceLock::ensure_private_dir(created));
    struct stat st {};
    // lstat does not follow links, so the mode and owner are those of the path itself.
    ASSERT_EQ(::lstat(QFile::encodeName(created).constData(), &st), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
    // folder with mode 040700 gives 0700, and an extra bit in any of these places fails the
    // comparison.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_TRUE(InstanceLock::ensure_private_dir(created)); // and accepted again

    struct Case {
        const char* what;
        std::function<bool(const QByteArray& path)> make;
    };
    const Case refused[] = {
        {"a folder others may write",
         [](const QByteArray& p) {
             // The umask filters the mode given to mkdir, so 0777 under umask 022 would become
             // 0755. chmod is not filtered and makes the folder writable for others in any case.
             return ::mkdir(p.constData(), 0700) == 0 && ::chmod(p.constData(), 0777) == 0;
         }},
        {"a link to a folder",
         [&](const QByteArray& p) {
             // The target is the folder accepted above, so the link is the only ground for
             // refusal.
             return ::symlink(QFile::encodeName(created).constData(), p.constData()) == 0;
         }},
        {"a file",
         [](const QByteArray& p) {
             return QFile(QFile::decodeName(p)).open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const QByteArray path = QFile::encodeName(base.file(QString::fromLatin1(c.what)));
        ASSERT_TRUE(c.make(path));
        EXPECT_FALSE(InstanceLock::ensure_private_dir(QFile::decodeName(path)));
    }
    // A folder of another user, where the system lets this test make one.
    const QByteArray foreign = QFile::encodeName(base.file(u"foreign"_s));
    ASSERT_EQ(::mkdir(foreign.constData(), 0700), 0);
    // Giving a folder away normally takes root rights. Without them this last check is passed over
    // and the results above still stand.
    if (::chown(foreign.constData(), 65534, 65534) == 0) {
        EXPECT_FALSE(InstanceLock::ensure_private_dir(QFile::decodeName(foreign)));
    }
}

// Sets environment variables for the life of the object.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value) {
        // The old value is saved before the change. was_set is kept apart because qgetenv gives an
        // empty array both for an unset variable and for an empty one. Only the name's pointer is
        // stored, so the name must outlive this object, as a literal does.
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        // Undoing in reverse matters when a name is set twice: from x, setting 1 and then 2 saves
        // x and 1, and going backwards restores 1 and then x. Going forwards would leave 1.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->was_set)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool was_set;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

TEST(PrivateLockFolder, WithoutAUsableRuntimeFolderTheLockGoesToAFolderOfThisUsersOwn) {
    // Every runtime folder the toolkit would offer belongs to another user: the one named by
    // XDG_RUNTIME_DIR and its own fallback in the temporary folder.
    TempFolder base;
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const QString user = QString::fromLocal8Bit(account->pw_name);
    const QString tmp = base.file(u"tmp"_s);
    ASSERT_TRUE(QDir().mkpath(tmp));
    for (const QString& foreign : {base.file(u"runtime"_s), tmp + u"/runtime-"_s + user}) {
        const QByteArray name = QFile::encodeName(foreign);
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        if (::chown(name.constData(), 65534, 65534) != 0)
            GTEST_SKIP() << "this test cannot give a folder to another user";
    }
    const QString uid = QString::number(::geteuid());
    struct Case {
        const char* what;
        QString cache_home;
        QString expected;
    };
    // Nothing can be created under /proc, so the second case has to fall through to the temporary
    // folder; for user id 1000 the result ends in ruskel-browser-1000.
    const Case cases[] = {
        {"the cache folder", base.file(u"cache"_s), base.file(u"cache/ruskel-browser"_s)},
        {"no usable cache folder: a private folder in the temporary folder", u"/proc/no-cache"_s,
         tmp + u"/ruskel-browser-"_s + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Its scope is one round, so the variables are restored before the next case sets its own.
        ScopedEnvironment environment;
        environment.set("XDG_RUNTIME_DIR", QFile::encodeName(base.file(u"runtime"_s)));
        environment.set("TMPDIR", QFile::encodeName(tmp));
        environment.set("XDG_CACHE_HOME", QFile::encodeName(c.cache_home));
        const QString dir = InstanceLock::default_lock_dir();
        EXPECT_EQ(dir.toStdString(), c.expected.toStdString());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
}

} // namespace
} // namespace ruskel::testing
