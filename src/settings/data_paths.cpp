// SPDX-License-Identifier: MIT
#include "settings/data_paths.h"

#include "text/keyword.h"

#include <QDir>
#include <QFileInfo>
#include <array>

using namespace Qt::StringLiterals;

namespace ruskel {

DataPaths default_paths(const QString& working_dir) {
    // An empty directory leaves the names relative to the current directory.
    QString dir = working_dir;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir.append(u'/');
    DataPaths paths;
    paths.dbs_path = dir + u"HAMLOG.DBS"_s;
    paths.dbr_path = dir + u"HAMLOG.DBR"_s;
    paths.mas_path = dir + u"HAMLOG.MAS"_s;
    paths.ini_path = dir + u"RUSKEL.INI"_s;
    paths.cfg_path = dir + u"RUSKEL.CFG"_s;
    return paths;
}

namespace {

bool is_hamlog_file_name(QStringView name) {
    static const std::array<QString, 4> names{u"HAMLOG.DBS"_s, u"HAMLOG.DBR"_s, u"HAMLOG.MAS"_s,
                                              u"HAMLOG.MST"_s};
    for (const QString& hamlog_name : names)
        if (equals_ascii_ignoring_case(name, hamlog_name))
            return true;
    return false;
}

// An entry at the path itself, of any kind; a dangling link counts too, so that the path is
// reported as it was given.
bool something_at(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString path_in_any_letter_case(const QString& path) {
    if (path.isEmpty() || something_at(path))
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!is_hamlog_file_name(name))
        return path;
    const QDir folder = info.dir();
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    int count = 0;
    for (const QString& entry : entries) {
        if (equals_ascii_ignoring_case(entry, name)) {
            found = entry;
            ++count;
        }
    }
    if (count != 1)
        return path;
    // The folder part is kept as it was written; only the file name changes.
    return path.left(path.size() - name.size()) + found;
}

void find_data_files_in_any_letter_case(DataPaths& paths) {
    paths.dbs_path = path_in_any_letter_case(paths.dbs_path);
    paths.dbr_path = path_in_any_letter_case(paths.dbr_path);
    paths.mas_path = path_in_any_letter_case(paths.mas_path);
}

} // namespace ruskel
