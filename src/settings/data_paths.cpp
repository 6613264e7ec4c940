// SPDX-License-Identifier: MIT
#include "settings/data_paths.h"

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

} // namespace ruskel
