// SPDX-License-Identifier: MIT
#pragma once
// ruskel-query export: the contacts the callsign search finds, as ADIF or CSV.

#include "app/app_data.h"
#include "app/file_writer.h"
#include "query/query_options.h"
#include "query/query_output.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace ruskel {

// Exports the contacts that calls would list for the keyword (every contact without one) to
// standard output or to options.output_path; returns the exit status.
int run_export(AppData& data, const QueryOptions& options, const QueryOutput& output);

// The callsign window's 書き出し: the contacts of the callsign hit list, in list order, written to
// path as format (adi, adx or csv) by the same writers and through the same file writer as the
// command; an existing file is replaced (the save dialog has asked). written(n) is told how many
// contacts are in the file so far as it fills. fail_at: tests only.
[[nodiscard]] FileWriteResult
export_listed_contacts(const AppData& data, const QString& path, const QString& format,
                       const std::function<void(int32_t written)>& written,
                       const std::function<int(WriteStep)>& fail_at = {});

// The export format a file name's suffix names (adi, adx or csv, in any letter case); empty for
// another suffix.
QString export_format_of_name(const QString& path);

} // namespace ruskel
