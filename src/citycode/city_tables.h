// SPDX-License-Identifier: MIT
#pragma once
// The master list of city codes from HAMLOG.MAS or HAMLOG.MST and what the log says of each
// code: its status text, its row of the work table, and where each contact's code leads.

#include "citycode/work_table.h"
#include "hamlog/master_table.h"
#include "hamlog/one_based.h"

#include <QString>

namespace ruskel {

struct CityTables {
    MasterTable master;
    OneBased<QString> city_status_text;
    CityWorkTable city_work_table;
    // Where each contact's code leads in the master, found by the first work-table build.
    ContactTargets city_code_targets;
};

} // namespace ruskel
