#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first run shows the first-run notice; the user moves the callsign window and makes it
# taller, then quits with the close box and Yes. RUSKEL.INI is written. The second run starts
# without the notice, with the callsign window where and as tall as it was left.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
ini="$E2E_WORK/log/RUSKEL.INI"

e2e_open_callsign_window # answers the notice: the first run shows it
[ ! -e "$ini" ] || e2e_fail "RUSKEL.INI exists before the first run ended"
xdotool windowmove "$e2e_callsign" 300 160
xdotool windowsize "$e2e_callsign" 477 330
callsign_window_at() {
    e2e_client_geometry "$e2e_callsign"
    [ "$g_X $g_Y $g_WIDTH $g_HEIGHT" = "$1" ]
}
# The width and the height come in one change of size.
callsign_window_wide() {
    e2e_client_geometry "$e2e_callsign"
    [ "$g_WIDTH" = "$1" ]
}
e2e_wait_until "the callsign window did not become 477 pixels wide" callsign_window_wide 477
first="$g_X $g_Y $g_WIDTH $g_HEIGHT"
e2e_log "callsign window left at $first"
e2e_screenshot "$e2e_callsign" callsign_window_moved
e2e_click_close_box "$e2e_callsign"
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい to 終了しますか？(103)
e2e_expect_exit 0
[ -s "$ini" ] || e2e_fail "the first run did not write RUSKEL.INI"
head -n 1 "$ini" | grep -q $'^Ruskel Browser / RUSKEL.EXE Ver.*\r$' ||
    e2e_fail "line 1 of RUSKEL.INI is not the program's title"
[ "$(sed -n 7p "$ini")" = $' 1\r' ] || e2e_fail "line 7 of RUSKEL.INI is not \" 1\""

# Without the notice the callsign window comes up by itself; with it, nothing would load.
e2e_start_program
e2e_wait_callsign_window
e2e_wait_until "the second run does not show the callsign window at $first" \
    callsign_window_at "$first"
second="$g_X $g_Y $g_WIDTH $g_HEIGHT"
e2e_log "the second run shows the callsign window at $second"
e2e_screenshot "$e2e_callsign" callsign_window_second_run
e2e_click_close_box "$e2e_callsign"
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return
e2e_expect_exit 0
