// SPDX-License-Identifier: MIT
#include "app/work_table_step.h"

#include "citycode/work_table.h"

namespace ruskel {

void set_code_data(AppData& data, LoadFeedback& feedback) {
    set_code_data(data.qso_table, data.qso_count, data.master, data.conditions,
                  data.city_work_table, data.city_status_text, data.city_code_targets, feedback);
    data.app_stage = stage::work_table_built;
}

} // namespace ruskel
