// SPDX-License-Identifier: MIT
#pragma once
// The contacts of the log and what is read with them: the capacities that size the tables,
// the contact table from HAMLOG.DBS, its remarks columns from HAMLOG.DBR and the modes seen.

#include "hamlog/capacities.h"
#include "hamlog/qso_table.h"

#include <cstdint>

namespace ruskel {

struct LogTables {
    Capacities capacities;
    QsoTable qso_table;
    QsoRemarks remarks;
    ModeList modes;

    // The contacts loaded. The DBS reader gives the table its rows only once every record is
    // read (and leaves it empty when the file fails), so the rows are the contacts at every
    // step of the load.
    int32_t contact_count() const { return qso_table.size(); }
};

} // namespace ruskel
