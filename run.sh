#!/usr/bin/env bash
# Builds Kiln and starts the desktop host with the given options. Without a display or options it plays a tour.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

"$root/scripts/build.sh" release kiln-host kiln_content
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec python3 "$root/scripts/tour.py" "$root/build/release"
fi
exec "$root/build/release/bin/kiln-host" "$@"
