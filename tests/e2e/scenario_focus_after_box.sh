#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With several hits in the list, the user types in the keyword box again. Closing a message box
# ((132), No to (103)) and coming back from another program leave the focus in the keyword box:
# what the user types next lands there. The 終 了 button and Yes to (102) end the program.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
e2e_require xlogo
e2e_open_callsign_window

e2e_type 'JA1*'
e2e_key Return # three hits: the focus goes to the list
e2e_wait_result_line ' JA1'
# Back into the keyword box (design place 4320, 240, 2775 x 330); Escape empties it.
e2e_click_twips "$e2e_callsign" 4320 240 2775 330
e2e_key Escape
e2e_type 'JA1U'
e2e_expect_focused_text 'JA1U' "in the keyword box"

e2e_key Escape Return # an empty keyword: "検索文字列が設定されていません。(132)"
e2e_wait_focused_window "$E2E_BOX"
e2e_screenshot "$e2e_window" empty_keyword_box
e2e_key Return
e2e_wait_no_window "$E2E_BOX"
e2e_wait_focus "$e2e_callsign"
e2e_type 'JH2'
e2e_expect_focused_text 'JH2' "after the box (132)"

e2e_click_close_box "$e2e_callsign"
e2e_wait_focused_window "$E2E_BOX"
e2e_key Escape # いいえ
e2e_wait_no_window "$E2E_BOX"
e2e_expect_alive "after No to the quit question"
e2e_wait_focus "$e2e_callsign"
e2e_type 'JR3'
e2e_expect_focused_text 'JR3' "after No to (103)"

xlogo >/dev/null 2>&1 &
e2e_pids+=($!)
e2e_wait_window '^xlogo$'
e2e_activate "$e2e_window"
e2e_activate "$e2e_callsign"
e2e_type '7K1'
e2e_expect_focused_text '7K1' "after coming back from another program"

# 終 了 (design left 120, width 732, in the button row) asks "終了しますか？(102)".
e2e_click_button_row "$e2e_callsign" 120 732
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
