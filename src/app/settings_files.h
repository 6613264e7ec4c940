// SPDX-License-Identifier: MIT
#pragma once
// The configuration file and the state file of a run: read at start-up into the run's tables,
// the state file written back at the end.

#include "app/app_data.h"
#include "app/file_writer.h"
#include "app/toolkit.h"
#include "settings/config_file.h"
#include "settings/state_file.h"

#include <QString>

namespace ruskel {

ConfigTargets config_targets(AppData& data);
StateFileTargets state_file_targets(AppData& data);

// RUSKEL.CFG at paths.cfg_path; fails with the fatal report of a bad entry.
Result<> read_configuration(AppData& data);

// RUSKEL.INI at paths.ini_path, or its defaults; from here on the state is worth keeping.
StateFileRead read_state(AppData& data);

// Writes the state file's bytes to ini_path through the file writer: never to a HAMLOG file,
// a loaded file, a device or through a link that leads nowhere; a failed write leaves the
// earlier file whole.
[[nodiscard]] FileWriteResult write_state_file(const QString& ini_path, const QByteArray& bytes,
                                               const FileWriteOptions& options = {});

// RUSKEL.INI written at the end of a run: the loaded windows store their places first, the
// others keep what their rows hold. Nothing is written when the run ends before the state file
// was read. A refused or failed write leaves the earlier file whole and is told in one line on
// standard error; the program ends as it would have.
void write_state(AppData& data, Toolkit& toolkit);

// Removes the temporary files of the state file that a killed run left behind.
void remove_stale_state_temporaries(const DataPaths& paths);

} // namespace ruskel
