// SPDX-License-Identifier: MIT
#pragma once
// Window geometry as the layout table holds it: values in twips rounded into 16 bits, and the
// resize rules of the two resizable windows as plain arithmetic. The windows measure, call
// these, and apply what they return.

#include "settings/form_layout.h"

#include <cstdint>
#include <optional>

namespace ruskel {

// Rounded to the nearest integer, exact halves to the even neighbour; empty when the result does
// not fit.
std::optional<int16_t> round_to_int16(double value);
std::optional<int32_t> round_to_int32(double value);

// A place or size for the layout table: rounded as above, and held at the nearest 16-bit limit
// when it lies beyond (a window far out on a very large desktop).
int16_t layout_value(double twips);

// Outer geometry of a window in twips.
struct WindowGeometry {
    double top = 0;
    double left = 0;
    double height = 0;
    double width = 0;
};

// Stores a window's place and size into its row; the fonts stay.
void store_geometry(FormLayoutRow& row, const WindowGeometry& geometry);

// The caption and frame of a resizable window: its outer height less its client height.
inline constexpr int outer_height_allowance = 405;
// The gap below the result list, and below the button row.
inline constexpr int resize_gap = 60;

// A resizable window with a result list above a row of buttons.
struct ResizeRule {
    int min_client_height; // a smaller client area snaps back to the last accepted height
    int list_top;          // top of the result list in the client area
    int least_width;       // outer width that holds every control: the design width
};
inline constexpr ResizeRule form1_resize_rule{1600, 867, 7275};  // callsign window
inline constexpr ResizeRule form4_resize_rule{2000, 1080, 6120}; // city-code window

// A place read from RUSKEL.INI may give a resizable window a size of 0, or a negative one (a
// hand edit, another program): such a window has no client area, is never shown, and the program
// then runs out of sight. The row takes at least the least height of the rule (its least client
// area with caption and frame) and the least width.
void give_least_size(FormLayoutRow& row, const ResizeRule& rule);

// First step of the rule for a client area of client_height: whether it is accepted, and if so
// the list height and the top of the button row.
struct ListPlacement {
    bool accepted = false;
    int list_height = 0;
    int button_top = 0;
};
ListPlacement place_result_list(const ResizeRule& rule, int client_height, int button_height);

// Second step, once the list has taken its height (a list may round it to whole rows, a screen
// to whole pixels): list_bottom is the list's top plus the height it took. The button row goes
// 60 below it, and the window's outer height becomes 60 + 405 more than the buttons' bottom.
struct ButtonRowPlacement {
    int button_top = 0;
    int window_height = 0;
};
ButtonRowPlacement place_button_row(int list_bottom, int button_height);

} // namespace ruskel
