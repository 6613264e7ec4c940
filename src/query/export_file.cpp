// SPDX-License-Identifier: MIT
#include "query/export_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

bool has_data_file_name(const QFileInfo& file) {
    static const std::array names{u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s,
                                  u"HAMLOG.MST"_s};
    const QString name = file.fileName().toUpper();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The same file, also when reached through another spelling of its path or a link.
bool same_file(const QFileInfo& a, const QString& b) {
    const QFileInfo other(b);
    if (a.exists() && other.exists())
        return a.canonicalFilePath() == other.canonicalFilePath();
    return a.absoluteFilePath() == other.absoluteFilePath();
}

} // namespace

QString export_file_refusal(const QString& path, const QStringList& data_files,
                            bool replace_existing) {
    const QFileInfo file(path);
    const bool data_file =
        has_data_file_name(file) ||
        std::any_of(data_files.begin(), data_files.end(), [&file](const QString& data) {
            return !data.isEmpty() && same_file(file, data);
        });
    if (data_file)
        return path + u" is a HAMLOG data file: the program never writes it"_s;
    if (file.isDir())
        return path + u" is a folder"_s;
    if (file.exists() && !replace_existing)
        return path + u" exists: give --force to replace it"_s;
    return {};
}

QString save_export_file(const QString& path, const QStringList& data_files, bool replace_existing,
                         const std::function<bool(QIODevice&)>& write_body) {
    const QString refused = export_file_refusal(path, data_files, replace_existing);
    if (!refused.isEmpty())
        return refused;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path + u" cannot be written: "_s + file.errorString();
    if (!write_body(file) || file.error() != QFileDevice::NoError) {
        const QString why = file.errorString();
        file.cancelWriting();
        return path + u" could not be written whole and was left unchanged: "_s + why;
    }
    if (!file.commit())
        return path + u" could not be written whole and was left unchanged: "_s +
               file.errorString();
    return {};
}

} // namespace ruskel
