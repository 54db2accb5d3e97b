#!/usr/bin/env python3
"""The landing shows its dust: the player (not in batch mode) runs the built
BUNDLE with the play-through's options and touches; a screenshot in the menu
just before the press that starts the run, then one every third tick for 45
ticks after it, while the car drops onto the road. In the PNG file the
engine writes and in the frame the screen showed (the ".frame" PPM beside
it) alike:

- the menu's frame holds fewer than 5 pixels of the landing dust's colour
  (theme 0's particle start colour, within 10 a channel);
- some run frame holds 30 or more of them below the car's body and within a
  car length of it (the body found by its tint, as RunFramingTest.py finds
  it; the dust's middle is opaque white tinted by that colour, and the
  colour over lifetime keeps its alpha over the first half of its life).

    ParticleFrameTest.py PLAYER BUNDLE CONTENT WORK
"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from GameFrameTest import load_generator, objects, tinted  # noqa: E402
from RunFramingTest import body_box, MIN_PIXELS  # noqa: E402
from test_images import decode_png, read_ppm  # noqa: E402

PRESS = 40                 # the play-through's first touch: the run starts
MENU_SHOT = PRESS - 2
RUN_SHOTS = [PRESS + 3 * k for k in range(1, 16)]
TOLERANCE = 10             # per channel, 8-bit
MENU_MAX = 5
RUN_MIN = 30


def dust_pixels(rows, width, height, colour, region=None):
    """Pixels of the dust's colour, inside region (left, right, top, bottom) when given."""
    x0, x1, y0, y1 = region if region is not None else (0, width - 1, 0, height - 1)
    count = 0
    for y in range(max(y0, 0), min(y1, height - 1) + 1):
        row = rows[y]
        for x in range(max(x0, 0), min(x1, width - 1) + 1):
            if max(abs(row[x * 3 + i] - colour[i]) for i in range(3)) <= TOLERANCE:
                count += 1
    return count


def main():
    player, bundle, content, work = (os.path.abspath(a) for a in sys.argv[1:5])
    here = os.path.dirname(os.path.abspath(__file__))
    play = os.path.join(here, "..", "..", "Content", "PlayThrough")
    textures = load_generator()
    scene = objects(content, "scene.json")
    shop = next(c["fields"] for o in scene.values() for c in o["components"] if c["class"] == "ShopManager")
    body = tinted(textures.car(132, 32), next(t for t in shop["carThemes"] if t["selected"])["color1"])
    themes = next(c["fields"] for o in scene.values() for c in o["components"] if c["class"] == "ThemeManager")
    dust = tuple(round(c * 255) for c in themes["theme0"]["particleStartColor"][:3])

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "root"))
    shots = [(tick, os.path.join(work, "shot-%d.png" % tick)) for tick in [MENU_SHOT] + RUN_SHOTS]
    args = [player, "--options", os.path.join(play, "options.txt"), "--kits", os.path.join(play, "kits.txt"),
            "--touches", os.path.join(play, "touches.txt"), "--frames", str(RUN_SHOTS[-1] + 5)]
    for tick, shot in shots:
        args += ["--screenshot", "%d:%s" % (tick, shot)]
    run = subprocess.run(args + [bundle], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    missing = [shot for _, shot in shots if not os.path.exists(shot) or not os.path.exists(shot + ".frame")]
    if run.returncode != 0 or missing:
        print(run.stdout[-4000:])
        print("WRONG: the player wrote %d screenshots of %d (exit %d)" % (len(shots) - len(missing), len(shots), run.returncode))
        return 1

    failed = 0
    for kind, read in (("png", decode_png), ("frame", lambda path: read_ppm(path + ".frame"))):
        width, height, rows = read(shots[0][1])
        menu = dust_pixels(rows, width, height, dust)
        verdict = "ok" if menu < MENU_MAX else "WRONG"
        failed += verdict != "ok"
        print("%s: the menu (tick %d) holds %d pixels of the dust's colour: %s" % (kind, MENU_SHOT, menu, verdict))
        best = (0, -1)
        for tick, shot in shots[1:]:
            width, height, rows = read(shot)
            count, box = body_box(rows, width, height, body)
            if count < MIN_PIXELS:
                continue
            left, right, top, bottom = box
            length = right - left
            below = dust_pixels(rows, width, height, dust, (left - length, right + length, bottom + 1, bottom + length))
            best = max(best, (below, tick))
        verdict = "ok" if best[0] >= RUN_MIN else "WRONG"
        failed += verdict != "ok"
        print("%s: the most dust below the car, within a car length: %d pixels at tick %s: %s" % (kind, best[0], best[1], verdict))
    if failed:
        print("the shots are in %s" % work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("the landing shows its dust below the car")
    return 0


if __name__ == "__main__":
    sys.exit(main())
