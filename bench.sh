#!/usr/bin/env bash
# Prints the benchmark table: ./bench.sh [name...]. Ratios are measured within one run; use an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")"

scripts/build.sh release benchmarks
programs=(build/release/bin/bench_*)
[ $# -eq 0 ] || programs=("${@/#/build/release/bin/bench_}")

printf '%-66s %9s %-3s %s\n' What Measured '' Bound
for program in "${programs[@]}"; do
    "$program"
done
