#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over every source of the product (src/ and apps/) and the headers
# they include. It takes a quarter of an hour on four cores; KILN_LINT_JOBS sets another number of processes.
set -euo pipefail
cd "$(dirname "$0")/.."

# The sources need the precompiled header and the generated protobuf headers to parse.
scripts/build.sh release kiln_common_pch kiln_realtime kiln_gateway_schemas

# Every tracked source must have a compile command, or clang-tidy would pass over it without a word.
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.cc' 'src/*.c' 'apps/*.cpp' 'apps/*.cc' 'apps/*.c')
missing=$(python3 - "$PWD" "${sources[@]}" <<'END'
import json, sys
root, sources = sys.argv[1], sys.argv[2:]
known = {entry["file"] for entry in json.load(open(f"{root}/build/release/compile_commands.json"))}
print("\n".join(source for source in sources if f"{root}/{source}" not in known))
END
)
if [ -n "$missing" ]; then
    echo "These sources have no compile command in build/release, so clang-tidy cannot check them:" >&2
    echo "$missing" >&2
    exit 1
fi

echo "clang-tidy checks ${#sources[@]} sources." >&2
run-clang-tidy-19 -quiet -p build/release -j "${KILN_LINT_JOBS:-4}" "^$PWD/(src|apps)/" 2>&1 |
    { grep -vE '^[0-9]+ warnings generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter=' || true; } >&2
