// SPDX-License-Identifier: MIT
#pragma once
// Writing an export to a file through the program's file writer: whole or not at all, never
// over a HAMLOG data file, a loaded file, a device or through a link that leads nowhere, and
// over another existing file only when asked.

#include "app/file_writer.h"
#include "text/result.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruskel {

// Whether path may be written, and why not when it may not. data_files are the HAMLOG files the
// program read; a file of one of the HAMLOG data file names is refused wherever it lies. Any
// other existing file is refused unless replace_existing is set.
Result<> check_export_target(const QString& path, const QStringList& data_files,
                             bool replace_existing);

// Writes path through the file writer; the result says why it failed when it did.
[[nodiscard]] FileWriteResult write_export_file(const QString& path, const QStringList& data_files,
                                                bool replace_existing, const WriteBody& write_body,
                                                const std::function<int(WriteStep)>& fail_at = {});

// The same, with why it failed as the result's message.
Result<> save_export_file(const QString& path, const QStringList& data_files, bool replace_existing,
                          const std::function<bool(QIODevice&)>& write_body);

} // namespace ruskel
