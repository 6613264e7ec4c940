#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the pinned ADIF reader (package.json and package-lock.json beside this script) into
# the folder given, from the npm registry; does nothing when that version is there already.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="$1"
mkdir -p "$dest"
if cmp -s "$here/package-lock.json" "$dest/package-lock.json" &&
    [ -f "$dest/node_modules/adif-parser-ts/package.json" ]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dest/"
cd "$dest"
npm ci --no-audit --no-fund --loglevel=error
