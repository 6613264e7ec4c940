#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, writes the demo data folder and starts Ruskel Browser in it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/build.sh
# The repository's own demo folder: replacing its files is what a rerun means.
./build/tools/demo/ruskel-demo-data --force demo
cd demo
exec ../build/src/main/ruskel "$@"
