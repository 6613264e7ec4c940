#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The condition dialog opened from the callsign window while the city-code window is open: the
# two main windows stay closed to the user. Their close boxes, which the window manager still
# offers, close nothing and bring the dialog back to the front; the dialog minimised (it has no
# minimise button, and it is not in the task bar) comes back; a click on the callsign window's
# title bar brings the dialog forward again. Cancel gives both windows back. 終 了 and Yes end it.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '
E2E_DIALOG='^CALL索条件設定'

e2e_setup
e2e_open_callsign_window
# 都市Code検索 (design left 1049, width 1335, in the button row).
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_focused_window "$E2E_CITY"
city=$e2e_window
e2e_activate "$e2e_callsign"
# 条件設定 (design left 5040, width 975, in the button row).
e2e_click_button_row "$e2e_callsign" 5040 975
e2e_wait_focused_window "$E2E_DIALOG"
dialog=$e2e_window

dialog_shown() {
    xprop -id "$dialog" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
}
expect_dialog_in_front() {
    e2e_wait_until "$1: the dialog did not come back" dialog_shown
    e2e_wait_focus "$dialog"
    e2e_expect_alive "$1"
    [ -n "$(e2e_find_window "$E2E_CALLSIGN")" ] || e2e_fail "$1: the callsign window is gone"
    [ -n "$(e2e_find_window "$E2E_CITY")" ] || e2e_fail "$1: the city-code window is gone"
    e2e_no_window "$E2E_BOX" || e2e_fail "$1: a message box came up"
}

# Pressing a close box takes the focus from the dialog (the window manager offers it to that
# window); the program hands it back to the dialog.
e2e_spy active -root _NET_ACTIVE_WINDOW
e2e_click_close_box "$e2e_callsign"
e2e_wait_until "the focus did not leave the dialog and come back (callsign window)" \
    e2e_spy_changed active 2 "$(e2e_active_is "$dialog")"
expect_dialog_in_front "after the callsign window's close box"
e2e_spy active -root _NET_ACTIVE_WINDOW
e2e_click_close_box "$city"
e2e_wait_until "the focus did not leave the dialog and come back (city-code window)" \
    e2e_spy_changed active 2 "$(e2e_active_is "$dialog")"
expect_dialog_in_front "after the city-code window's close box"

e2e_spy dialog_state -id "$dialog" WM_STATE
xdotool windowminimize "$dialog"
# Minimised and back: two changes of the state, the last one to Normal.
e2e_wait_until "the dialog was not minimised and back" \
    e2e_spy_changed dialog_state 2 Normal 'window state:'
expect_dialog_in_front "after the dialog was minimised"
e2e_screenshot "$dialog" dialog_back_after_minimising

# A click on the callsign window's title bar.
e2e_client_geometry "$e2e_callsign"
# The window manager keeps the focus in the dialog here; the checks look once it has handled the
# click.
xdotool mousemove $((g_X + g_WIDTH / 2)) $((g_Y - 5)) click 1
e2e_window_manager_sync "$dialog"
expect_dialog_in_front "after a click on the callsign window's title bar"

# Cancel (design place 3840, 2160, 1245 x 330).
e2e_click_twips "$dialog" 3840 2160 1245 330
e2e_wait_no_window "$E2E_DIALOG"
e2e_activate "$e2e_callsign"
e2e_type 'JA1*'
e2e_expect_focused_text 'JA1*' "in the callsign window after Cancel"

# 終 了 (design left 120, width 732, in the button row) and Yes.
e2e_click_button_row "$e2e_callsign" 120 732
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
