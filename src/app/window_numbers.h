// SPDX-License-Identifier: MIT
#pragma once
// The numbers of the five windows, used by every window table (flags, layout rows, the toolkit).

namespace ruskel {

inline constexpr int callsign_window = 1;  // Form1
inline constexpr int detail_window = 2;    // Form2
inline constexpr int condition_window = 3; // Form3
inline constexpr int city_window = 4;      // Form4
inline constexpr int progress_window = 5;  // Form5

} // namespace ruskel
