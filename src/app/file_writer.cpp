// SPDX-License-Identifier: MIT
#include "app/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

bool has_hamlog_name(const QString& path) {
    static const std::array names{u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s,
                                  u"HAMLOG.MST"_s};
    const QString name = QFileInfo(path).fileName().toUpper();
    return std::find(names.begin(), names.end(), name) != names.end();
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The file a path finally leads to, or empty when a link leads nowhere.
QString resolved(const QString& path) {
    char buffer[PATH_MAX];
    if (::realpath(native(path).constData(), buffer) == nullptr)
        return {};
    return QFile::decodeName(buffer);
}

bool same_file(const struct stat& a, const QString& other) {
    struct stat b {};
    return ::stat(native(other).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool is_loaded_file(const QString& target, const struct stat* existing,
                    const QStringList& loaded_files) {
    return std::any_of(loaded_files.begin(), loaded_files.end(), [&](const QString& loaded) {
        if (loaded.isEmpty())
            return false;
        if (existing && same_file(*existing, loaded))
            return true;
        return QFileInfo(loaded).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
    });
}

QString temporary_prefix(const QString& target_name) {
    return target_name + u".ruskel-"_s;
}

// A device over the temporary file's descriptor: gathers small writes, and keeps the errno of
// the first write that fails; nothing is written after it.
class TemporaryFileDevice : public QIODevice {
public:
    TemporaryFileDevice(int fd, const std::function<int(WriteStep)>& fail_at)
        : m_fd(fd), m_fail_at(fail_at) {
        m_pending.reserve(buffer_size);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Writes what is gathered; false once any write has failed.
    bool flush_pending(WriteStep step) {
        if (m_error == 0 && !m_pending.empty())
            write_out(m_pending.data(), m_pending.size(), step);
        m_pending.clear();
        return m_error == 0;
    }
    int error() const { return m_error; }
    WriteStep failed_step() const { return m_failed_step; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (m_error != 0)
            return -1;
        const auto n = static_cast<size_t>(size);
        if (m_pending.size() + n > buffer_size && !flush_pending(WriteStep::write))
            return -1;
        if (n >= buffer_size) {
            write_out(data, n, WriteStep::write);
        } else {
            m_pending.insert(m_pending.end(), data, data + n);
        }
        return m_error == 0 ? size : -1;
    }

private:
    static constexpr size_t buffer_size = 1 << 16;

    void write_out(const char* data, size_t size, WriteStep step) {
        if (const int injected = m_fail_at ? m_fail_at(step) : 0) {
            fail(injected, step);
            return;
        }
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fail(n < 0 ? errno : ENOSPC, step); // a write that takes nothing: no room
                return;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    void fail(int error, WriteStep step) {
        m_error = error;
        m_failed_step = step;
        setErrorString(system_error_text(error));
    }

    int m_fd;
    const std::function<int(WriteStep)>& m_fail_at;
    std::vector<char> m_pending;
    int m_error = 0;
    WriteStep m_failed_step = WriteStep::write;
};

// The temporary file beside the target; removed unless it was renamed into place.
class Temporary {
public:
    explicit Temporary(const QString& target) {
        const QFileInfo info(target);
        m_folder = info.absolutePath();
        QByteArray name = native(QDir(m_folder).filePath(
            temporary_prefix(info.fileName()) + QString::number(::getpid()) + u"-XXXXXX"_s));
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0)
            m_name = name;
        else
            m_error = errno;
    }
    ~Temporary() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return m_fd; }
    int open_error() const { return m_error; }
    // The earlier file's permissions, or those a new file gets under the umask.
    void take_mode(const struct stat* existing) {
        mode_t mode = 0;
        if (existing) {
            mode = existing->st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        [[maybe_unused]] const int changed = ::fchmod(m_fd, mode);
    }
    // 0 or the errno of the failure.
    int sync_and_close() {
        const int synced = ::fsync(m_fd) == 0 ? 0 : errno;
        const int closed = ::close(m_fd) == 0 ? 0 : errno;
        m_fd = -1;
        return synced != 0 ? synced : closed;
    }
    int rename_to(const QString& target) {
        if (::rename(m_name.constData(), native(target).constData()) != 0)
            return errno;
        m_name.clear();
        // The new name itself is made to last too; a folder that cannot be synced is no
        // failure of the file.
        const int dir = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return 0;
    }

private:
    QString m_folder;
    QByteArray m_name;
    int m_fd = -1;
    int m_error = 0;
};

FileWriteResult refused(const QString& path, const QString& target, WriteOutcome outcome) {
    FileWriteResult result;
    result.outcome = outcome;
    result.path = path;
    result.target = target;
    return result;
}

FileWriteResult failed(FileWriteResult result, int error, WriteStep step) {
    result.outcome = WriteOutcome::system_failure;
    result.system_error = error;
    result.failed_step = step;
    return result;
}

int injected(const FileWriteOptions& options, WriteStep step) {
    return options.fail_at ? options.fail_at(step) : 0;
}

struct ErrorText {
    int error;
    QStringView japanese;
};

// The causes a user meets when a file cannot be written.
constexpr std::array japanese_errors{
    ErrorText{ENOSPC, u"ディスクの空きがありません"},
    ErrorText{EDQUOT, u"ディスクの使用量の上限に達しました"},
    ErrorText{EACCES, u"書き込む権限がありません"},
    ErrorText{EPERM, u"この操作は許可されていません"},
    ErrorText{EROFS, u"読み取り専用のファイルシステムです"},
    ErrorText{EIO, u"入出力エラーが起きました"},
    ErrorText{ENOENT, u"フォルダが見つかりません"},
    ErrorText{ENOTDIR, u"パスの途中がフォルダではありません"},
    ErrorText{EISDIR, u"フォルダです"},
    ErrorText{ENAMETOOLONG, u"ファイル名が長すぎます"},
    ErrorText{ELOOP, u"リンクが多すぎます"},
    ErrorText{EFBIG, u"ファイルが大きすぎます"},
    ErrorText{EMFILE, u"開いているファイルが多すぎます"},
    ErrorText{ENFILE, u"開いているファイルが多すぎます"},
    ErrorText{EXDEV, u"別のファイルシステムには移せません"},
    ErrorText{EBUSY, u"ファイルが使用中です"},
};

struct OutcomeText {
    WriteOutcome outcome;
    QStringView english;  // after the path and a blank
    QStringView japanese; // right after the path
};

// A failed step adds the system's cause between the two parts of its texts.
constexpr std::array outcome_texts{
    OutcomeText{WriteOutcome::written, u"written", u"に書き込みました"},
    OutcomeText{WriteOutcome::hamlog_file, u"is a HAMLOG data file: the program never writes it",
                u"は HAMLOG のデータファイルです。書き込みません"},
    OutcomeText{WriteOutcome::loaded_file, u"is a file the program has read: it is never written",
                u"は読み込んだファイルです。書き込みません"},
    OutcomeText{WriteOutcome::link_to_nothing,
                u"is a link that leads to no file: it is not followed",
                u"はどのファイルも指していないリンクです。書き込みません"},
    OutcomeText{WriteOutcome::not_regular,
                u"is not a regular file (a folder, a device or a pipe): it is never written",
                u"は通常のファイルではありません（フォルダ・デバイスなど）。書き込みません"},
    OutcomeText{WriteOutcome::exists, u"exists: give --force to replace it", u"はすでにあります"},
    OutcomeText{WriteOutcome::system_failure,
                u"could not be written (%1); the earlier file, if any, is unchanged",
                u"に書き込めませんでした（%1）。元のファイルはそのままです"},
    OutcomeText{WriteOutcome::contents_rejected,
                u"could not be written whole; the earlier file, if any, is unchanged",
                u"に書き込めませんでした。元のファイルはそのままです"},
};

const OutcomeText& text_of(WriteOutcome outcome) {
    return *std::find_if(outcome_texts.begin(), outcome_texts.end(),
                         [outcome](const OutcomeText& t) { return t.outcome == outcome; });
}

// Seconds since the epoch at which the system started, from /proc/stat.
qint64 boot_time() {
    QFile stat(u"/proc/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = stat.readLine(); !line.isEmpty(); line = stat.readLine())
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

bool process_running(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString system_error_text(int error) {
    if (error == 0)
        return u"the device took no more data"_s;
    return QString::fromLocal8Bit(std::strerror(error));
}

QString system_error_text_ja(int error) {
    for (const ErrorText& e : japanese_errors)
        if (e.error == error)
            return e.japanese.toString();
    if (error == 0)
        return u"書き込みが途中で止まりました"_s;
    return system_error_text(error) + u" (errno "_s + QString::number(error) + u')';
}

QString FileWriteResult::message() const {
    QString text = text_of(outcome).english.toString();
    if (outcome == WriteOutcome::system_failure)
        text = text.arg(system_error_text(system_error));
    return path + u' ' + text;
}

QString FileWriteResult::message_ja() const {
    QString text = text_of(outcome).japanese.toString();
    if (outcome == WriteOutcome::system_failure)
        text = text.arg(system_error_text_ja(system_error));
    return path + text;
}

FileWriteResult check_write_target(const QString& path, const FileWriteOptions& options) {
    struct stat at_path {};
    if (path.isEmpty())
        return refused(path, path, WriteOutcome::not_regular);
    if (::lstat(native(path).constData(), &at_path) != 0) {
        // Nothing at the path: a new file in the folder named, which must exist.
        if (has_hamlog_name(path))
            return refused(path, path, WriteOutcome::hamlog_file);
        if (is_loaded_file(path, nullptr, options.loaded_files))
            return refused(path, path, WriteOutcome::loaded_file);
        return refused(path, path, WriteOutcome::written);
    }
    const QString target = resolved(path);
    struct stat st {};
    if (target.isEmpty() || ::stat(native(target).constData(), &st) != 0)
        return refused(path, path, WriteOutcome::link_to_nothing);
    if (has_hamlog_name(path) || has_hamlog_name(target))
        return refused(path, target, WriteOutcome::hamlog_file);
    if (!S_ISREG(st.st_mode))
        return refused(path, target, WriteOutcome::not_regular);
    if (is_loaded_file(target, &st, options.loaded_files))
        return refused(path, target, WriteOutcome::loaded_file);
    if (!options.replace_existing)
        return refused(path, target, WriteOutcome::exists);
    return refused(path, target, WriteOutcome::written);
}

FileWriteResult write_file(const QString& path, const WriteBody& body,
                           const FileWriteOptions& options) {
    FileWriteResult result = check_write_target(path, options);
    if (!result.ok())
        return result;
    struct stat existing {};
    const bool replaces = ::stat(native(result.target).constData(), &existing) == 0;
    remove_stale_temporaries(result.target, process_start_time());

    Temporary temporary(result.target);
    if (const int error = injected(options, WriteStep::open_temporary))
        return failed(result, error, WriteStep::open_temporary);
    if (temporary.fd() < 0)
        return failed(result, temporary.open_error(), WriteStep::open_temporary);
    temporary.take_mode(replaces ? &existing : nullptr);

    TemporaryFileDevice device(temporary.fd(), options.fail_at);
    const bool complete = body(device);
    if (!device.flush_pending(WriteStep::flush))
        return failed(result, device.error(), device.failed_step());
    if (!complete) {
        result.outcome = WriteOutcome::contents_rejected;
        return result;
    }
    int error = injected(options, WriteStep::sync);
    if (error == 0)
        error = temporary.sync_and_close();
    if (error != 0)
        return failed(result, error, WriteStep::sync);
    error = injected(options, WriteStep::rename);
    if (error == 0)
        error = temporary.rename_to(result.target);
    if (error != 0)
        return failed(result, error, WriteStep::rename);
    return result;
}

FileWriteResult write_file(const QString& path, const QByteArray& bytes,
                           const FileWriteOptions& options) {
    return write_file(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, options);
}

bool is_temporary_of(const QString& name, const QString& target_name) {
    const QString prefix = temporary_prefix(target_name);
    if (!name.startsWith(prefix))
        return false;
    static const QRegularExpression rest(u"^[0-9]+-[A-Za-z0-9]{6}$"_s);
    return rest.match(QStringView(name).mid(prefix.size())).hasMatch();
}

int remove_stale_temporaries(const QString& path, const QDateTime& cutoff) {
    const QString target = QFileInfo::exists(path) ? resolved(path) : path;
    const QFileInfo info(target.isEmpty() ? path : target);
    const QString name = info.fileName();
    const QDir folder(info.absolutePath());
    int removed = 0;
    const QStringList candidates = folder.entryList({temporary_prefix(name) + u'*'},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (!is_temporary_of(candidate, name))
            continue;
        const QString file = folder.filePath(candidate);
        const QFileInfo temporary(file);
        if (temporary.isSymLink() || temporary.lastModified() >= cutoff)
            continue;
        const qint64 pid =
            candidate.mid(temporary_prefix(name).size()).section(u'-', 0, 0).toLongLong();
        if (pid == ::getpid() || process_running(pid))
            continue;
        if (QFile::remove(file))
            ++removed;
    }
    return removed;
}

QDateTime process_start_time() {
    static const QDateTime start = [] {
        // Field 22 of /proc/self/stat: the start in clock ticks after boot.
        QFile stat(u"/proc/self/stat"_s);
        const qint64 boot = boot_time();
        if (boot >= 0 && stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const qsizetype after_name = line.lastIndexOf(')');
            const QList<QByteArray> fields = line.mid(after_name + 2).split(' ');
            // Fields from the state (field 3) on; the start time is field 22.
            if (fields.size() > 19) {
                const qint64 ticks = fields[19].toLongLong();
                const long per_second = ::sysconf(_SC_CLK_TCK);
                if (per_second > 0)
                    return QDateTime::fromMSecsSinceEpoch(boot * 1000 + ticks * 1000 / per_second);
            }
        }
        return QDateTime::currentDateTime();
    }();
    return start;
}

} // namespace ruskel
