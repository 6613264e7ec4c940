// SPDX-License-Identifier: MIT
#include "export/export_file.h"

namespace ruskel {
namespace {

FileWriteOptions export_options(const QStringList& data_files, bool replace_existing) {
    FileWriteOptions options;
    options.loaded_files = data_files;
    options.replace_existing = replace_existing;
    return options;
}

} // namespace

QString export_file_refusal(const QString& path, const QStringList& data_files,
                            bool replace_existing) {
    const FileWriteResult checked =
        check_write_target(path, export_options(data_files, replace_existing));
    return checked.ok() ? QString() : checked.message();
}

FileWriteResult write_export_file(const QString& path, const QStringList& data_files,
                                  bool replace_existing, const WriteBody& write_body,
                                  const std::function<int(WriteStep)>& fail_at) {
    FileWriteOptions options = export_options(data_files, replace_existing);
    options.fail_at = fail_at;
    return write_file(path, write_body, options);
}

QString save_export_file(const QString& path, const QStringList& data_files, bool replace_existing,
                         const std::function<bool(QIODevice&)>& write_body) {
    const FileWriteResult written =
        write_export_file(path, data_files, replace_existing, write_body);
    return written.ok() ? QString() : written.message();
}

} // namespace ruskel
