// SPDX-License-Identifier: MIT
#include "app/init_data.h"

namespace ruskel {

namespace {

void reset_window_flags(AppData& data) {
    for (int w = 1; w <= window_count; ++w) {
        data.windows.form_loaded(w) = 0;
        data.windows.form_activating(w) = 0;
    }
}

void reset_other_values(AppData& data) {
    data.conditions.band_digit1 = band_digit1_default;
    data.conditions.band_digit2 = band_digit2_default;
    data.pref_index_default = 10; // 東京都
    data.log_visible = 0;
    data.modes.mode_count = 0;
    data.progress.progress_text1.clear();
    data.progress.progress_text3.clear();
    // check_files applies the default capacities to whatever the configuration leaves at 0.
    data.capacities = Capacities{};
    data.detail_label_offset = 0;
}

} // namespace

void init_data(AppData& data, const QString& working_dir) {
    data.paths = default_paths(working_dir);
    reset_window_flags(data);
    reset_other_values(data);
    fill_reference_tables(data.refs);
    data.font_list = built_in_fonts();
    data.marks = default_status_marks();
    reset_form_layout(data.form_layout, data.font_list[default_font_number]);
}

} // namespace ruskel
