// SPDX-License-Identifier: MIT
#pragma once
// The rebuild of the city-code work table over the run's tables: at start-up after the master
// file, and from the search-condition dialog when the date condition changed.
//
// What the condition dialog calls: set_code_data(data, feedback) with a ProgressFeedback of
// app/progress.h, so the progress window shows the count while it runs.

#include "app/app_data.h"
#include "hamlog/load_feedback.h"

namespace ruskel {

// Rebuilds data.cities.city_work_table and data.cities.city_status_text from the whole QsoTable
// under data.search.conditions, then sets app_stage to RunStage::work_table_built.
void set_code_data(AppData& data, LoadFeedback& feedback);

} // namespace ruskel
