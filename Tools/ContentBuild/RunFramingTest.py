#!/usr/bin/env python3
"""The game camera keeps the car in view during a run, on a portrait and on a
landscape screen: the player (not in batch mode) runs the built BUNDLE, taps
the open screen once the menu's fade is over and holds the touch, so the car
drives; screenshots at a few ticks of the run must show the car's whole body,
clear of the frame's edges, with the run going at each shot (the report's
state at the shot's tick is 2, playing). One player run a screen takes all
of that screen's shots.

    RunFramingTest.py PLAYER BUNDLE CONTENT WORK

The car's body is found by its colour: the car texture's white middle tinted
by the shop's selected design (as GameFrameTest.py reads it).
"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from GameFrameTest import load_generator, objects, tinted  # noqa: E402
from test_images import decode_png  # noqa: E402

# Screens in pixels (two pixels a point): a 9:16 portrait, a tall portrait
# phone and a 16:9 landscape.
SCREENS = [(320, 568), (360, 780), (568, 320)]
# Ticks of the run: the run starts a few ticks after the tap at tick 40; by
# 100 the offset has glided to the run's, the car is up to speed by 200.
SHOTS = [100, 200, 300]
TAP = 40
TOLERANCE = 10   # per channel, 8-bit
MIN_PIXELS = 50  # of the body's colour: a car seen, not a stray pixel


def body_box(rows, width, height, colour):
    """(pixels, (left, right, top, bottom)) of the pixels of the body's colour."""
    count, box = 0, None
    for y in range(height):
        row = rows[y]
        for x in range(width):
            if max(abs(row[x * 3 + i] - colour[i]) for i in range(3)) <= TOLERANCE:
                count += 1
                box = (x, x, y, y) if box is None else (min(box[0], x), max(box[1], x), min(box[2], y), max(box[3], y))
    return count, box


def main():
    player, bundle, content, work = sys.argv[1:5]
    textures = load_generator()
    scene = objects(content, "scene.json")
    shop = next(c["fields"] for o in scene.values() for c in o["components"] if c["class"] == "ShopManager")
    body = tinted(textures.car(132, 32), next(t for t in shop["carThemes"] if t["selected"])["color1"])

    shutil.rmtree(work, ignore_errors=True)
    # One run a screen, side by side, with its shots queued at their ticks.
    runs = []
    for width, height in SCREENS:
        # The open screen's middle, in points from the top-left.
        x, y = width // 4, height // 4
        screen = "%dx%d" % (width, height)
        root = os.path.join(work, screen)
        os.makedirs(root)
        shots = [(tick, os.path.join(work, "%s-%d.png" % (screen, tick))) for tick in SHOTS]
        report = os.path.join(work, screen + ".txt")
        args = [player, "--screen", screen, "--frames", str(max(SHOTS) + 5),
                "--touch", "%d:0:down:%d:%d" % (TAP, x, y), "--touch", "%d:0:up:%d:%d" % (TAP + 2, x, y),
                "--touch", "%d:0:down:%d:%d" % (TAP + 20, x, y), "--report", report, "--folders", root]
        for tick, shot in shots:
            args += ["--screenshot", "%d:%s" % (tick, shot)]
        process = subprocess.Popen(args + [bundle], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        runs.append((screen, shots, report, process))
    failed = 0
    for screen, shots, report, process in runs:
        output = process.communicate()[0]
        if process.returncode != 0 or not os.path.exists(report):
            print(output[-4000:])
            print("WRONG: %s: the player wrote no report (exit %d)" % (screen, process.returncode))
            failed += len(shots)
            continue
        with open(report) as f:
            states = [(int(line.split()[0]), line.split()[-1]) for line in f if line.split()[2:3] == ["state"]]
        for tick, shot in shots:
            name = "%s-%d" % (screen, tick)
            if not os.path.exists(shot):
                print(output[-4000:])
                print("WRONG: %s: the player wrote no screenshot (exit %d)" % (name, process.returncode))
                failed += 1
                continue
            # The state the game was in at the shot's tick: a run going (2, playing).
            state = [s for t, s in states if t <= tick][-1:]
            if state != ["2"]:
                print("WRONG: %s: no run going at the shot (states %s)" % (name, " ".join("%d:%s" % e for e in states)))
                failed += 1
                continue
            w, h, rows = decode_png(shot)
            count, box = body_box(rows, w, h, body)
            inside = box is not None and box[0] > 0 and box[1] < w - 1 and box[2] > 0 and box[3] < h - 1
            verdict = "ok" if count >= MIN_PIXELS and inside else "WRONG"
            failed += verdict != "ok"
            print("%s: %d pixels of the car's body, box (left, right, top, bottom) %s in %d x %d: %s" % (name, count, box, w, h, verdict))
    if failed:
        print("%d of %d screenshots without the whole car; they are in %s" % (failed, len(SCREENS) * len(SHOTS), work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("the car stays in view on every screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
