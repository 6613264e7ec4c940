#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The detail window closed with its close box 20 times in a row, each time opened again with the
# LOG button; the program stays alive throughout. Then the callsign window's close box and Yes
# to "終了しますか？(103)" end it with exit status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
e2e_open_callsign_window
e2e_screenshot "$e2e_callsign" callsign_window_start

e2e_type 'JA1*'
e2e_key Return
e2e_wait_result_line ' JA1'
for round in $(seq 1 20); do
    # The LOG button (design left 3600, width 1215, in the button row) switches the LOG display on.
    e2e_click_button_row "$e2e_callsign" 3600 1215
    e2e_wait_window "$E2E_DETAIL"
    detail=$e2e_window
    if [ "$round" = 1 ]; then
        e2e_screenshot "$detail" detail_window
        e2e_screenshot "$e2e_callsign" callsign_window_hits
    fi
    e2e_click_close_box "$detail"
    e2e_wait_no_window "$E2E_DETAIL"
    e2e_expect_alive "after closing the detail window $round times"
done
e2e_log "the detail window was closed 20 times with its close box"

e2e_click_close_box "$e2e_callsign"
e2e_wait_focused_window "$E2E_BOX"
e2e_screenshot "$e2e_window" quit_question
e2e_key Return # はい
e2e_expect_exit 0
