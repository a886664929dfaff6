#!/usr/bin/env bash
# Installs those of packages.txt that are missing.
set -euo pipefail

mapfile -t wanted < <(grep -vE '^(#|$)' "$(dirname "$0")/packages.txt")

explain() {
    echo "$1 Install these Debian 12 packages, or their equivalents, and run this again:" >&2
    echo "    ${*:2}" >&2
}

if ! command -v dpkg-query >/dev/null; then
    explain "This is not a Debian system, so nothing was checked." "${wanted[@]}"
    exit 0
fi

installed=$(dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }')
mapfile -t missing < <(printf '%s\n' "${wanted[@]}" | grep -vxFf <(echo "$installed") || true)
[ ${#missing[@]} -gt 0 ] || exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { explain "Packages are missing, and there is no sudo." "${missing[@]}"; exit 1; }
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}" >&2
if ! { "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >&2 </dev/null; then
    explain "The installation failed." "${missing[@]}"
    exit 1
fi
