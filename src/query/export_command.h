// SPDX-License-Identifier: MIT
#pragma once
// ruskel-query export: the contacts the callsign search finds, as ADIF or CSV.

#include "app/app_data.h"
#include "query/query_options.h"
#include "query/query_output.h"

namespace ruskel {

// Exports the contacts that calls would list for the keyword (every contact without one) to
// standard output or to options.output_path; returns the exit status.
int run_export(AppData& data, const QueryOptions& options, const QueryOutput& output);

} // namespace ruskel
