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
    int32_t qso_count = 0;
    QsoRemarks remarks;
    ModeList modes;
};

} // namespace ruskel
