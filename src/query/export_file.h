// SPDX-License-Identifier: MIT
#pragma once
// Writing an export to a file: whole or not at all, never over a HAMLOG data file, and over
// another existing file only when asked.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace ruskel {

// Why path may not be written, or empty when it may. data_files are the HAMLOG files the
// program read; a file of one of the HAMLOG data file names is refused wherever it lies. Any
// other existing file is refused unless replace_existing is set.
[[nodiscard]] QString export_file_refusal(const QString& path, const QStringList& data_files,
                                          bool replace_existing);

// Writes path through a temporary file beside it that takes the file's name only once
// write_body has returned true and every write has succeeded; on any failure the temporary
// file is removed and a file already at path stays as it was. Returns empty on success, else
// why it failed. The refusals of export_file_refusal are checked first.
[[nodiscard]] QString save_export_file(const QString& path, const QStringList& data_files,
                                       bool replace_existing,
                                       const std::function<bool(QIODevice&)>& write_body);

} // namespace ruskel
