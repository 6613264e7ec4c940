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
    // O_NOFOLLOW: a link put in the lock's place is refused rather than followed; the file is
    // never truncated, so a file of someone else's cannot be damaged through it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        m_failure_reason = m_file_name + u": "_s + error_text(errno);
        return Outcome::unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_failure_reason = m_file_name + u": not a regular file"_s;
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
    const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) == 0) {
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
