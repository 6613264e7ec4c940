#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds everything: scripts/build.sh [FOLDER [CMAKE_OPTION...]], into build/ when
# no folder is given (shared by run.sh, test.sh and scripts/test-sanitizers.sh). Warnings are
# errors under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [ $# -gt 0 ]; then shift; fi
werror=OFF
tidy=OFF
if [ -n "${CI:-}" ]; then werror=ON; tidy=ON; fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUSKEL_WERROR="$werror" -DRUSKEL_TIDY="$tidy" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
