// SPDX-License-Identifier: MIT
#include "app/first_start.h"

#include "settings/config_file.h"
#include "settings/data_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ruskel {
namespace {

// The file of that name in folder, in any letter case; empty when there is none.
QString file_in(const QString& folder, const QString& name) {
    const QString path = path_in_any_letter_case(QDir(folder).filePath(name));
    return QFileInfo(path).isFile() ? path : QString();
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool sets_a_data_path(const QString& line) {
    const int16_t key = split_cfg_line(line).key;
    return key >= 1 && key <= 3;
}

QStringList config_lines(const QByteArray& bytes) {
    static const QRegularExpression line_break(u"\r\n|\n|\r"_s);
    QStringList lines = config_text_of(bytes).split(line_break);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

DataFolderFiles data_files_in(const QString& folder) {
    DataFolderFiles files;
    files.dbs_path = file_in(folder, u"HAMLOG.DBS"_s);
    files.dbr_path = file_in(folder, u"HAMLOG.DBR"_s);
    files.mas_path = file_in(folder, u"HAMLOG.MAS"_s);
    if (files.mas_path.isEmpty())
        files.mas_path = file_in(folder, u"HAMLOG.MST"_s);
    return files;
}

bool needs_data_folder(const QString& folder, const QString& cfg_path) {
    const DataFolderFiles files = data_files_in(folder);
    if (!files.dbs_path.isEmpty() || !files.dbr_path.isEmpty() || !files.mas_path.isEmpty())
        return false;
    for (const QString& line : config_lines(file_bytes(cfg_path)))
        if (sets_a_data_path(line))
            return false;
    return true;
}

QByteArray config_with_data_paths(const QByteArray& old_config, const DataFolderFiles& files) {
    QStringList lines;
    for (const QString& line : config_lines(old_config))
        if (!sets_a_data_path(line))
            lines.append(line);
    lines.append(u"#01:"_s + files.dbs_path);
    lines.append(u"#02:"_s + files.dbr_path);
    lines.append(u"#03:"_s + files.mas_path);
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

FileWriteResult write_data_paths(const QString& cfg_path, const DataFolderFiles& files) {
    return write_file(cfg_path, config_with_data_paths(file_bytes(cfg_path), files));
}

} // namespace ruskel
