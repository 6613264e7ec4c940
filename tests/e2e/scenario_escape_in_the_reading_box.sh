#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# In the city-code window the user types into the reading box and presses Escape: the box is
# empty afterwards (the keys arrive at the box itself, not at its line edit). 終 了 and Yes end
# the program.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '

e2e_setup
e2e_open_callsign_window
# 都市Code検索 (design left 1049, width 1335, in the button row).
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_focused_window "$E2E_CITY"
city=$e2e_window

# The reading box (4440, 240, 1452 x 312).
e2e_click_twips "$city" 4440 240 1452 312
e2e_key ctrl+a
e2e_type 'HA'
e2e_expect_focused_text 'HA' "in the reading box"
e2e_key Escape
e2e_clear_clipboard
e2e_expect_focused_text '' "in the reading box after Escape"
e2e_screenshot "$city" reading_box_after_escape

# 終 了 (design left 240, width 852, in the button row) asks "終了してもよいですか？(401)".
e2e_click_button_row "$city" 240 852
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
