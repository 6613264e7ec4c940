// SPDX-License-Identifier: MIT
#include "app/init_data.h"

namespace ruskel {

namespace {

void reset_other_values(AppData& data) {
    data.search.conditions.band_digit1 = band_digit1_default;
    data.search.conditions.band_digit2 = band_digit2_default;
    data.windows.log_visible = 0;
    data.log.modes.mode_count = 0;
    data.windows.progress.progress_text1.clear();
    data.windows.progress.progress_text3.clear();
    // check_files applies the default capacities to whatever the configuration leaves at 0.
    data.log.capacities = Capacities{};
    data.settings.detail_label_offset = 0;
}

} // namespace

void init_data(AppData& data, const QString& working_dir) {
    data.settings.paths = default_paths(working_dir);
    reset_other_values(data);
    fill_reference_tables(data.settings.refs);
    data.settings.font_list = built_in_fonts();
    data.settings.marks = default_status_marks();
    reset_form_layout(data.settings.form_layout, data.settings.font_list[default_font_number]);
}

} // namespace ruskel
