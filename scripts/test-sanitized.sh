#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $KELVARO_SANITIZE_BUILD_DIR) and runs the whole suite there. Any report
# of either sanitizer, a leak included, fails the test that made it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVARO_SANITIZE_BUILD_DIR:-$here/build-sanitize}
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# -Og: with the sanitizers, -O1 takes twice as long to compile and -O0 three times as long to
# run the suite. Line tables only, for readable reports; no benchmarks.
cmake -S "$here" -B "$build" -DKELVARO_SANITIZE=ON -DKELVARO_BENCH=OFF -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-Og -g1" -DCMAKE_C_FLAGS_SANITIZE="-Og -g1" >/dev/null
cmake --build "$build" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
