// SPDX-License-Identifier: MIT
#pragma once
// One run of ruskel-query: parse, load the files of working_dir, print, return the exit status.

#include "app/app_data.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace ruskel {

namespace query_exit {
inline constexpr int found = 0;
inline constexpr int nothing_found = 1;
inline constexpr int load_failed = 2;
inline constexpr int write_failed = 3; // the export file is refused or cannot be written
inline constexpr int usage = 64;
} // namespace query_exit

// data receives the tables (empty before the call); the caller decides when they are freed.
int run_query(const QStringList& arguments, const QString& working_dir, FILE* out, FILE* err,
              AppData& data);

} // namespace ruskel
