#!/bin/sh
# SPDX-License-Identifier: MIT
# ruskel-browser [CONFIG-FILE]: starts Ruskel Browser the way the desktop menu does.
#
# The program finds RUSKEL.INI and, unless told otherwise, RUSKEL.CFG and the HAMLOG files in
# the folder it starts in. A start from the menu has no such folder, so this starts it in the
# user's own folder, $XDG_CONFIG_HOME/ruskel-browser, with that folder's RUSKEL.CFG named on
# the command line. A first start writes a RUSKEL.CFG there that changes nothing and says how
# to point the program at the HAMLOG files.
set -eu

config_home=${XDG_CONFIG_HOME:-}
case $config_home in
/*) ;;
*) config_home=$HOME/.config ;; # unset, empty or relative: the XDG default
esac
folder=$config_home/ruskel-browser
mkdir -p "$folder"
cd "$folder"

if [ ! -e RUSKEL.CFG ]; then
    # Shift_JIS text with CR LF line ends, as the program reads it; ASCII only. No line has a
    # colon as its fourth character, so none of them sets a key.
    printf '%s\r\n' \
        "; RUSKEL.CFG - configuration of Ruskel Browser, started from the desktop menu." \
        "; Ruskel Browser reads the HAMLOG files and RUSKEL.INI in this folder:" \
        ";   $folder" \
        "; Put HAMLOG.DBS, HAMLOG.DBR and HAMLOG.MAS (or links to them) here, or name" \
        "; them below: remove the first ';' of a line and write the full path after" \
        "; the colon. See man ruskel for the other keys." \
        ";#01:/path/to/HAMLOG/HAMLOG.DBS" \
        ";#02:/path/to/HAMLOG/HAMLOG.DBR" \
        ";#03:/path/to/HAMLOG/HAMLOG.MAS" \
        "; Logs of more than 10000 contacts need the largest number here:" \
        ";#90:50000" >RUSKEL.CFG
fi

program_dir=$(dirname "$(readlink -f "$0")")
if [ $# -gt 0 ]; then
    config=$*
else
    config=$folder/RUSKEL.CFG
    # With no HAMLOG file here and no path in RUSKEL.CFG the program could only report the
    # files missing: a window asks for the HAMLOG folder first and writes its paths into
    # RUSKEL.CFG. It does nothing when the files are found; Cancel starts nothing.
    for helper in "$program_dir/../libexec/ruskel-browser/ruskel-first-start" \
        "$program_dir/ruskel-first-start"; do
        if [ -x "$helper" ]; then
            "$helper" "$folder" || exit 0
            break
        fi
    done
fi
exec "$program_dir/ruskel" "$config"
