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

// HAMLOG files copied from Windows often arrive as hamlog.dbs or Hamlog.DBS. When nothing is at
// path and its file name is one of HAMLOG.DBS, HAMLOG.DBR, HAMLOG.MAS and HAMLOG.MST in any
// letter case, the one entry of that folder whose name is the same in other letter case is taken
// instead. With no such entry, or with two or more (which one the user meant cannot be told),
// path is given back unchanged, and the file is reported missing under the name it was asked by.
[[nodiscard]] QString path_in_any_letter_case(const QString& path);

// The three data paths of paths, each through path_in_any_letter_case.
void find_data_files_in_any_letter_case(DataPaths& paths);

} // namespace ruskel
