// SPDX-License-Identifier: MIT
#include "app/init_data.h"

#include <array>

namespace ruskel {

namespace {

// Rows are windows 1..5, columns font groups 1..5.
constexpr std::array<std::array<int16_t, font_group_count>, window_count> default_sizes{{
    {8, 11, 11, 8, 0}, // Form1, callsign search
    {8, 11, 0, 0, 0},  // Form2, QSO detail
    {8, 8, 11, 0, 0},  // Form3, search conditions
    {8, 11, 11, 8, 0}, // Form4, city-code search
    {11, 11, 0, 0, 0}, // Form5, progress
}};

// The font every window starts with, "ＭＳ ゴシック".
constexpr int16_t default_font_index = 4;

void reset_windows(AppData& data) {
    for (int w = 1; w <= window_count; ++w) {
        data.windows.form_loaded(w) = 0;
        data.windows.form_activating(w) = 0;
        data.form_layout.row(w) = FormLayoutRow{};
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

void set_default_fonts(AppData& data) {
    const QString& font = data.refs.font_list[default_font_index];
    for (int w = 1; w <= window_count; ++w) {
        FormLayoutRow& row = data.form_layout.row(w);
        for (int g = 1; g <= font_group_count; ++g) {
            const int16_t size = default_font_size(w, g);
            if (size == 0)
                continue;
            row.group_font(g) = font;
            row.group_size(g) = size;
        }
    }
}

} // namespace

int16_t default_font_size(int window, int group) {
    if (window < 1 || window > window_count || group < 1 || group > font_group_count)
        return 0;
    return default_sizes[static_cast<size_t>(window - 1)][static_cast<size_t>(group - 1)];
}

void init_data(AppData& data, const QString& working_dir) {
    data.paths = default_paths(working_dir);
    reset_windows(data);
    reset_other_values(data);
    fill_reference_tables(data.refs);
    set_default_fonts(data);
}

} // namespace ruskel
