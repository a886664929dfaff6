#!/usr/bin/env python3
"""Plays a little of each game without a display, and saves screenshots: tour.py BUILD_FOLDER"""

import json
import math
import re
import subprocess
import sys
import tempfile
from pathlib import Path


class Host:
    """A headless kiln-host, operated through its drive protocol."""

    def __init__(self, build, data):
        self.pictures = build / "tour"
        self.process = subprocess.Popen(
            [build / "bin/kiln-host", "--headless", "--drive", "--data", data],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, encoding="utf-8")

    def do(self, command, **members):
        print(json.dumps({"do": command, **members}), file=self.process.stdin, flush=True)
        answer = json.loads(self.process.stdout.readline() or '{"ok": false, "error": "the host has gone"}')
        if not answer["ok"]:
            sys.exit(f"The tour stopped at {command} {members}: {answer['error']}")
        return answer

    def wait(self, seconds, **until):
        self.do("wait", seconds=seconds, **({"until": until} if until else {}))

    def shot(self, name, caption):
        file = self.pictures / f"{name}.png"
        self.do("shot", file=str(file))
        print(f"  {caption:<44}{file}")

    def leave(self):
        self.do("close")
        self.wait(30, loadState=3)

    def quit(self):
        self.process.stdin.close()
        return self.process.wait()


def play_cards(host):
    host.do("start", game="Zambo")
    host.wait(30, visible="Ya_pair")
    host.wait(15)
    host.do("tap", on="Ya_pair")
    host.wait(0.5)
    host.do("answer", amount=100)
    host.wait(3)
    host.shot("zambo-bet", "Zambo: 100 staked on a pair")
    host.wait(43.5)
    host.shot("zambo-cards", "Zambo: the cards are open")


def spellings(objects):
    """Each chain of neighbouring tiles, as their centres, that fits the line above the board."""
    texts = {each["path"]: each["text"] for each in objects}
    line = [texts.get(path + "/context", "") for path in texts if re.search(r"problem_lyric_\d+$", path)]
    tiles = {}
    for each in objects:
        if cell := re.search(r"Tile_(\d)_(\d)/Character$", each["path"]):
            x, y, width, height = each["rect"]
            tiles[int(cell[1]), int(cell[2])] = each["text"], [x + width / 2, y + height / 2]
    chains = [[]]
    for character in line:
        chains = [chain + [cell] for chain in chains for cell, (text, _) in tiles.items()
                  if character in (text, "", "?") and cell not in chain
                  and (not chain or math.dist(cell, chain[-1]) == 1)]
    return [[tiles[cell][1] for cell in chain] for chain in chains]


def solve_line(host, counter_afterwards):
    for chain in spellings(host.do("tree")["objects"]):
        host.do("drag", through=chain)
        host.wait(3)
        if any(each["text"] == counter_afterwards for each in host.do("tree")["objects"]):
            return
    sys.exit("The tour could not solve a line.")


def play_lyrics(host):
    host.do("start", game="Quillon", language=2)
    host.wait(30, visible="problem_lyric_1")
    host.wait(3)
    host.shot("quillon-guide", "Quillon: a new player's first level")
    solve_line(host, "2/4")
    solve_line(host, "3/4")
    host.shot("quillon", "Quillon: two lines solved")


def view_model(host):
    host.do("start", game="Orvik")
    host.wait(30, visible="lower_teeth.001")
    host.do("drag", through=[[375, 800], [440, 810]])
    host.wait(1)
    host.shot("orvik", "Orvik: the model, turned by a drag")


def main():
    print("There is no display, so here is a tour of the three games.")
    with tempfile.TemporaryDirectory() as data:
        host = Host(Path(sys.argv[1]).resolve(), data)
        for play in (play_cards, play_lyrics, view_model):
            play(host)
            host.leave()
        errors = host.do("stats")["errors"]
        return host.quit() or (f"The module logged {errors} errors." if errors else 0)


if __name__ == "__main__":
    sys.exit(main())
