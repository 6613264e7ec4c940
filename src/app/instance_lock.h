// SPDX-License-Identifier: MIT
#pragma once
// Refuses a second running instance. The running program holds an exclusive lock on a lock
// file, taken from the system (flock) and not from what the file says: the system drops it
// when the process ends in any way, so a lock file left by a program that was killed, an empty
// or garbled one, or one written on another host never keeps the user out.

#include <QString>

namespace ruskel {

class InstanceLock {
public:
    enum class Outcome {
        acquired,      // this process now holds the lock
        held_by_other, // another running instance holds it
        unavailable,   // the lock file cannot be used (a folder at its path, no rights, ...)
    };

    // lock_dir: the folder of the lock file (a per-user folder in the program).
    explicit InstanceLock(const QString& lock_dir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, without waiting. Holding the lock already counts as acquired.
    [[nodiscard]] Outcome try_acquire();
    // True when this process now holds the lock.
    [[nodiscard]] bool acquire() { return try_acquire() == Outcome::acquired; }
    void release();
    bool held() const { return m_fd >= 0; }
    QString file_name() const { return m_file_name; }
    // Why the last try_acquire gave unavailable, for a line on standard error.
    QString failure_reason() const { return m_failure_reason; }

    // The program's lock folder: the user's runtime folder when it is usable, else a folder
    // of this user's own (mode 0700, owner checked) in the cache folder or the temporary
    // folder; empty when none of them is usable.
    static QString default_lock_dir();
    // Makes sure dir is a folder that only this user can write: creates it with mode 0700
    // when it is missing, and accepts it only when it is a real folder (not a link) owned by
    // this user that no one else may write.
    [[nodiscard]] static bool ensure_private_dir(const QString& dir);

private:
    QString m_file_name;
    QString m_failure_reason;
    int m_fd = -1;
};

} // namespace ruskel
