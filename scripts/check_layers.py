#!/usr/bin/env python3
"""Checks that every source includes only its own layer and those below it."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LAYERS = re.search(r"set\(KILN_LAYERS\s(.*?)\)", (ROOT / "CMakeLists.txt").read_text(), re.S)[1].split()
# The stand-ins borrow the module's base layer, for its JSON object model, and its sockets; nothing above them.
STAND_IN_LAYERS = ("src/platform/base", "src/platform/net")
HEAVY_HEADERS = re.compile(r"#include <(curl/|boost/(asio|beast))")
# Parts of the module that use nothing else of it, which the programs beside the module may share.
STANDALONE = {"platform/engine/render/JpegEncoder.h"}


def layer_of(path):
    return next((layer for layer in LAYERS if path.startswith(layer + "/")), None)


def objection(user, used, include):
    if user == used:
        return None
    if LAYERS.index(used) > LAYERS.index(user):
        return "which lies above it"
    if user.startswith("src/games/") and used.startswith("src/games/"):
        return "but games never include one another"
    if user in ("apps/host", "apps/sandbox") and used.startswith("src/") and used not in STAND_IN_LAYERS \
            and include not in STANDALONE:
        return "but it may know the module only through kiln.h"
    return None


def problems():
    for layer in LAYERS:
        for file in sorted((ROOT / layer).rglob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            name, text = file.relative_to(ROOT), file.read_text()
            for include in re.findall(r'#include "(.*?)"', text):
                used = layer_of("src/" + include) or layer_of("apps/" + include)
                if used and (reason := objection(layer, used, include)):
                    yield f"{name} includes {include}, {reason}"
            if file.suffix == ".h" and file.parent.name not in ("io", "transport") and HEAVY_HEADERS.search(text):
                yield f"{name} shows curl, Asio or Beast in a public header"


if __name__ == "__main__":
    sys.exit("\n".join(problems()) or None)
