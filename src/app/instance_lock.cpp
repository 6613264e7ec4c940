// SPDX-License-Identifier: MIT
#include "app/instance_lock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ruskel {

namespace {

QString error_text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A private folder under base, or empty when base is empty or the folder is not usable.
QString private_dir_under(const QString& base, const QString& name) {
    if (base.isEmpty() || !QDir().mkpath(base))
        return QString();
    const QString dir = QDir(base).filePath(name);
    return InstanceLock::ensure_private_dir(dir) ? dir : QString();
}

bool usable_lock_file(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

QString unusable_reason(const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return u"not a regular file"_s;
    return u"a file with other names (hard links); it is not written"_s;
}

} // namespace

InstanceLock::InstanceLock(const QString& lock_dir)
    : m_file_name(QDir(lock_dir).filePath(u"ruskel-browser.lock"_s)) {}

InstanceLock::~InstanceLock() {
    release();
}

InstanceLock::Outcome InstanceLock::try_acquire() {
    if (m_fd >= 0)
        return Outcome::acquired;
    m_failure_reason.clear();
    const QByteArray name = QFile::encodeName(m_file_name);
    // Only a plain file of one name is used: through a hard link the pid would be written into
    // a file of someone else's, and opening a device or a FIFO may do things of its own.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && !usable_lock_file(st)) {
        m_failure_reason = m_file_name + u": "_s + unusable_reason(st);
        return Outcome::unavailable;
    }
    // A fresh file takes the holder's number; an existing one is used as it is, never
    // truncated. O_NOFOLLOW: a link put in the lock's place is refused rather than followed.
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    const bool fresh = fd >= 0;
    if (!fresh && errno == EEXIST)
        fd = ::open(name.constData(), flags);
    if (fd < 0) {
        m_failure_reason = m_file_name + u": "_s + error_text(errno);
        return Outcome::unavailable;
    }
    if (::fstat(fd, &st) != 0 || !usable_lock_file(st)) {
        m_failure_reason = m_file_name + u": "_s + unusable_reason(st);
        ::close(fd);
        return Outcome::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::held_by_other;
        m_failure_reason = m_file_name + u": "_s + error_text(error);
        return Outcome::unavailable;
    }
    m_fd = fd;
    // For whoever looks at the file: the holder's process number and host. Nothing reads it
    // back; the lock itself is the system's.
    if (fresh) {
        const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n';
        [[maybe_unused]] const ssize_t written =
            ::pwrite(fd, holder.constData(), static_cast<size_t>(holder.size()), 0);
    }
    return Outcome::acquired;
}

void InstanceLock::release() {
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool InstanceLock::ensure_private_dir(const QString& dir) {
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString InstanceLock::default_lock_dir() {
    // Qt gives the runtime folder only when it is this user's own with mode 0700.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && ensure_private_dir(runtime))
        return runtime;
    const QString uid = QString::number(static_cast<qint64>(::geteuid()));
    QString dir =
        private_dir_under(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                          u"ruskel-browser"_s);
    if (dir.isEmpty())
        dir = private_dir_under(QDir::tempPath(), u"ruskel-browser-"_s + uid);
    return dir;
}

} // namespace ruskel
