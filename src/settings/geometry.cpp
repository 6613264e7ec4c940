// SPDX-License-Identifier: MIT
#include "settings/geometry.h"

#include <cmath>
#include <limits>

namespace ruskel {

namespace {

// std::nearbyint rounds in the current mode; the program never changes it from to-nearest,
// which takes exact halves to the even neighbour.
template <typename Int> std::optional<Int> round_to(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<int16_t> round_to_int16(double value) {
    return round_to<int16_t>(value);
}

std::optional<int32_t> round_to_int32(double value) {
    return round_to<int32_t>(value);
}

int16_t layout_value(double twips) {
    if (const std::optional<int16_t> v = round_to_int16(twips))
        return *v;
    return twips < 0 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
}

void store_geometry(FormLayoutRow& row, const WindowGeometry& geometry) {
    row.top = layout_value(geometry.top);
    row.left = layout_value(geometry.left);
    row.height = layout_value(geometry.height);
    row.width = layout_value(geometry.width);
}

ListPlacement place_result_list(const ResizeRule& rule, int client_height, int button_height) {
    if (client_height < rule.min_client_height)
        return ListPlacement{};
    const int list_height = client_height - rule.list_top - button_height - resize_gap - resize_gap;
    return ListPlacement{true, list_height, client_height - button_height - resize_gap};
}

ButtonRowPlacement place_button_row(int list_bottom, int button_height) {
    const int button_top = list_bottom + resize_gap;
    return ButtonRowPlacement{button_top,
                              button_height + button_top + resize_gap + outer_height_allowance};
}

void give_least_size(FormLayoutRow& row, const ResizeRule& rule) {
    const int least_height = rule.min_client_height + outer_height_allowance;
    if (row.height < least_height)
        row.height = static_cast<int16_t>(least_height);
    if (row.width < rule.least_width)
        row.width = static_cast<int16_t>(rule.least_width);
}

} // namespace ruskel
