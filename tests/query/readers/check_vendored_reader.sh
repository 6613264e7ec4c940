#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that the ADIF reader kept in vendor/ is the release package-lock.json pins, byte for
# byte as unpacked from that release: an edited copy would no longer be a reader independent of
# the program's writer.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
vendor=$here/vendor
package=$vendor/node_modules/adif-parser-ts

pinned=$(node -e 'process.stdout.write(require(process.argv[1]).packages["node_modules/adif-parser-ts"].version)' \
    "$here/package-lock.json")
kept=$(node -e 'process.stdout.write(require(process.argv[1]).version)' "$package/package.json")
if [ "$pinned" != "$kept" ]; then
    echo "FAIL: package-lock.json pins adif-parser-ts $pinned, vendor/ holds $kept" >&2
    exit 1
fi

(cd "$vendor" && sha256sum --quiet --strict -c SHA256SUMS) || {
    echo "FAIL: the files in vendor/ differ from the unpacked release" >&2
    exit 1
}
# Every file kept is listed, so none can be added unchecked either.
listed=$(cd "$vendor" && awk '{ print $2 }' SHA256SUMS | LC_ALL=C sort)
present=$(cd "$vendor" && find node_modules -type f | LC_ALL=C sort)
if [ "$listed" != "$present" ]; then
    diff <(echo "$listed") <(echo "$present") >&2 || true
    echo "FAIL: vendor/ holds files SHA256SUMS does not list, or lacks listed ones" >&2
    exit 1
fi
echo "adif-parser-ts $kept, as released"
