#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole command line is the configuration file's path, options of the window toolkit
# included: "-reverse my.cfg" and "-style x" name files of those names. Each holds a font
# number the font list lacks, so reading it ends the program with message (030) and exit
# status 1; a command line cut by the toolkit would name no file and show the first-run notice.
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
for line in "-reverse my.cfg" "-style x"; do
    printf '#21:6\r\n' >"$E2E_WORK/log/$line"
    # shellcheck disable=SC2086 # split as a shell splits the typed line
    e2e_start_program $line
    e2e_wait_focused_window "$E2E_BOX"
    e2e_screenshot "$e2e_window" "font_number_box${line// /_}"
    e2e_key Return
    e2e_expect_exit 1
    e2e_log "'$line' was read as the configuration file"
done
[ ! -e "$E2E_WORK/log/RUSKEL.INI" ] || e2e_fail "an ending before the state file was read wrote it"
