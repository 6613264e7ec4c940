#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one fuzz target with libFuzzer for a number of seconds: scripts/fuzz.sh TARGET SECONDS
# TARGET is one of read_dbs, read_dbr, read_mas, read_cfg, read_ini, pattern, keyword, query (see
# fuzz/CMakeLists.txt).
# Builds with clang into build-fuzz/ (AddressSanitizer and UBSan on), starts from the seed inputs
# and the regression inputs, and keeps what it learns in build-fuzz/corpus/TARGET. An input that
# makes the target fail is written to build-fuzz/artifacts/TARGET/; copy it into
# fuzz/regressions/TARGET/ once the fault is mended, so that the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS" >&2
  exit 64
fi
target=$1
seconds=$2

bash scripts/install-deps.sh
# Only this separate build needs clang and its fuzzing runtime.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRUSKEL_FUZZ=ON >/dev/null
cmake --build "$build" --target "fuzz_$target" ruskel_fuzz_seed_inputs
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:allocator_may_return_null=1}"
export QT_QPA_PLATFORM=offscreen
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" "$build/fuzz/seeds/$target" "fuzz/regressions/$target"
