#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The two resizable windows under the window manager, used with the mouse as a user does: the
# callsign window's right border dragged (its width stays, the window stays in place), its bottom
# border dragged down (the button row follows and its 検 索 button works there) and far up (the
# window stops at its least height with the buttons still shown), its title bar double-clicked
# (it has no maximise button and does not stay maximised). The city-code window maximised the
# same way and closed while maximised opens again at its normal place and size. 終 了 and Yes to
# (102) end the program.
source "$(dirname "$0")/e2e_lib.sh"
E2E_CITY='^都市Code検索 '

e2e_setup
e2e_open_callsign_window
e2e_client_geometry "$e2e_callsign"
x0=$g_X y0=$g_Y width0=$g_WIDTH height0=$g_HEIGHT
read -r frame_left frame_right frame_top frame_bottom <<<"$(e2e_frame_extents "$e2e_callsign")"
e2e_log "callsign window at $x0,$y0, $width0 x $height0"

expect_place() {
    local where=$1
    e2e_client_geometry "$e2e_callsign"
    [ "$g_X,$g_Y" = "$x0,$y0" ] || e2e_fail "$where: the callsign window moved to $g_X,$g_Y from $x0,$y0"
    [ "$g_WIDTH" = "$width0" ] || e2e_fail "$where: the callsign window is $g_WIDTH wide, not $width0"
}

# The right border, dragged 120 pixels to the right. After each drag the window manager has
# ended the resize (and made its last change of the window) before the checks look.
e2e_drag $((x0 + width0 + frame_right / 2)) $((y0 + height0 / 2)) \
    $((x0 + width0 + 120)) $((y0 + height0 / 2))
e2e_window_manager_sync "$e2e_callsign"
expect_place "after dragging the right border"

# The bottom border, dragged 150 pixels down.
e2e_drag $((x0 + width0 / 2)) $((y0 + height0 + frame_bottom / 2)) \
    $((x0 + width0 / 2)) $((y0 + height0 + 150))
e2e_window_manager_sync "$e2e_callsign"
expect_place "after dragging the bottom border down"
[ "$g_HEIGHT" -gt $((height0 + 100)) ] || e2e_fail "the callsign window is $g_HEIGHT high after the drag down"
e2e_screenshot "$e2e_callsign" callsign_window_taller
# 検 索 (design left 6240, width 852) in the moved button row, with an empty keyword box.
e2e_click_button_row "$e2e_callsign" 6240 852
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return
e2e_wait_no_window "$E2E_BOX"

# The bottom border, dragged far up: the window keeps its least height, 1600 twips of client
# area (107 pixels), and shows its button row.
e2e_client_geometry "$e2e_callsign"
e2e_drag $((x0 + width0 / 2)) $((g_Y + g_HEIGHT + frame_bottom / 2)) $((x0 + width0 / 2)) $((y0 + 20))
e2e_window_manager_sync "$e2e_callsign"
expect_place "after dragging the bottom border up"
[ "$g_HEIGHT" -ge 107 ] || e2e_fail "the callsign window is $g_HEIGHT high, below its least height"
e2e_screenshot "$e2e_callsign" callsign_window_least_height
e2e_click_button_row "$e2e_callsign" 6240 852
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return
e2e_wait_no_window "$E2E_BOX"
e2e_client_geometry "$e2e_callsign"
height1=$g_HEIGHT

# A double-click on the title bar maximises a window under openbox; the callsign window returns.
e2e_spy state -id "$e2e_callsign" _NET_WM_STATE
e2e_double_click_title "$e2e_callsign"
# Maximised and back: two changes of the state or more, the last one without MAXIMIZED. (xprop
# reads the state when it handles each change, so on a busy machine the quick round trip can
# read the restored state for both.)
e2e_wait_until "the callsign window was not maximised and back" \
    e2e_spy_changed state 2 '!MAXIMIZED'
# Back in the normal state, the window manager gives back the normal height.
callsign_height_is() {
    e2e_client_geometry "$e2e_callsign"
    [ "$g_HEIGHT" = "$1" ]
}
e2e_wait_until "the callsign window did not come back $height1 high" callsign_height_is "$height1"
e2e_maximised "$e2e_callsign" && e2e_fail "the callsign window stayed maximised"
expect_place "after the double-click on its title bar"
[ "$g_HEIGHT" = "$height1" ] || e2e_fail "the callsign window came back $g_HEIGHT high, not $height1"

# 都市Code検索 (design left 1049, width 1335) opens the city-code window.
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_window "$E2E_CITY"
city=$e2e_window
e2e_wait_focus "$city"
e2e_client_geometry "$city"
city_place="$g_X $g_Y $g_WIDTH $g_HEIGHT" city_width=$g_WIDTH
e2e_double_click_title "$city"
e2e_wait_until "the city-code window was not maximised" e2e_maximised "$city"
e2e_screenshot "$city" city_window_maximised
e2e_client_geometry "$city"
[ "$g_WIDTH" = "$city_width" ] ||
    e2e_fail "the maximised city-code window is $g_WIDTH wide; its width is fixed"
e2e_click_close_box "$city"
e2e_wait_no_window "$E2E_CITY"
e2e_click_button_row "$e2e_callsign" 1049 1335
e2e_wait_window "$E2E_CITY"
city=$e2e_window
e2e_wait_focus "$city"
e2e_maximised "$city" && e2e_fail "the city-code window opened maximised"
e2e_client_geometry "$city"
[ "$g_X $g_Y $g_WIDTH $g_HEIGHT" = "$city_place" ] ||
    e2e_fail "the city-code window opened at $g_X $g_Y $g_WIDTH $g_HEIGHT, not at $city_place"

# 終 了 (design left 120, width 732) in the callsign window and Yes.
e2e_activate "$e2e_callsign"
e2e_click_button_row "$e2e_callsign" 120 732
e2e_wait_focused_window "$E2E_BOX"
e2e_key Return # はい
e2e_expect_exit 0
