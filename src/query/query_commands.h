// SPDX-License-Identifier: MIT
#pragma once
// The subcommands of ruskel-query over loaded tables.

#include "app/app_data.h"
#include "query/query_options.h"
#include "query/query_output.h"

namespace ruskel {

// Replaces the members that the command line sets.
void apply_condition_overrides(SearchConditions& conditions, const QueryOptions& options);

// The callsign search with the keyword as typed, as the callsign window runs it: fills
// data.search.call_hits; the hit-list capacity message goes to standard error. False, with no hits,
// when the keyword is longer than the field it is matched against.
[[nodiscard]] bool run_contact_search(AppData& data, const QString& raw_keyword,
                                      const QueryOutput& output);

// Whether the command prints anything that comes from the city-code work table: the city-code
// commands (codes, pref, area, work) do; load, modes, calls, qso and export never read it.
bool command_reads_work_table(const QString& command);

// Whether the command prints anything of the QTH and remarks texts of HAMLOG.DBR: qso (the
// detail texts) and export do; the listings, the counts and the city-code commands never read
// them. A command that comes to print them must be named here: its columns are empty otherwise.
bool command_reads_remarks(const QString& command);

// Runs options.command; returns the exit status.
int run_query_command(AppData& data, const QueryOptions& options, const QueryOutput& output);

} // namespace ruskel
