#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the windows offer beyond their designed controls. In the city-code window, the result
# list's context menu narrows the code search 13* to the places not worked (the caption says so,
# and Ctrl+Shift+C puts on the clipboard exactly the lines ruskel-query codes '13*' --status
# not-worked prints), and Ctrl+T opens the totals window. In the callsign window, a search for
# JA1* written with 書き出し (Ctrl+S) as a CSV file holds the same bytes as ruskel-query export
# writes for that keyword. 終 了 and Yes end the program.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '
E2E_TOTALS='^集計 '
E2E_SAVE='^書き出し$'

e2e_setup
[ -n "${RUSKEL_QUERY:-}" ] && [ -x "$RUSKEL_QUERY" ] || e2e_fail "RUSKEL_QUERY does not name ruskel-query"
e2e_open_callsign_window

# 都市Code検索 (design left 1049, width 1335, in the button row), then the code search 13*.
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_focused_window "$E2E_CITY"
city=$e2e_window
e2e_type '13*'
e2e_key Return
# Here the search leaves the focus in the keyword box and the list answers no keys, so nothing
# the window does can be waited for: the pause lets the search's progress window come up before
# the wait for it to go.
sleep 1
e2e_wait_no_window "$E2E_NOTICE" # the progress window of the search

# A right click on the first line (the list's design place is 120, 1080) opens the menu; Down
# marks 表示, Right opens it at すべて, Down moves to 未交信のみ.
xdotool mousemove --window "$city" $(((120 + 900) / 15)) $((1080 / 15 + 9)) click 3
sleep 0.7
e2e_screenshot "$city" city_window_menu
e2e_key Down Right Down Return
# The caption names the filter, then the search runs again under it; the list copies a line
# again once it is over (while the search runs the window takes no keys).
city_caption_names_filter() {
    [[ "$(xdotool getwindowname "$city")" == *"《未交信のみ》" ]]
}
e2e_wait_until "the city-code window's caption did not come to name the filter 《未交信のみ》" \
    city_caption_names_filter
# Ctrl+Shift+C in the list copies its lines, the code after the status columns.
list_copies_codes() {
    e2e_key ctrl+shift+c
    sleep 0.2
    grep -Eq -- ' 13[0-9]{2} ' <<<"$(e2e_clipboard)"
}
e2e_clear_clipboard
e2e_wait_until "no lines of 13* places came back to the focused list" list_copies_codes
e2e_wait_no_window "$E2E_NOTICE"
e2e_wait_focus "$city"
title=$(xdotool getwindowname "$city")
[[ "$title" == *"《未交信のみ》" ]] || e2e_fail "the caption reads '$title'"
e2e_screenshot "$city" city_window_not_worked

# The list has the focus after the search: every line to the clipboard.
e2e_clear_clipboard
e2e_key ctrl+shift+c
clipboard_filled() {
    [ -n "$(e2e_clipboard)" ]
}
e2e_wait_until "Ctrl+Shift+C put nothing on the clipboard" clipboard_filled
expected=$(cd "$E2E_WORK/log" && "$RUSKEL_QUERY" codes '13*' --status not-worked | tail -n +3)
[ "$(echo "$expected" | wc -l)" -gt 3 ] || e2e_fail "ruskel-query lists too few places: $expected"
got=$(e2e_clipboard)
[ "$got" = "$expected" ] || e2e_fail "the clipboard holds
$got
and not the lines of ruskel-query
$expected"
e2e_log "the filtered list is the $(echo "$got" | wc -l) lines ruskel-query prints"

# Ctrl+T: the totals window.
e2e_key ctrl+t
e2e_wait_focused_window "$E2E_TOTALS"
totals=$e2e_window
e2e_screenshot "$totals" totals_window
e2e_click_close_box "$totals"
e2e_wait_no_window "$E2E_TOTALS"
e2e_expect_alive "after the totals window was closed"

# The callsign window: JA1* in its keyword box (design place 4320, 240, 2775 x 330), Enter.
e2e_activate "$e2e_callsign"
e2e_click_twips "$e2e_callsign" 4320 240 2775 330
e2e_key ctrl+a
e2e_type 'JA1*'
e2e_key Return
e2e_wait_result_line 'JA1'
e2e_wait_no_window "$E2E_NOTICE"

# Ctrl+S: the save dialog; a name ending in .csv is a CSV file. Then the box that says how many
# contacts were written, answered with OK.
e2e_key ctrl+s
e2e_wait_focused_window "$E2E_SAVE"
e2e_screenshot "$e2e_window" export_dialog
e2e_type "$E2E_WORK/listed.csv"
e2e_key Return
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return
e2e_wait_focus "$e2e_callsign"
[ -s "$E2E_WORK/listed.csv" ] || e2e_fail "no file $E2E_WORK/listed.csv was written"
(cd "$E2E_WORK/log" && "$RUSKEL_QUERY" export 'JA1*' --format csv -o "$E2E_WORK/query.csv") 2>/dev/null ||
    e2e_fail "ruskel-query export failed"
cmp -s "$E2E_WORK/listed.csv" "$E2E_WORK/query.csv" ||
    e2e_fail "the window's export differs from ruskel-query's: $(diff "$E2E_WORK/listed.csv" "$E2E_WORK/query.csv" | head -5)"
e2e_log "書き出し wrote the $(($(wc -l <"$E2E_WORK/listed.csv") - 1)) contacts ruskel-query exports"

# 終 了 of the callsign window (design left 120, width 900, in the button row), Yes.
e2e_activate "$city"
e2e_click_button_row "$city" 240 852
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
