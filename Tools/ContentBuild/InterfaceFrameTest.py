#!/usr/bin/env python3
"""The game's interface on the OpenGL ES device: what the canvas alone shows
of the built data.

    InterfaceFrameTest.py PLAYER BUNDLE CONTENT WORK

The player (not in batch mode) runs the built BUNDLE twice with a
screenshot queued before one tick's frame (--screenshot); both the PNG file
the engine writes, decoded here, and the frame the screen showed (the
".frame" PPM beside it) must hold the pixels. In the menu: the coin icon (a
raw image of Textures/Coin) shows the coin's face, and the play button its
white, and the "TapToPlay" label its white letters, blended over the scene,
from the upper left of its rect (its text's alignment). After a tap on the
open screen the run has begun: the label is gone, the end-run button
shows its white where the description places it, and the scene shows where
the play button was. Places are canvas pixels (the overlay canvas of
640 x 1136 covers the screen, y up); the screenshot's rows run from the top.
"""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from GameFrameTest import load_generator  # noqa: E402
from test_images import decode_png, read_ppm  # noqa: E402

TOLERANCE = 12  # per channel, 8-bit
WHITE = (255, 255, 255)
PLAY = (260, 720, 380, 820)  # the play button: left, bottom, right, top
LINE = 16  # canvas pixels: the label's first line at its default size of 14


def rect_of(scene, path):
    """The rect (left, bottom, right, top) of a canvas element anchored at the canvas's lower-left corner."""
    for component in scene[path]["components"]:
        if component["class"] == "RectTransform":
            f = component["fields"]
            x, y = f["m_AnchoredPosition"]
            w, h = f["m_SizeDelta"]
            return (x, y, x + w, y + h)
    raise KeyError(path)


def label_pixels(image, rect):
    """The pixels of white text blended over the rect's most common colour of
    its first line: each channel at least 40 above it, by one blend factor
    (within 0.1). Their count, summed blend factors and box (left, bottom,
    right, top), or None when there are none."""
    width, height, rows = image
    left, bottom, right, top = (int(v) for v in rect)

    def pixel(x, y):
        return tuple(rows[height - 1 - y][x * 3:x * 3 + 3])

    seen = {}
    for y in range(top - LINE, top):
        for x in range(left, right):
            seen[pixel(x, y)] = seen.get(pixel(x, y), 0) + 1
    back = max(seen, key=seen.get)
    count, coverage, box = 0, 0.0, None
    for y in range(bottom, top):
        for x in range(left, right):
            p = pixel(x, y)
            if any(p[c] - back[c] < 40 for c in range(3)):
                continue
            blend = [(p[c] - back[c]) / (255 - back[c]) for c in range(3)]
            if max(blend) - min(blend) > 0.1:
                continue
            count += 1
            coverage += sum(blend) / 3
            box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return count, coverage, box


def shoot(player, bundle, work, name, frames, shot, touches=()):
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, "root"))
    path = os.path.join(folder, "frame.png")
    args = [player, "--frames", str(frames), "--screenshot", "%d:%s" % (shot, path), "--folders", os.path.join(folder, "root")]
    for touch in touches:
        args += ["--touch", touch]
    run = subprocess.run(args + [bundle], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0 or not os.path.exists(path) or not os.path.exists(path + ".frame"):
        print(run.stdout[-4000:])
        print("WRONG: the player wrote no screenshot or no frame (%s, exit %d)" % (name, run.returncode))
        return None
    return [("the screenshot", decode_png(path)), ("the frame shown", read_ppm(path + ".frame"))]


def main():
    player, bundle, content, work = sys.argv[1:5]
    with open(os.path.join(content, "scene.json")) as f:
        scene = {o["path"]: o for o in json.load(f)["objects"]}
    coin = rect_of(scene, "Canvas/PanelCommon/CoinIcon")
    end_run = rect_of(scene, "Canvas/PanelGame/EndRun")
    # Anchored at the canvas's centre (320, 568): 400 x 60 around (0, -200).
    tap_to_play = (120, 338, 520, 398)
    face = load_generator().coin(16, 16)[:3]

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    menu = shoot(player, bundle, work, "menu", 60, 30)
    # A tap on the open screen (view points from the top left) starts the run.
    run = shoot(player, bundle, work, "run", 110, 100, ["40:0:down:160:300", "42:0:up:160:300"])
    if menu is None or run is None:
        return 1

    failures = []

    def pixel(image, x, y):
        width, height, rows = image
        row = height - 1 - int(y)
        return tuple(rows[row][int(x) * 3:int(x) * 3 + 3])

    def centre(rect):
        return ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)

    def expect(images, what, place, colour, same=True):
        for name, image in images:
            got = pixel(image, *place)
            error = max(abs(a - b) for a, b in zip(got, colour))
            if (error <= TOLERANCE) != same:
                failures.append("%s: %s at %s is %s, %s %s" % (name, what, place, got, "expected" if same else "expected other than", colour))

    for name, image in menu + run:
        if image[:2] != (640, 1136):
            failures.append("%s: %d x %d, expected the canvas's 640 x 1136" % ((name,) + image[:2]))
    if not failures:
        expect(menu, "the coin icon's face", centre(coin), face)
        for x, y in [centre(PLAY), (PLAY[0] + 4, PLAY[1] + 4), (PLAY[2] - 4, PLAY[3] - 4)]:
            expect(menu, "the play button", (x, y), WHITE)
        expect(run, "the end-run button", centre(end_run), WHITE)
        expect(run, "the scene where the play button was", centre(PLAY), WHITE, same=False)
        expect(run, "the coin icon's face during the run", centre(coin), face)
        for name, image in menu:
            count, coverage, box = label_pixels(image, tap_to_play)
            # "Tap to play" at 14 pixels: a few hundred pixels of ink.
            if coverage < 100 or box is None:
                failures.append("%s: the tap-to-play label's letters cover %.1f pixels, expected at least 100" % (name, coverage))
            elif box[0] > tap_to_play[0] + 4 or box[3] < tap_to_play[3] - LINE or box[1] < tap_to_play[3] - 2 * LINE:
                failures.append("%s: the tap-to-play label's letters fill %s, expected its first line from the left of %s" % (name, box, tap_to_play))
        for name, image in run:
            count, coverage, box = label_pixels(image, tap_to_play)
            if count != 0:
                failures.append("%s: %d letter pixels of the tap-to-play label during the run, in %s" % (name, count, box))
    for failure in failures:
        print("WRONG: " + failure)
    if failures:
        return 1
    print("the menu shows the coin icon, the play button and the tap-to-play label, the run its end-run button")
    return 0


if __name__ == "__main__":
    sys.exit(main())
