# SPDX-License-Identifier: MIT
# Helpers for the end-to-end scenarios: the real ruskel on a private Xvfb screen with the
# openbox window manager, driven with xdotool. A scenario sources this file, calls e2e_setup,
# then the e2e_* steps below; every wait has a timeout and every failure ends the scenario with
# a message that says what was expected. Cleanup (program, window manager, X server) runs on exit.
#
# Environment (set by CTest): RUSKEL (the program), RUSKEL_DEMO_DATA (the demo folder writer),
# E2E_WORK (a folder for this scenario's files). Optional: E2E_SCREENSHOTS (a folder; the
# scenario's e2e_screenshot calls write PNG files there), E2E_TIMEOUT (seconds per wait, 30).

set -uo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-30}

# Window titles (extended regular expressions).
E2E_NOTICE='^Ruskel Browser / RUSKEL\.EXE Ver\.'
E2E_CALLSIGN='^コールサイン検索'
E2E_DETAIL='^ログデータ詳細表示'
E2E_BOX='^RUSKEL Ver\.'
e2e_window=
e2e_pids=()
e2e_program_pid=
e2e_program_exit=

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_WORK:-}" ] && [ -s "$E2E_WORK/ruskel.log" ]; then
        echo "--- program output ---" >&2
        tail -n 40 "$E2E_WORK/ruskel.log" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then
        echo "--- windows on the screen ---" >&2
        for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            echo "  $w: $(xdotool getwindowname "$w" 2>/dev/null)" >&2
        done
    fi
    exit 1
}

# Runs the command until it succeeds, for at most $E2E_TIMEOUT seconds; else fails with the
# message. The command may fail the scenario itself (e2e_expect_alive).
e2e_wait_until() {
    local message=$1 tries=0
    shift
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt $((E2E_TIMEOUT * 5)) ] || e2e_fail "$message"
        sleep 0.2
    done
}

e2e_log() {
    echo "[$(date +%H:%M:%S)] $*"
}

e2e_cleanup() {
    local pid
    for pid in "${e2e_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${e2e_pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
}

e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            e2e_fail "$tool is not installed (scripts/install-deps.sh installs it)"
    done
}

e2e_window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts Xvfb on a free display (the server picks it) and openbox on it.
e2e_start_x() {
    local fifo="$E2E_WORK/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo" || e2e_fail "cannot make $fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    e2e_pids+=($!)
    local number
    if ! read -r -t "$E2E_TIMEOUT" number <"$fifo" || [ -z "$number" ]; then
        cat "$E2E_WORK/xvfb.log" >&2
        e2e_fail "Xvfb did not start"
    fi
    export DISPLAY=":$number"
    unset XAUTHORITY
    xdotool getmouselocation >/dev/null 2>&1 || e2e_fail "xdotool cannot reach Xvfb on $DISPLAY"

    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    e2e_pids+=($!)
    e2e_wait_until "openbox did not start on $DISPLAY" e2e_window_manager_runs
    e2e_log "X server $DISPLAY with openbox"
}

# Checks the tools and the environment, starts the X server and the window manager and writes
# the demo folder into $E2E_WORK/log.
e2e_setup() {
    [ -n "${RUSKEL:-}" ] && [ -x "$RUSKEL" ] || e2e_fail "RUSKEL does not name the program"
    [ -n "${RUSKEL_DEMO_DATA:-}" ] && [ -x "$RUSKEL_DEMO_DATA" ] ||
        e2e_fail "RUSKEL_DEMO_DATA does not name the demo data writer"
    [ -n "${E2E_WORK:-}" ] || e2e_fail "E2E_WORK is not set"
    e2e_require Xvfb openbox xdotool xprop xwininfo xclip import
    rm -rf "$E2E_WORK"
    mkdir -p "$E2E_WORK" || e2e_fail "cannot make $E2E_WORK"
    trap e2e_cleanup EXIT
    e2e_start_x
    "$RUSKEL_DEMO_DATA" "$E2E_WORK/log" >/dev/null || e2e_fail "the demo folder was not written"
}

# Starts the program in its log folder.
# Each scenario has its own runtime folder: the program's single-instance lock lives there, so
# scenarios (and other runs on the machine) do not meet each other's instance.
e2e_start_program() {
    mkdir -p -m 0700 "$E2E_WORK/runtime"
    (cd "$E2E_WORK/log" &&
        exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_WORK/runtime" "$RUSKEL" "$@") \
        >>"$E2E_WORK/ruskel.log" 2>&1 &
    e2e_program_pid=$!
    e2e_pids+=("$e2e_program_pid")
    e2e_log "ruskel started, pid $e2e_program_pid"
}

e2e_expect_alive() {
    kill -0 "$e2e_program_pid" 2>/dev/null || {
        wait "$e2e_program_pid"
        e2e_fail "the program ended (exit status $?) $*"
    }
}

# Waits until the program has ended and checks its exit status.
e2e_program_ended() {
    ! kill -0 "$e2e_program_pid" 2>/dev/null
}

e2e_expect_exit() {
    local expected=$1
    e2e_wait_until "the program did not end" e2e_program_ended
    wait "$e2e_program_pid"
    local status=$?
    [ "$status" -eq "$expected" ] || e2e_fail "the program ended with $status, not $expected"
    e2e_log "ruskel ended with $status"
}

# Starts the program, answers the first-run notice with OK and waits for the callsign window to
# have the focus; its id goes into e2e_callsign.
e2e_open_callsign_window() {
    e2e_start_program "$@"
    e2e_wait_window "$E2E_NOTICE"
    e2e_activate "$e2e_window"
    e2e_key Return
    e2e_wait_callsign_window
}

# Waits for the callsign window to come up with the focus; its id goes into e2e_callsign.
e2e_wait_callsign_window() {
    e2e_wait_focused_window "$E2E_CALLSIGN"
    e2e_callsign=$e2e_window
}

# Checks that the text box with the focus holds exactly the text: selects it all and copies it
# (Ctrl+A, Ctrl+C), then reads the clipboard. Text typed elsewhere (into a list) copies nothing.
e2e_expect_focused_text() {
    local expected=$1 where=$2 got
    got=$(e2e_focused_text)
    [ "$got" = "$expected" ] || e2e_fail "$where: the focused box holds '$got', not '$expected'"
}

# Waits until the text box with the focus copies exactly the text. After Enter has started a
# search in that box it proves the search over: while a search runs its window is disabled and
# drops the keys, and the keys after Enter reach the window only after Enter's search began.
e2e_wait_focused_text() {
    local expected=$1 where=$2
    e2e_clear_clipboard
    e2e_wait_until "$where: the focused box did not come to hold '$expected'" \
        e2e_focused_text_is "$expected"
}
e2e_focused_text_is() {
    [ "$(e2e_focused_text)" = "$1" ]
}
# Prints the text of the text box with the focus (Ctrl+A, Ctrl+C, then the clipboard).
e2e_focused_text() {
    e2e_key ctrl+a ctrl+c
    sleep 0.3
    e2e_clipboard
}

e2e_copy_matches() {
    e2e_key ctrl+c
    sleep 0.2
    grep -Eq -- "$1" <<<"$(e2e_clipboard)"
}

# Waits until a search started with Enter has filled the result list and the list has the focus:
# Ctrl+C in the list copies its current line, which must match the extended regular expression.
# (While the search runs the window is disabled and takes no keys.)
e2e_wait_result_line() {
    e2e_wait_until "no result line matching '$1' came to the focused list" e2e_copy_matches "$1"
}

# Prints the id of the visible window whose title matches the extended regular expression.
e2e_find_window() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

e2e_window_shown() {
    e2e_expect_alive "while waiting for the window '$1'"
    [ -n "$(e2e_find_window "$1")" ]
}

e2e_no_window() {
    [ -z "$(e2e_find_window "$1")" ]
}

e2e_has_focus() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

# Waits for a visible window whose title matches; its id goes into e2e_window.
e2e_wait_window() {
    e2e_wait_until "no window '$1' appeared" e2e_window_shown "$1"
    e2e_window=$(e2e_find_window "$1")
}

# Waits for a visible window whose title matches and for it to have the input focus; its id
# goes into e2e_window. A message box: e2e_wait_focused_window "$E2E_BOX".
e2e_wait_focused_window() {
    e2e_wait_window "$1"
    e2e_wait_focus "$e2e_window"
}

# Waits until no visible window matches the title.
e2e_wait_no_window() {
    e2e_wait_until "the window '$1' did not go away" e2e_no_window "$1"
}

# Waits until the window has the input focus (the window manager gave it).
e2e_wait_focus() {
    e2e_wait_until "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) did not get the focus" \
        e2e_has_focus "$1"
}

# Activates a window through the window manager and waits for its focus.
e2e_activate() {
    xdotool windowactivate "$1" 2>/dev/null
    e2e_wait_focus "$1"
}

# Keys (xdotool names: Return, Escape, ctrl+a ...) to the focused window.
e2e_key() {
    xdotool key --delay 60 "$@"
}

# Types ASCII text into the focused window.
e2e_type() {
    xdotool type --delay 60 "$1"
}

# Clicks at x, y pixels inside the window's client area.
e2e_click() {
    local id=$1 x=$2 y=$3
    xdotool mousemove --window "$id" "$x" "$y" click 1
}

# Double-clicks at x, y pixels inside the window's client area.
e2e_double_click() {
    local id=$1 x=$2 y=$3
    xdotool mousemove --window "$id" "$x" "$y" click --repeat 2 --delay 80 1
}

# Clicks at a control's centre given in twips (1/1440 inch; 15 twips are one pixel at 96 dpi).
e2e_click_twips() {
    local id=$1 left=$2 top=$3 width=$4 height=$5
    e2e_click "$id" $(((left + width / 2) / 15)) $(((top + height / 2) / 15))
}

# Clicks a button of the button row at the bottom of the callsign or city-code window, given its
# design left and width in twips. The resize rule moves the row with the window's height: its
# buttons (336 twips high) end 60 twips above the client area's bottom edge.
e2e_click_button_row() {
    local id=$1 left=$2 width=$3
    e2e_client_geometry "$id"
    e2e_click "$id" $(((left + width / 2) / 15)) $((g_HEIGHT - (60 + 336 / 2) / 15))
}

# The client area of a window on the screen, into g_X g_Y g_WIDTH g_HEIGHT (pixels). xwininfo
# gives the absolute place; xdotool's getwindowgeometry counts the frame twice under openbox.
e2e_client_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || e2e_fail "window $1 is gone"
    g_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    g_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    g_WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    g_HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# The window manager's frame around a client: left right top bottom, in pixels.
e2e_frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','
}

# Clicks the close box (x) in the window manager's title bar of the window, as a user does:
# openbox focuses the window on the press and closes it on the release.
e2e_click_close_box() {
    local id=$1 x y width height left right top bottom
    e2e_client_geometry "$id"
    read -r left right top bottom <<<"$(e2e_frame_extents "$id")"
    [ -n "${top:-}" ] && [ "$top" -gt 0 ] || e2e_fail "window $id has no title bar"
    # The close box is the last button of the title bar: its centre lies about half a title
    # bar height in from the frame's right edge.
    x=$((g_X + g_WIDTH + right - top / 2 - 1))
    y=$((g_Y - top / 2))
    xdotool mousemove "$x" "$y" click 1
}

# Drags with the left button from x0, y0 to x1, y1 (screen pixels) in a few steps, as a hand does.
e2e_drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 step
    xdotool mousemove "$x0" "$y0" mousedown 1
    for step in 1 2 3 4; do
        sleep 0.1
        xdotool mousemove $((x0 + (x1 - x0) * step / 4)) $((y0 + (y1 - y0) * step / 4))
    done
    sleep 0.2
    xdotool mouseup 1
}

# Double-clicks the middle of the window's title bar (openbox maximises or restores the window).
e2e_double_click_title() {
    local id=$1 left right top bottom
    e2e_client_geometry "$id"
    read -r left right top bottom <<<"$(e2e_frame_extents "$id")"
    [ -n "${top:-}" ] && [ "$top" -gt 0 ] || e2e_fail "window $id has no title bar"
    xdotool mousemove $((g_X + g_WIDTH / 2)) $((g_Y - top / 2)) click --repeat 2 --delay 80 1
}

# Whether the window manager has the window maximised (in either direction).
e2e_maximised() {
    xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED
}

# Records every value an X property takes from now on (xprop -spy) into the file
# $E2E_WORK/NAME.spy: e2e_spy NAME -root _NET_ACTIVE_WINDOW, e2e_spy NAME -id ID _NET_WM_STATE.
# It waits for the first line, the value the property has now. A spy of the same name started
# earlier ends first.
e2e_spy() {
    local name=$1
    shift
    if [ -s "$E2E_WORK/$name.spy.pid" ]; then
        kill "$(cat "$E2E_WORK/$name.spy.pid")" 2>/dev/null
        wait "$(cat "$E2E_WORK/$name.spy.pid")" 2>/dev/null
    fi
    : >"$E2E_WORK/$name.spy"
    xprop -spy "$@" >"$E2E_WORK/$name.spy" 2>/dev/null &
    e2e_pids+=($!)
    echo $! >"$E2E_WORK/$name.spy.pid"
    e2e_wait_until "xprop $* printed no value" test -s "$E2E_WORK/$name.spy"
}
# Whether the property recorded by e2e_spy NAME has taken values matching each extended regular
# expression, in this order, since the spy began (the value at the start counts for none). A
# pattern !RE stands for a value that does not match RE.
e2e_spy_value_is() {
    local value=$1 pattern=$2
    if [ "${pattern:0:1}" = '!' ]; then
        ! grep -Eq -- "${pattern:1}" <<<"$value"
    else
        grep -Eq -- "$pattern" <<<"$value"
    fi
}
e2e_spy_saw() {
    local name=$1 line pattern
    shift
    [ $# -gt 0 ] || return 0
    pattern=$1
    shift
    while IFS= read -r line; do
        if e2e_spy_value_is "$line" "$pattern"; then
            [ $# -eq 0 ] && return 0
            pattern=$1
            shift
        fi
    done < <(tail -n +2 "$E2E_WORK/$name.spy")
    return 1
}
# Waits until the property recorded by e2e_spy NAME has taken values matching the patterns, in
# this order.
e2e_wait_spy() {
    local name=$1 message=$2
    shift 2
    e2e_wait_until "$message" e2e_spy_saw "$name" "$@"
}
# Whether the property recorded by e2e_spy NAME has changed COUNT times or more since the spy
# began and its last value matches the extended regular expression LAST (!RE: does not match
# RE). VALUE_LINE (an extended regular expression, default any line) picks the line that holds
# the value where xprop prints a property over several lines. xprop reads the value when it
# handles each change, so a quick round trip (the focus taken and handed back at once, a window
# minimised and restored) can read the final value for every step: counting the changes sees it
# where a sequence of values would not.
e2e_spy_changed() {
    local name=$1 count=$2 last=$3 value_line=${4:-.} values
    values=$(grep -E -- "$value_line" "$E2E_WORK/$name.spy" | tail -n +2)
    [ -n "$values" ] && [ "$(wc -l <<<"$values")" -ge "$count" ] &&
        e2e_spy_value_is "$(tail -n 1 <<<"$values")" "$last"
}
# A round trip through the window manager: waits until openbox has handled every event that came
# before this call (the end of a drag, a click on a frame). openbox handles its events in order;
# a change of the window's WM_ICON_NAME makes it write the window's _NET_WM_VISIBLE_NAME again,
# and it does so only after the earlier events, and after the requests they made (a final
# resize, a restack) have reached the X server. The program does not read WM_ICON_NAME.
e2e_window_manager_sync() {
    local id=$1
    e2e_spy wm_sync -id "$id" _NET_WM_VISIBLE_NAME
    xprop -id "$id" -f WM_ICON_NAME 8s -set WM_ICON_NAME "ruskel-sync-$RANDOM" ||
        e2e_fail "cannot set WM_ICON_NAME of window $id"
    e2e_wait_until "openbox did not answer a change of window $id's WM_ICON_NAME" \
        e2e_spy_changed wm_sync 1 .
}

# The pattern of _NET_ACTIVE_WINDOW naming the window (xprop prints ids in hexadecimal).
e2e_active_is() {
    printf '# 0x%x$' "$1"
}

# Text of the clipboard (what Ctrl+C copied in the program).
e2e_clipboard() {
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

# Empties the clipboard: afterwards it holds only what the program copies.
e2e_clear_clipboard() {
    printf '' | timeout 5 xclip -i -selection clipboard -loops 1 2>/dev/null &
    sleep 0.3
}

# Screenshot of a window with its frame into $E2E_SCREENSHOTS/NAME.png, when that is set.
e2e_screenshot() {
    local id=$1 name=$2 left right top bottom
    [ -n "${E2E_SCREENSHOTS:-}" ] || return 0
    mkdir -p "$E2E_SCREENSHOTS"
    e2e_client_geometry "$id"
    read -r left right top bottom <<<"$(e2e_frame_extents "$id")"
    sleep 0.5 # let the window paint
    import -window root -crop "$((g_WIDTH + left + right))x$((g_HEIGHT + top + bottom))+$((g_X - left))+$((g_Y - top))" \
        "$E2E_SCREENSHOTS/$name.png" || e2e_fail "screenshot $name failed"
    e2e_log "screenshot $E2E_SCREENSHOTS/$name.png"
}
