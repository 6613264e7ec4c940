#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# In the condition dialog the user types 20 into the year box and FT into the mode box: each box
# keeps what was typed (no completion to 2026 or FT8), Enter applies, and the callsign window
# then lists the contacts from 2020 on whose mode holds FT: the FT4 contact JJ1JEP of 2022 in the
# demo log, which the year completed to 2026 or the mode completed to FT8 would hide. 終 了 and Yes end the program.
source "$(dirname "$0")/e2e_lib.sh"
E2E_DIALOG='^CALL索条件設定'

e2e_setup
e2e_open_callsign_window
# 条件設定 (design left 5040, width 975, in the button row).
e2e_click_button_row "$e2e_callsign" 5040 975
e2e_wait_focused_window "$E2E_DIALOG"
dialog=$e2e_window

# 以降 (the date frame at 60, 2000; the option at 2100, 600 in it) enables the date boxes.
e2e_click_twips "$dialog" 2160 2600 660 240
# The year box (120, 220 in the date frame), its text replaced by typing.
e2e_click_twips "$dialog" 180 2220 900 330
e2e_key ctrl+a
e2e_type '20'
e2e_expect_focused_text '20' "in the year box"
# The mode box (90, 230 in the mode frame at 3780, 1520).
e2e_click_twips "$dialog" 3870 1750 1185 300
e2e_key ctrl+a
e2e_type 'FT'
e2e_expect_focused_text 'FT' "in the mode box"
e2e_screenshot "$dialog" typed_year_and_mode
e2e_key Return # 設 定
e2e_wait_no_window "$E2E_DIALOG"
e2e_wait_focus "$e2e_callsign"

e2e_key ctrl+a
e2e_type 'JJ1JEP'
e2e_key Return
# One hit leaves the focus in the keyword box, which copies its text once the search is over: a
# click on the first line of the list (at 120, 867) selects it.
e2e_wait_focused_text 'JJ1JEP' "in the keyword box after the search"
e2e_click_twips "$e2e_callsign" 120 867 6975 200
e2e_wait_result_line 'JJ1JEP +22-04-21'
# The caption shows the mode condition in force from the search on.
title=$(xdotool getwindowname "$e2e_callsign")
[[ $title == *'【FT】' ]] || e2e_fail "the callsign window's caption is '$title', not the mode FT"
e2e_screenshot "$e2e_callsign" listed_with_mode_ft

# 終 了 (design left 120, width 732, in the button row) asks "終了しますか？(102)".
e2e_click_button_row "$e2e_callsign" 120 732
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
