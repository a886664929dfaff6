#!/usr/bin/env bash
# Formats every source; with --check, only reports.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
[ "${1:-}" != --check ] || mode=(--dry-run --Werror)
find include src apps tests bench \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
    xargs -0 -P "$(nproc)" -n 50 clang-format-19 "${mode[@]}"
