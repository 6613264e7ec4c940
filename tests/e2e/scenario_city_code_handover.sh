#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The city-code window opened from the callsign window: a code search for 01*, a double-click on
# the first line and Enter on a later one hand their codes to the callsign window, which
# searches them as city codes. Then the condition dialog from the city-code window: a date condition set and
# applied (the work table is rebuilt), the dialog opened again and closed with its close box;
# the city-code window has the focus back each time. 終 了 and Yes to (401) end the program.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '
E2E_DIALOG='^都市Code検索条件設定'

e2e_setup
e2e_open_callsign_window

# 都市Code検索 (design left 1049, width 1335, in the button row).
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_focused_window "$E2E_CITY"
city=$e2e_window
e2e_type '01*'
e2e_key Return
# Enter leaves the focus in the keyword box; its text copies once the search is over.
e2e_wait_focused_text '01*' "in the city-code window's keyword box after the search"
e2e_wait_no_window "$E2E_NOTICE" # the progress window of the search
e2e_screenshot "$city" city_window_hits

# What the windows should show, from ruskel-query on the same folder: the lines of 01* (after
# the two header lines), and the first line whose code has two or more contacts.
[ -n "${RUSKEL_QUERY:-}" ] && [ -x "$RUSKEL_QUERY" ] || e2e_fail "RUSKEL_QUERY does not name ruskel-query"
mapfile -t codes < <(cd "$E2E_WORK/log" && "$RUSKEL_QUERY" codes '01*' | tail -n +3 | awk '{print $2}')
[ "${#codes[@]}" -gt 2 ] || e2e_fail "ruskel-query lists ${#codes[@]} codes for 01*"
contacts_of() {
    (cd "$E2E_WORK/log" && "$RUSKEL_QUERY" calls --item code "$1" | tail -n +2 | wc -l)
}
worked_row=
for row in "${!codes[@]}"; do
    if [ "$(contacts_of "${codes[$row]}")" -ge 2 ]; then
        worked_row=$row
        break
    fi
done
[ -n "$worked_row" ] || e2e_fail "no code of 01* has two contacts in the demo log"

# Reads the callsign window's keyword box (design place 4320, 240, 2775 x 330).
callsign_keyword() {
    e2e_click_twips "$e2e_callsign" 4320 240 2775 330
    e2e_focused_text
}

# A double-click on the first result line (the list's design place is 120, 1080, its first line
# at the top) hands that code over: the callsign window is activated and searches. With fewer
# than two contacts the focus then comes back here.
e2e_spy active -root _NET_ACTIVE_WINDOW
e2e_double_click "$city" $(((120 + 900) / 15)) $((1080 / 15 + 9))
if [ "$(contacts_of "${codes[0]}")" -ge 2 ]; then
    e2e_wait_focus "$e2e_callsign"
else
    e2e_wait_spy active "the focus did not go to the callsign window and back" \
        "$(e2e_active_is "$e2e_callsign")" "$(e2e_active_is "$city")"
    e2e_wait_focus "$city"
fi
e2e_wait_no_window "$E2E_NOTICE" # the progress window of the callsign search
e2e_activate "$e2e_callsign"
got=$(callsign_keyword)
[ "$got" = "${codes[0]}" ] || e2e_fail "the callsign window searched '$got', not '${codes[0]}'"

# Down to the line of a code with two contacts and Enter: the callsign window lists them and
# keeps the focus in its list.
e2e_activate "$city"
e2e_click "$city" $(((120 + 900) / 15)) $((1080 / 15 + 9)) # the first line, focused
for ((i = 0; i < worked_row; i++)); do
    e2e_key Down
done
e2e_key Return
e2e_wait_focus "$e2e_callsign"
e2e_wait_no_window "$E2E_NOTICE"
e2e_screenshot "$e2e_callsign" callsign_window_code
got=$(callsign_keyword)
[ "$got" = "${codes[$worked_row]}" ] ||
    e2e_fail "the callsign window searched '$got', not '${codes[$worked_row]}'"
e2e_log "the callsign window lists the contacts of $got"

# 条件設定 of the city-code window (design left 3840, width 972, in the button row).
e2e_activate "$city"
e2e_click_button_row "$city" 3840 972
e2e_wait_focused_window "$E2E_DIALOG"
dialog=$e2e_window
e2e_screenshot "$dialog" condition_dialog
# 以降 (the date frame at 60, 2000; the button at 2100, 600 in it, 660 x 240), then the year
# box (120, 220 in the frame, 900 x 330) typed over, then 設 定 (3840, 2520, 1245 x 330).
e2e_click_twips "$dialog" $((60 + 2100)) $((2000 + 600)) 660 240
e2e_click_twips "$dialog" $((60 + 120)) $((2000 + 220)) 600 330
e2e_key ctrl+a
e2e_type '2003'
e2e_click_twips "$dialog" 3840 2520 1245 330
e2e_wait_no_window "$E2E_DIALOG"
e2e_wait_no_window "$E2E_NOTICE" # the progress window of the rebuild
e2e_wait_focus "$city"
e2e_expect_alive "after the date condition was applied"
# Back in the city-code window the focus is in the keyword box, which still holds the pattern.
e2e_expect_focused_text '01*' "in the city-code window after the dialog"

e2e_click_button_row "$city" 3840 972
e2e_wait_focused_window "$E2E_DIALOG"
dialog=$e2e_window
e2e_click_close_box "$dialog"
e2e_wait_no_window "$E2E_DIALOG"
e2e_wait_focus "$city"
e2e_expect_alive "after the dialog's close box"

# 終 了 of the city-code window (design left 240, width 852, in the button row): "終了してもよいですか？(401)".
e2e_click_button_row "$city" 240 852
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
