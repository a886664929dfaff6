#!/usr/bin/env bash
# Builds Kiln and runs every test. Options go to ctest; KILN_PRESET chooses another preset than release.
set -euo pipefail
cd "$(dirname "$0")"

preset=${KILN_PRESET:-release}
scripts/build.sh "$preset"
ctest --test-dir "build/$preset" --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
