// SPDX-License-Identifier: MIT
#pragma once
// The three readers. They open their file read-only, never write it, never throw and never
// show a window themselves: they fill the tables they are given, or return the program's
// numbered message, which the caller hands to the termination routine (end_proc, fatal).

#include "hamlog/capacities.h"
#include "hamlog/load_feedback.h"
#include "hamlog/master_table.h"
#include "hamlog/qso_table.h"
#include "text/result.h"

#include <QString>

namespace ruskel {

// HAMLOG.DBS into table (one row per contact, given once every record is read; empty when the
// read fails) and modes.
Result<> read_dbs(const QString& dbs_path, int32_t qso_capacity, QsoTable& table, ModeList& modes,
                  LoadFeedback& feedback);

// HAMLOG.DBR: the remarks columns (already allocated 1..qso_capacity) for contacts 1..count.
Result<> read_dbr(const QString& dbr_path, const QsoTable& table, QsoRemarks& remarks,
                  LoadFeedback& feedback);

// HAMLOG.DBR read and checked entry by entry as read_dbr reads it, with the same progress and
// the same messages, but without keeping a text: for a caller that shows none of them.
Result<> check_dbr(const QString& dbr_path, const QsoTable& table, LoadFeedback& feedback);

// HAMLOG.MAS or HAMLOG.MST (chosen by the path's extension) into master, whose columns and
// kind lists are already allocated by capacities; city_status_text is allocated
// 1..master_entry_rows(records in the file, capacities).
Result<> read_mas(const QString& mas_path, const Capacities& capacities, MasterTable& master,
                  OneBased<QString>& city_status_text, LoadFeedback& feedback);

// The rows read_mas gives city_status_text for a master file of records records: one per entry
// the master can hold, however many of the records are skipped.
int32_t master_entry_rows(int32_t records, const Capacities& capacities);

// True when path names a regular file (or a link to one): the only kind of file the readers
// open. A folder, a device, a FIFO or a socket at a data path counts as no file at all.
bool is_data_file(const QString& path);

// True when the last four characters of path, upper-cased, are ".MST".
bool is_mst_path(const QString& path);

} // namespace ruskel
