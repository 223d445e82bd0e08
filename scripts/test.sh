#!/usr/bin/env bash
# Sets up, builds and runs every test; then the whole suite again under the sanitizers, and a
# short run of every fuzz target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KELVARO_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)"

# Reliability: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), then every fuzz target for a short time on its seeds (build-fuzz/).
"$here/scripts/test-sanitized.sh"
"$here/scripts/fuzz-smoke.sh"
