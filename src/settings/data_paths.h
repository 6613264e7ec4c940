// SPDX-License-Identifier: MIT
#pragma once
// Where the program finds its files: the three HAMLOG files (the configuration may move them),
// the state file and the configuration file.

#include <QString>

namespace ruskel {

struct DataPaths {
    QString dbs_path;
    QString dbr_path;
    QString mas_path;
    QString ini_path;
    QString cfg_path;
};

// The default data and settings paths in working_dir (a separator is added only when missing).
DataPaths default_paths(const QString& working_dir);

} // namespace ruskel
