#!/usr/bin/env bash
# Installs what is missing and builds: scripts/build.sh [release|asan|tsan] [target...]
# It writes only to standard error, which leaves standard output to the program that is run next.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-release}
case $preset in
    release | asan | tsan) ;;
    *) echo "There is no preset \"$preset\"; use release, asan or tsan." >&2; exit 2 ;;
esac

scripts/install.sh
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >&2
cmake --build "build/$preset" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${2:-all}" "${@:3}" >&2 </dev/null
