// SPDX-License-Identifier: MIT
#include "app/work_table_step.h"

#include "citycode/work_table.h"

namespace ruskel {

void set_code_data(AppData& data, LoadFeedback& feedback) {
    set_code_data(data.log.qso_table, data.log.contact_count(), data.cities.master,
                  data.search.conditions, data.cities.city_work_table, data.cities.city_status_text,
                  data.cities.city_code_targets, feedback);
    data.app_stage = RunStage::work_table_built;
}

} // namespace ruskel
