#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer and UBSan (asserts on) into build-sanitize/ and runs
# the whole test suite there, the replay of the fuzz inputs included; exits non-zero when a test
# fails or a sanitizer reports a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build-sanitize -DRUSKEL_SANITIZE=ON -DRUSKEL_TIDY=OFF
export QT_QPA_PLATFORM=offscreen
# allocator_may_return_null: the test of tables too large for the memory asks for about 300 GB
# and expects the program's own message, not the sanitizer's report.
export ASAN_OPTIONS="allocator_may_return_null=1:detect_stack_use_after_return=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 600
