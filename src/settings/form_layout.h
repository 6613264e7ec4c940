// SPDX-License-Identifier: MIT
#pragma once
// Position, size and fonts of the five windows: 1 callsign search, 2 QSO detail, 3 search
// conditions, 4 city-code search, 5 progress. Places and sizes in 1/1440 inch (twips), outer
// edges of the window. Positions and sizes come from the state file (or its defaults), fonts
// from the built-in defaults and the configuration file.

#include "settings/window_numbers.h"

#include <QString>
#include <array>
#include <cstdint>

namespace ruskel {

struct FormLayoutRow {
    int16_t top = 0;
    int16_t left = 0;
    int16_t height = 0;
    int16_t width = 0;
    std::array<QString, font_group_count> font_name; // groups 1..5
    std::array<int16_t, font_group_count> font_size{};

    QString& group_font(int g) { return font_name[static_cast<size_t>(g - 1)]; }
    const QString& group_font(int g) const { return font_name[static_cast<size_t>(g - 1)]; }
    int16_t& group_size(int g) { return font_size[static_cast<size_t>(g - 1)]; }
    int16_t group_size(int g) const { return font_size[static_cast<size_t>(g - 1)]; }
};

struct FormLayout {
    std::array<FormLayoutRow, window_count> rows;
    FormLayoutRow& row(int w) { return rows[static_cast<size_t>(w - 1)]; }
    const FormLayoutRow& row(int w) const { return rows[static_cast<size_t>(w - 1)]; }
};

// Built-in size in points of font group g of window w; 0 for a group without a default font.
int16_t default_font_size(int window, int group);

// Every row to zero places and sizes, and every group that has a default to font_name at its
// default size (the other groups keep an empty name and size 0).
void reset_form_layout(FormLayout& layout, const QString& font_name);

} // namespace ruskel
