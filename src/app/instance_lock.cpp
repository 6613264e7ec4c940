// SPDX-License-Identifier: MIT
#include "app/instance_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ruskel {

InstanceLock::InstanceLock(const QString& lock_dir)
    : m_file_name(QDir(lock_dir).filePath(u"ruskel-browser.lock"_s)),
      m_lock(std::make_unique<QLockFile>(m_file_name)) {
    // A lock is stale only when the process that wrote it is gone. The default age limit would
    // let a second start take the lock from a program that has simply run for a while.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() {
    release();
}

bool InstanceLock::acquire() {
    if (m_held)
        return true;
    QDir().mkpath(QFileInfo(m_file_name).absolutePath());
    m_held = m_lock->tryLock(0);
    return m_held;
}

void InstanceLock::release() {
    if (!m_held)
        return;
    m_lock->unlock();
    m_held = false;
}

QString InstanceLock::default_lock_dir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

} // namespace ruskel
