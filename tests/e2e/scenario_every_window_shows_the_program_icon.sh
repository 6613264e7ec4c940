#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every window of the program (the first-run notice, the callsign, detail and city-code windows,
# the conditions dialog and the quit question) hands the window manager the program's icon
# (_NET_WM_ICON, drawn, not blank) and the window class the desktop entry names
# (StartupWMClass), so that a desktop shows the icon in the title bar and groups the windows
# under the program's entry.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '
E2E_DIALOG='^都市Code検索条件設定'

[ -n "${RUSKEL_DESKTOP_ENTRY:-}" ] && [ -f "$RUSKEL_DESKTOP_ENTRY" ] ||
    e2e_fail "RUSKEL_DESKTOP_ENTRY does not name the desktop entry"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$RUSKEL_DESKTOP_ENTRY")
[ -n "$wm_class" ] || e2e_fail "the desktop entry names no StartupWMClass"

# The first image of _NET_WM_ICON (width, height, then one ARGB number a pixel) must be at least
# 16 pixels square and drawn on more than half of its pixels.
expect_program_icon() {
    local id=$1 what=$2 values
    values=$(xprop -id "$id" -notype 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p')
    [ -n "$values" ] || e2e_fail "the $what window ($id) has no _NET_WM_ICON"
    local width height drawn
    read -r width height drawn < <(tr -d ' ' <<<"$values" | tr ',' '\n' | awk '
        NR == 1 { w = $1 } NR == 2 { h = $1 }
        NR > 2 && NR <= 2 + w * h && $1 != 0 { n++ }
        END { print w, h, n + 0 }')
    [ "$width" -ge 16 ] && [ "$height" -ge 16 ] ||
        e2e_fail "the $what window's icon is ${width}x$height"
    [ "$drawn" -gt $((width * height / 2)) ] ||
        e2e_fail "the $what window's icon is blank ($drawn of $((width * height)) pixels drawn)"
    local class
    class=$(xprop -id "$id" -notype WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS = //p')
    [ "$class" = "\"$wm_class\", \"$wm_class\"" ] ||
        e2e_fail "the $what window's WM_CLASS is $class, the desktop entry names $wm_class"
    e2e_log "the $what window shows the program's icon (${width}x$height) and class $wm_class"
}

e2e_setup
e2e_start_program
e2e_wait_window "$E2E_NOTICE"
expect_program_icon "$e2e_window" "first-run notice"
e2e_activate "$e2e_window"
e2e_key Return
e2e_wait_callsign_window
expect_program_icon "$e2e_callsign" callsign
e2e_screenshot "$e2e_callsign" callsign_window_with_icon

e2e_type 'JA1*'
e2e_key Return
e2e_wait_result_line ' JA1'
# The LOG button (design left 3600, width 1215, in the button row) opens the detail window.
e2e_click_button_row "$e2e_callsign" 3600 1215
e2e_wait_window "$E2E_DETAIL"
expect_program_icon "$e2e_window" detail
e2e_screenshot "$e2e_window" detail_window_with_icon

e2e_activate "$e2e_callsign"
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_focused_window "$E2E_CITY"
city=$e2e_window
expect_program_icon "$city" city-code
e2e_click_button_row "$city" 3840 972
e2e_wait_focused_window "$E2E_DIALOG"
expect_program_icon "$e2e_window" "conditions dialog"
e2e_screenshot "$e2e_window" condition_dialog_with_icon
# OK (design left 3840, top 2520) closes the dialog.
e2e_click_twips "$e2e_window" 3840 2520 1245 330
e2e_wait_no_window "$E2E_DIALOG"
e2e_wait_no_window "$E2E_NOTICE" # the progress window of the rebuild

# With the city-code window closed, the callsign window's close box asks whether to quit.
e2e_click_close_box "$city"
e2e_wait_no_window "$E2E_CITY"
e2e_activate "$e2e_callsign"
e2e_click_close_box "$e2e_callsign"
e2e_wait_focused_window "$E2E_BOX"
expect_program_icon "$e2e_window" "quit question"
e2e_key Return # はい
e2e_expect_exit 0
