// SPDX-License-Identifier: MIT
#include "export/export_file.h"

namespace ruskel {
namespace {

// Gives the check and the write the same options, built from the loaded files and the replace
// flag, so that both judge a path by the same rules. The file writer does the work; its report
// goes back either as it is or as a Result that keeps only the message.
FileWriteOptions export_options(const QStringList& data_files, bool replace_existing) {
    FileWriteOptions options;
    options.loaded_files = data_files;
    options.replace_existing = replace_existing;
    return options;
}

// The writer's report as the export's result: its message for standard error.
Result<> result_of(const FileWriteResult& written) {
    if (written.ok())
        return {};
    // Each failure gets the number 0, so only the message tells one cause from another.
    return Failure{0, written.message()};
}

} // namespace

Result<> check_export_target(const QString& path, const QStringList& data_files,
                             bool replace_existing) {
    const FileWriteResult checked =
        check_write_target(path, export_options(data_files, replace_existing));
    return result_of(checked);
}

FileWriteResult write_export_file(const QString& path, const QStringList& data_files,
                                  bool replace_existing, const WriteBody& write_body,
                                  const std::function<int(WriteStep)>& fail_at) {
    FileWriteOptions options = export_options(data_files, replace_existing);
    // Set for the write alone; save_export_file leaves it at its empty default.
    options.fail_at = fail_at;
    return write_file(path, write_body, options);
}

Result<> save_export_file(const QString& path, const QStringList& data_files, bool replace_existing,
                          const std::function<bool(QIODevice&)>& write_body) {
    return result_of(write_export_file(path, data_files, replace_existing, write_body));
}

} // namespace ruskel
