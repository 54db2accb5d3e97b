#!/usr/bin/env python3
"""The ground reaches the bottom of the screen on every screen the game
supports: the player (not in batch mode) plays the scripted run of
Content/PlayThrough (its options, kits and touches: a held run from the
menu to its end in the water pit) on a 9:16 and a 9:19.5
portrait and a 16:9 landscape screen (one player each, side by side), with
screenshots queued at a few ticks; below the road's surface line no pixel
of any column has the sky's colour (either theme's camera background).

    GroundFrameTest.py PLAYER BUNDLE CONTENT WORK

The surface line is found in each picture: the road's light top edge (the
road texture's top rows, as the generator draws them), or over a gap in the
road the top of the ground fill behind it (the deep earth of the texture's
bottom rows), lies on one row in every column, as the camera does not turn.
Shots that fail are kept in WORK.

First, without the player: the road's texture continues across a join of
two sections, as its design is one colour a row (a ground of any length
stretches it only along its rows) and every section's ground shows it at
one height (the same rows meet).
"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from GameFrameTest import fields, load_generator, objects  # noqa: E402
from test_images import decode_png  # noqa: E402

SCREENS = [(640, 1136), (750, 1624), (1136, 640)]  # pixels
# In the run on the first section, further along the road, and on the
# game-over panel (the run ends at tick 363).
SHOTS = [100, 250, 400]
TOLERANCE = 12  # per channel, 8-bit
EDGE_TOLERANCE = 16  # the light edge, filtered between its texels
MIN_EDGE_COLUMNS = 20  # columns showing the surface: the road is in view


def surface_row(image, edges):
    """The row of the road's surface: over the columns, the most common
    first row (from the top) holding one of the edges' colours; None when
    too few columns show one."""
    width, height, rows = image
    firsts = {}
    for x in range(width):
        for y in range(height):
            if any(max(abs(rows[y][x * 3 + c] - edge[c]) for c in range(3)) <= EDGE_TOLERANCE for edge in edges):
                firsts[y] = firsts.get(y, 0) + 1
                break
    if sum(firsts.values()) < MIN_EDGE_COLUMNS:
        return None
    return max(firsts, key=firsts.get)


def sky_below(image, line, skies):
    """(count, first (x, y)) of the sky-coloured pixels under the line."""
    width, height, rows = image
    count, first = 0, None
    for y in range(line + 1, height):
        row = rows[y]
        for x in range(width):
            p = row[x * 3:x * 3 + 3]
            if any(max(abs(p[c] - sky[c]) for c in range(3)) <= TOLERANCE for sky in skies):
                count += 1
                first = first or (x, y)
    return count, first


def seam_problems(content, textures):
    """What would show a seam where two sections' grounds meet."""
    problems = []
    for y in range(64):
        if any(textures.road(x, y) != textures.road(0, y) for x in range(64)):
            problems.append("the road texture's row %d is not one colour" % y)
    heights = {}
    for name in sorted(os.listdir(os.path.join(content, "templates"))):
        if not name.startswith("section-"):
            continue
        for path, obj in objects(content, os.path.join("templates", name)).items():
            ground = path.rsplit("/", 2)[-2] if path.endswith("/Visual") else ""
            renderer = next((c.get("fields", {}) for c in obj["components"] if c["class"] == "SpriteRenderer"), {})
            if ground.startswith("Ground") and renderer.get("m_Sprite") == {"asset": "Sprites/Road"}:
                scale = fields(obj, "Transform").get("m_LocalScale", [1, 1, 1])
                heights.setdefault(scale[1], []).append("%s: %s" % (name, path))
    if len(heights) != 1:
        problems.append("the sections' grounds show the road at %d heights: %s" % (len(heights), heights))
    return problems


def main():
    # Each player runs in a folder of its own.
    player, bundle, content, work = (os.path.abspath(arg) for arg in sys.argv[1:5])
    play = os.path.join(content, "PlayThrough")
    themes = fields(objects(content, "scene.json")["Game"], "ThemeManager")
    skies = [tuple(round(c * 255) for c in themes[t]["cameraBackground"][:3]) for t in ("theme0", "theme1")]
    textures = load_generator()
    edges = [textures.road(10, 62), textures.road(10, 0)]
    problems = seam_problems(content, textures)
    for problem in problems:
        print("WRONG: " + problem)
    if problems:
        return 1

    shutil.rmtree(work, ignore_errors=True)
    runs = []
    for width, height in SCREENS:
        screen = "%dx%d" % (width, height)
        folder = os.path.join(work, screen)
        os.makedirs(folder)
        shots = [(tick, os.path.join(work, "%s-%d.png" % (screen, tick))) for tick in SHOTS]
        # The options file first: the screen and the frame count named after it win.
        args = [player, "--options", os.path.join(play, "options.txt"), "--kits", os.path.join(play, "kits.txt"),
                "--touches", os.path.join(play, "touches.txt"), "--screen", screen, "--frames", str(max(SHOTS) + 2)]
        for tick, shot in shots:
            args += ["--screenshot", "%d:%s" % (tick, shot)]
        process = subprocess.Popen(args + [bundle], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        runs.append((screen, shots, process))
    checked = []
    for screen, shots, process in runs:
        output = process.communicate()[0]
        for tick, shot in shots:
            checked.append(("%s-%d" % (screen, tick), shot, process.returncode, output))
    failed = 0
    for name, shot, returncode, output in checked:
        if returncode != 0 or not os.path.exists(shot):
            print(output[-4000:])
            print("WRONG: %s: the player wrote no screenshot (exit %d)" % (name, returncode))
            failed += 1
            continue
        image = decode_png(shot)
        line = surface_row(image, edges)
        if line is None:
            print("WRONG: %s: the road's surface is in view in fewer than %d columns" % (name, MIN_EDGE_COLUMNS))
            failed += 1
            continue
        count, first = sky_below(image, line, skies)
        verdict = "ok" if count == 0 else "WRONG"
        failed += count != 0
        print("%s: the road's surface on row %d of %d, %d sky-coloured pixels below it%s: %s" %
              (name, line, image[1], count, "" if first is None else ", the first at %s" % (first,), verdict))
    if failed:
        print("%d of %d screenshots show sky below the road; they are in %s" % (failed, len(checked), work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("the ground reaches the bottom of every screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
