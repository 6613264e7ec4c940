// SPDX-License-Identifier: MIT
#pragma once
// The numbers of the five windows, used by every window table (flags, layout rows, the toolkit),
// and how many font groups each window has.

namespace ruskel {

inline constexpr int callsign_window = 1;  // Form1
inline constexpr int detail_window = 2;    // Form2
inline constexpr int condition_window = 3; // Form3
inline constexpr int city_window = 4;      // Form4
inline constexpr int progress_window = 5;  // Form5

inline constexpr int window_count = 5;
// Room for five font groups per window; the windows use the first font_groups_of(w).
inline constexpr int font_group_count = 5;

// G(w): 4, 2, 3, 4, 2 font groups for windows 1..5; 0 for any other number.
constexpr int font_groups_of(int window) {
    constexpr int groups[window_count] = {4, 2, 3, 4, 2};
    return window >= 1 && window <= window_count ? groups[window - 1] : 0;
}

} // namespace ruskel
