#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing one of the two main windows while the other is open: the window manager gives the
# focus to the other one, and that window places the focus as after any move between the
# program's windows (into its result list when it lists several lines), not where Qt last had
# it (the keyword box). First the callsign window is closed with 閉じる, then, opened again from
# the city-code window, the city-code window. 終 了 and Yes to (102) end the program.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '

e2e_setup
e2e_open_callsign_window
e2e_type 'JA1*'
e2e_key Return
e2e_wait_result_line ' JA1'

# 都市Code検索 (design left 1049, width 1335, in the button row); a search with several lines.
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_focused_window "$E2E_CITY"
city=$e2e_window
e2e_type '01*'
e2e_key Return
# Enter in the keyword box leaves the focus there; its text copies once the search is over.
e2e_wait_focused_text '01*' "in the city-code window's keyword box"
e2e_wait_no_window "$E2E_NOTICE" # the progress window of the search

# 閉じる of the callsign window (design left 2640, width 732).
e2e_activate "$e2e_callsign"
e2e_click_button_row "$e2e_callsign" 2640 732
e2e_wait_no_window "$E2E_CALLSIGN"
e2e_wait_focus "$city"
e2e_clear_clipboard
e2e_wait_result_line '01[0-9]'
e2e_log "after the callsign window closed, the city-code window's list has the focus"

# CALL検索 (design left 1320, width 1212) opens the callsign window again; the same search, then
# back into its keyword box (design place 4320, 240, 2775 x 330).
e2e_click_button_row "$city" 1320 1212
e2e_wait_callsign_window
e2e_click_twips "$e2e_callsign" 4320 240 2775 330
e2e_key Escape
e2e_type 'JA1*'
e2e_key Return
e2e_wait_result_line ' JA1'
e2e_click_twips "$e2e_callsign" 4320 240 2775 330
e2e_expect_focused_text 'JA1*' "in the callsign window's keyword box"

# 閉じる of the city-code window (design left 2760, width 852).
e2e_activate "$city"
e2e_click_button_row "$city" 2760 852
e2e_wait_no_window "$E2E_CITY"
e2e_wait_focus "$e2e_callsign"
e2e_clear_clipboard
e2e_wait_result_line ' JA1'
e2e_log "after the city-code window closed, the callsign window's list has the focus"

# 終 了 (design left 120, width 732) asks "終了しますか？(102)".
e2e_click_button_row "$e2e_callsign" 120 732
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
