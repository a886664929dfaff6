#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over the product's sources. It takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh release kiln_common_pch kiln_realtime kiln_gateway_schemas
run-clang-tidy-19 -quiet -p build/release -j "$(nproc)" "^$PWD/(src|apps)/"
