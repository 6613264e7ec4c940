// SPDX-License-Identifier: MIT
#include "settings/form_layout.h"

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

} // namespace

int16_t default_font_size(int window, int group) {
    if (window < 1 || window > window_count || group < 1 || group > font_group_count)
        return 0;
    return default_sizes[static_cast<size_t>(window - 1)][static_cast<size_t>(group - 1)];
}

void reset_form_layout(FormLayout& layout, const QString& font_name) {
    for (int w = 1; w <= window_count; ++w) {
        FormLayoutRow& row = layout.row(w);
        row = FormLayoutRow{};
        for (int g = 1; g <= font_group_count; ++g) {
            const int16_t size = default_font_size(w, g);
            if (size == 0)
                continue;
            row.group_font(g) = font_name;
            row.group_size(g) = size;
        }
    }
}

} // namespace ruskel
