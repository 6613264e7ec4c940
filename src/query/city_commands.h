// SPDX-License-Identifier: MIT
#pragma once
// The city-code subcommands of ruskel-query: codes, pref and area print what the city-code
// window lists (band header in two lines, then one line per hit or the no-match line), with
// --status only the places of that status in band column 1; work prints one code's row of the
// work table; totals the award totals per class and band; confirmations the first confirming
// contact of every confirmed place.

#include "app/app_data.h"
#include "query/query_options.h"
#include "query/query_output.h"

#include <QString>

namespace ruskel {

bool is_city_command(const QString& command);

// Runs options.command (codes, pref, area, work, totals or confirmations); returns the exit
// status.
int run_city_command(AppData& data, const QueryOptions& options, const QueryOutput& output);

} // namespace ruskel
