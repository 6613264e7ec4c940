// SPDX-License-Identifier: MIT
#pragma once
// The first start from the desktop menu. The launcher starts the program in the user's own
// folder; when that folder holds no HAMLOG file and its RUSKEL.CFG names none, the program could
// only say that HAMLOG.DBS is missing. A small window asks for the HAMLOG folder first, and its
// paths go into that RUSKEL.CFG.

#include "app/file_writer.h"

#include <QByteArray>
#include <QString>

namespace ruskel {

// The three data files of a folder, each in whatever letter case the folder has it; empty for a
// file the folder does not hold. The master is HAMLOG.MAS, or HAMLOG.MST when only that is there.
struct DataFolderFiles {
    QString dbs_path;
    QString dbr_path;
    QString mas_path;
    bool complete() const {
        return !dbs_path.isEmpty() && !dbr_path.isEmpty() && !mas_path.isEmpty();
    }
};
DataFolderFiles data_files_in(const QString& folder);

// True when folder holds none of the HAMLOG files (in any letter case) and the configuration at
// cfg_path (absent, or any text) sets none of the three data paths.
[[nodiscard]] bool needs_data_folder(const QString& folder, const QString& cfg_path);

// The configuration text with the three data paths of files: every line that sets a data path is
// left out and the three lines follow the others, which stay as they were. CR LF line ends; UTF-8
// (read back as such when anything is beyond ASCII).
QByteArray config_with_data_paths(const QByteArray& old_config, const DataFolderFiles& files);

// Writes config_with_data_paths over the file at cfg_path (or a new one), through the file
// writer: a failed write keeps the earlier file.
[[nodiscard]] FileWriteResult write_data_paths(const QString& cfg_path,
                                               const DataFolderFiles& files);

} // namespace ruskel
