// SPDX-License-Identifier: MIT
#pragma once
// Refuses a second running instance: a lock file that the running program holds. A lock left
// behind by a program that was killed is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

namespace ruskel {

class InstanceLock {
public:
    // lock_dir: the folder of the lock file (the user's runtime folder in the program).
    explicit InstanceLock(const QString& lock_dir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another running process does.
    bool acquire();
    void release();
    bool held() const { return m_held; }
    QString file_name() const { return m_file_name; }

    // The lock folder of the program: the runtime location, else the temporary folder.
    static QString default_lock_dir();

private:
    QString m_file_name;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace ruskel
