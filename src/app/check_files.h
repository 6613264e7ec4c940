// SPDX-License-Identifier: MIT
#pragma once
// Settles the table capacities, allocates every table and checks that the three HAMLOG files
// exist. A capacity the program cannot hold and a missing file end the program.

#include "app/app_data.h"
#include "hamlog/capacities.h"
#include "text/result.h"

#include <QString>

namespace ruskel {

// Allocates every table that the settled capacities size (the table registry says which),
// every element empty; the tables sized by the number of records in a file are left to their
// readers. Returns false when the memory is not available; the tables allocated so far are
// released again.
[[nodiscard]] bool allocate_tables(AppData& data);

// Whether the three data files exist; the report of the first that does not (DBS, DBR,
// master in that order: 001, 002, 003).
Result<> missing_file_message(const DataPaths& paths);

// The whole check: jump_pending reset, capacities, tables, files (each data path
// first through find_data_files_in_any_letter_case, so the readers open the file found). Fails
// with the report of the first condition the program cannot go on with.
Result<> check_files_report(AppData& data);

} // namespace ruskel
