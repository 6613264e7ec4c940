// SPDX-License-Identifier: MIT
#pragma once
// The one way the program writes a file (the state file, an export). The target is the file a
// path finally leads to, links followed; it must be a regular file, or a new name in an
// existing folder. A HAMLOG data file name (in any folder, any letter case) and the files the
// program has loaded are never written. The new contents go into a temporary file beside the
// target that is synced and then renamed over it, so a failure at any step (a full disk, a
// crash, a kill) leaves the earlier file byte for byte and no temporary file behind.

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruskel {

// The steps of a write, in order; a failure can be made to happen at each one in tests.
enum class WriteStep { open_temporary, write, flush, sync, rename };

enum class WriteOutcome {
    written,
    hamlog_file,       // the target has a HAMLOG data file name
    loaded_file,       // the target is a file the program has loaded
    link_to_nothing,   // a link at the path leads to no file (or round in a circle)
    not_regular,       // a folder, a device, a FIFO, a socket
    exists,            // an existing file, and replacing it was not allowed
    system_failure,    // a step failed; system_error says why
    contents_rejected, // the body gave up without a failure of the system
};

struct FileWriteResult {
    WriteOutcome outcome = WriteOutcome::written;
    QString path;         // the path as given
    QString target;       // the file it leads to, links followed (path when it is new)
    int system_error = 0; // errno of the failed step
    WriteStep failed_step = WriteStep::open_temporary;

    bool ok() const { return outcome == WriteOutcome::written; }
    explicit operator bool() const { return ok(); }
    // Why the file was not written, for standard error of a command-line tool: path, cause
    // (the system's own text for a failed step) and that the earlier file is unchanged.
    QString message() const;
    // The same in Japanese, for a message box.
    QString message_ja() const;
};

// The system's cause of a failed step in Japanese; the common ones in plain words, the others
// in the system's text, never an empty or "unknown" one.
QString system_error_text_ja(int error);
// The same in the system's English.
QString system_error_text(int error);

struct FileWriteOptions {
    QStringList loaded_files;     // never written, however the path names them
    bool replace_existing = true; // false: an existing target is refused
    // Tests: an errno to make the given step fail with, or 0 to let it run.
    std::function<int(WriteStep)> fail_at;
};

// The body writes the new contents to the device and returns false when it gives up; a failed
// write to the device is noticed by the writer whatever the body returns.
using WriteBody = std::function<bool(QIODevice&)>;

[[nodiscard]] FileWriteResult write_file(const QString& path, const WriteBody& body,
                                         const FileWriteOptions& options = {});
[[nodiscard]] FileWriteResult write_file(const QString& path, const QByteArray& bytes,
                                         const FileWriteOptions& options = {});

// Only the checks before the write: the result write_file would give without writing.
[[nodiscard]] FileWriteResult check_write_target(const QString& path,
                                                 const FileWriteOptions& options = {});

// Whether name is one of the names the writer gives its temporary files for target_name.
bool is_temporary_of(const QString& name, const QString& target_name);

// Removes the temporary files of the target at path (as links lead) that a writer left behind
// when it was killed: those of a process no longer running, last changed before cutoff.
// Returns how many were removed.
int remove_stale_temporaries(const QString& path, const QDateTime& cutoff);

// When the running process started; temporaries older than this are not its own.
QDateTime process_start_time();

} // namespace ruskel
