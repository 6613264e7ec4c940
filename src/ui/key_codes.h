// SPDX-License-Identifier: MIT
#pragma once
// The virtual key codes (key-down) and character codes (key-press) the windows' text boxes and
// lists react to, as their event handlers receive them.

namespace ruskel {

inline constexpr int vk_page_up = 33;
inline constexpr int vk_page_down = 34;
inline constexpr int char_enter = 13;
inline constexpr int char_escape = 27;

} // namespace ruskel
