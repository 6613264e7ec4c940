// SPDX-License-Identifier: MIT
#pragma once
// The conditions a query starts from, and the check that none of them lies outside the values
// the program gives it: a value RUSKEL.INI holds that means nothing (a search item 99, a band
// -5) would make every search find nothing without a word.

#include "conditions/search_conditions.h"
#include "query/query_options.h"
#include "text/result.h"

#include <QString>

namespace ruskel {

// Whether the command starts from the conditions saved in RUSKEL.INI: every listing does, as
// the window does; export only with --saved-conditions; load, modes and qso use none.
bool uses_saved_conditions(const QueryOptions& options);

// Whether every condition is in its range; the first one outside it fails with one line naming
// the state file's line and its value.
Result<> check_condition_ranges(const SearchConditions& conditions, const QString& ini_path);

} // namespace ruskel
