#!/usr/bin/env python3
"""Measures what hostile replies cost: measure_hostile.py [BUILD_FOLDER] [RUN...]

Walks the journey "Quillon at level 4, the album, a card" in a headless kiln-host on the real clock, once as it
normally goes and once for each hostile body of the sandbox (docs/network.md), some also at a size below the body
limits, each in a host of its own, and prints
the longest frame of each and the host's peak resident memory. The sandbox runs inside the host, so a warm-up walk
first makes the picture and the sound that it keeps in the data folder; its figures are not printed. Use the release
build on an otherwise idle machine (docs/measuring.md)."""

import json
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

POSTCARDS_API = "/v2/api/game/postcard/"
PICTURES = "/quillon/postcards/"
# Where each hostile body is served: the received list's reply, and every postcard picture and sound.
WHERE = {
    "keys": POSTCARDS_API + "received",
    "scans": PICTURES,
    "silence": PICTURES,
    "huge": PICTURES,
    "endless": PICTURES,
}
# Each run: its name, the fault's kind and its value (None for the sandbox's default). The defaults of "keys" (1.5 MB)
# and "scans" (9 MB) are refused by the body limits before they reach the parser or the decoder, so a run of each below
# the limits measures those: 25 000 keys are 345 KB, within a server reply once Base64 has grown it for the host, and a
# noise JPEG of 2048 pixels is about 2.3 MB, within a card picture's.
HOSTILE = {
    "keys": ("keys", None),
    "keys-25k": ("keys", 25_000),
    "scans": ("scans", None),
    "scans-2048": ("scans", 2048),
    "silence": ("silence", None),
    "huge": ("huge", None),
    "endless": ("endless", None),
}


def level_4(now):
    """A player past the guide levels, at level 4 of the default style with full power, as the lyric game stores one."""
    return {
        "BaseData": {"PowerN": 30, "AcornN": 0, "GoldN": 0, "RecoveryPowerTime": {"Value": now},
                     "PowerInfinite": {"Value": now}},
        "GameData": {"UnlockItems": [], "toolsGuide": [1, 2, 3, 4, 5, 6], "Guide": 4, "guidePostcardId": -1,
                     "Items": []},
        "LevelData": {"GameStyleRemind": {"Value": 0}, "LevelStyle": {"Value": 2},
                      "levelInfos": {"T_90": {"styleType": 2, "LevelId": 4, "MapId": 0, "LeveState": 0}}},
        "SettingData": {"AudioMute": {"Value": False}, "ShakeMute": {"Value": False}},
        "WeekRecordData": {"WeekLevelClearNum": {}},
        "Version": 0,
        "TotalDataVersion": 0,
    }


class Host:
    """A headless kiln-host on the real clock, operated through its drive protocol."""

    def __init__(self, build, data):
        self.process = subprocess.Popen(
            [build / "bin/kiln-host", "--headless", "--drive", "--real-time", "--data", data],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, encoding="utf-8")

    def do(self, command, **members):
        print(json.dumps({"do": command, **members}), file=self.process.stdin, flush=True)
        answer = json.loads(self.process.stdout.readline() or '{"ok": false, "error": "the host has gone"}')
        if not answer["ok"]:
            raise RuntimeError(f"{command} {members}: {answer['error']}")
        return answer

    def peak_megabytes(self):
        for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
        return 0.0

    def quit(self):
        self.process.stdin.close()
        self.process.wait()


def seed(build, data):
    """Starts the servers once, so that they make their database, and puts user 1 at level 4 in it."""
    Host(build, data).quit()
    with sqlite3.connect(data / "sandbox" / "sandbox.db") as database:
        database.execute("INSERT OR REPLACE INTO lyric_saves VALUES (1, 'BaseData', ?)",
                         (json.dumps(level_4(int(time.time()))),))


def walk(build, data, run):
    """The journey, with the hostile body of `run` (None for none); gives the longest frame and the peak in MB."""
    host = Host(build, data)
    try:
        if run:
            kind, value = HOSTILE[run]
            host.do("fault", path=WHERE[kind], kind=kind, **({} if value is None else {"value": value}))
        host.do("start", game="Quillon")
        host.do("wait", seconds=60, until={"scene": "Start"})
        host.do("wait", seconds=1)
        host.do("stats")
        host.do("tap", on="postcardButton")
        host.do("wait", seconds=2)
        cells = [item for item in host.do("tree")["objects"] if "/receiveList/" in item["path"]]
        if cells:
            x, y, width, height = cells[0]["rect"]
            host.do("tap", at=[x + width / 2, y + height / 2])
        host.do("wait", seconds=10)
        longest = host.do("stats")["frameMs"]["max"]
        return longest, host.peak_megabytes()
    finally:
        host.quit()


def main():
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "build/release"
    runs = sys.argv[2:] or list(HOSTILE)
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder)
        seed(build, data)
        for run in runs:
            walk(build, data, run)
        print(f"{'journey':<12}{'longest frame ms':>18}{'peak MB':>10}")
        normal = walk(build, data, None)
        print(f"{'normal':<12}{normal[0]:>18.0f}{normal[1]:>10.0f}")
        for run in runs:
            longest, peak = walk(build, data, run)
            print(f"{run:<12}{longest:>18.0f}{peak:>10.0f}   "
                  f"{longest - normal[0]:+.0f} ms, {peak - normal[1]:+.0f} MB against the normal journey")


if __name__ == "__main__":
    main()
