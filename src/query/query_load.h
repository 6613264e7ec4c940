// SPDX-License-Identifier: MIT
#pragma once
// Loads the tables as the program does at start-up, but without a window, without progress
// output and without writing any file.

#include "app/app_data.h"
#include "query/query_output.h"
#include "text/result.h"

#include <QString>

namespace ruskel {

enum class WorkTable { build, leave_out };
// check_only: HAMLOG.DBR is read and checked entry by entry as at start-up, but none of its
// texts is kept (the remarks columns stay empty), for a command that prints none of them.
enum class RemarksTexts { keep, check_only };

// Fails with the program's numbered message of the fatal condition. Notices that the program
// shows without stopping go to standard error at once. The city-code work table is built last,
// as at start-up, unless work_table says to leave it out.
Result<> load_for_query(AppData& data, const QString& working_dir, const QString& config_path,
                        const QueryOutput& output, WorkTable work_table = WorkTable::build,
                        RemarksTexts remarks = RemarksTexts::keep);

// Rebuilds the city-code work table under data.search.conditions, without progress output.
void rebuild_work_table(AppData& data, const QueryOutput& output);

} // namespace ruskel
