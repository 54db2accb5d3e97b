#!/usr/bin/env python3
"""The ground reaches the bottom of the screen, and the interface stays on
it, on every screen the game supports: the player (not in batch mode) plays
the scripted run of Content/PlayThrough (its options, kits and touches: a
held run from the menu to its end in the water pit) on a 9:16 and a 9:19.5
portrait and a 16:9 landscape screen (one player each, side by side), with
screenshots queued at a few ticks; below the road's surface line no pixel
of any column has the sky's colour (either theme's camera background).

    GroundFrameTest.py PLAYER BUNDLE CONTENT WORK

The surface line is found in each picture: the road's light top edge (the
road texture's top rows, as the generator draws them), over a gap in the
road the top of the ground fill behind it (the deep earth of the texture's
bottom rows), or over the water pit, brimful, its water's light top, lies on
one row in every column, as the camera does not turn.
Shots that fail are kept in WORK.

The interface in the shots of the run: the canvas's scaler fits the
reference resolution whole into the screen (the smaller of the two ratios),
so the coin icon and the heads-up display (the score, the best score and the
end-run button), laid out from the canvas's lower-left corner, lie inside
the screen, where the coin icon shows its face, the end-run button its
icon and the score label its white digits. The new-best banner is out of
sight until the run's first score above the best (by the player's report)
and shows its white letters in its place after it.

First, without the player: the road's texture continues across a join of
two sections, as its design is one colour a row (a ground of any length
stretches it only along its rows) and every section's ground shows it at
one height (the same rows meet).
"""
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from GameFrameTest import fields, load_generator, objects  # noqa: E402
from InterfaceFrameTest import FRAME_OF_TICK, rect_of, white_box  # noqa: E402
from test_images import decode_png  # noqa: E402

SCREENS = [(640, 1136), (750, 1624), (1136, 640)]  # pixels
# In the run on the first section, further along the road just before its
# first gate (tick 251, a new best), after the new-best banner came in, and
# on the game-over panel (the run ends at tick 363).
SHOTS = [100, 250, 300, 400]
RUN_SHOTS = SHOTS[:3]
# The banner's entry clip lasts 0.3 s of game time, at most 20 ticks.
BANNER_ENTRY_TICKS = 20
TOLERANCE = 12  # per channel, 8-bit
# The heads-up display's elements and the coin icon, anchored at the
# canvas's lower-left corner.
INTERFACE = ["Canvas/PanelCommon/CoinIcon", "Canvas/PanelCommon/Coins", "Canvas/PanelGame/GameScore",
             "Canvas/PanelGame/GameBest", "Canvas/PanelGame/EndRun"]
BANNER = "Canvas/PanelGame/NewHighScore"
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


class Canvas:
    """The overlay canvas on a screen: its scaler fits the reference
    resolution whole into it, so the canvas is the screen divided by the
    smaller of the two ratios. Places are canvas units, y up; screen rects
    (left, top, right, bottom) are pixels, rows from the top."""

    def __init__(self, scene, width, height):
        try:
            reference = fields(scene["Canvas"], "ZuvevEngine.UI.CanvasScaler")["m_ReferenceResolution"]
            self.scale = min(width / reference[0], height / reference[1])
        except KeyError:  # without a scaler a canvas unit is a pixel
            self.scale = 1.0
        self.width, self.height = width, height

    def screen_rect(self, rect):
        left, bottom, right, top = rect
        s = self.scale
        return (left * s, self.height - top * s, right * s, self.height - bottom * s)

    def inside(self, rect):
        left, top, right, bottom = self.screen_rect(rect)
        return left >= 0 and top >= 0 and right <= self.width and bottom <= self.height

    def anchored(self, rect, position):
        """The rect (left, bottom, right, top) of an element whose anchors
        meet at one point (its RectTransform's fields), placed at position."""
        (ax, ay), pivot, size = rect["m_AnchorMin"], rect.get("m_Pivot", [0.5, 0.5]), rect["m_SizeDelta"]
        left = ax * self.width / self.scale + position[0] - pivot[0] * size[0]
        bottom = ay * self.height / self.scale + position[1] - pivot[1] * size[1]
        return (left, bottom, left + size[0], bottom + size[1])


def banner_places(scene, content):
    """The banner's rect fields and its two anchored positions: out of sight
    (the banner's script, Game/UI/HudNewHighScore.h) and shown (where its
    entry clip's curves end)."""
    rect = fields(scene[BANNER], "RectTransform")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Game", "UI", "HudNewHighScore.h")
    with open(script) as f:
        source = f.read()
    hidden_y = float(re.search(r"kHiddenY = ([0-9.]+)F;", source).group(1))
    clip_name = re.search(r'kShowClip = "([A-Za-z]+)";', source).group(1)
    with open(os.path.join(content, "assets.json")) as f:
        assets = json.load(f)
    clip = next(a for a in (assets if isinstance(assets, list) else assets["assets"]) if a.get("name") == clip_name)
    shown = list(rect["m_AnchoredPosition"])
    for curve in clip["fields"]["m_FloatCurves"]:
        axis = {"m_AnchoredPosition.x": 0, "m_AnchoredPosition.y": 1}[curve["attribute"]]
        shown[axis] = curve["curve"]["m_Curve"][-1]["value"]
    return rect, (rect["m_AnchoredPosition"][0], hidden_y), tuple(shown)


def new_best_tick(report):
    """The tick of the run's first score above the best score it started with (None: none)."""
    best = None
    with open(report) as f:
        for line in f:
            frame, _, event = line.rstrip("\n").split(" ", 2)
            if best is None and event.startswith("best score "):
                best = int(event[len("best score "):])
            elif best is not None and event.startswith("score ") and int(event[len("score "):]) > best:
                return int(frame) - FRAME_OF_TICK
    return None


def interface_problems(image, canvas, scene, textures, banner, banner_due, seen):
    """What is wrong with the interface in a shot of the run: an element
    outside the screen, its picture not where the scaler puts it, the banner
    shown before its time or missing after it. The white pixels counted go
    into seen."""
    problems = []
    width, height, rows = image

    def pixel(x, y):
        return tuple(rows[int(y)][int(x) * 3:int(x) * 3 + 3])

    def expect(what, place, colour):
        got = pixel(*place)
        if max(abs(a - b) for a, b in zip(got, colour)) > TOLERANCE:
            problems.append("%s at %s is %s, expected %s" % (what, tuple(int(v) for v in place), got, colour))

    for path in INTERFACE:
        if not canvas.inside(rect_of(scene, path)):
            problems.append("%s lies at %s, outside the %d x %d screen" %
                            (path, tuple(round(v) for v in canvas.screen_rect(rect_of(scene, path))), width, height))
    if problems:
        return problems
    icons = [name for name, _ in textures.ICONS]
    end_run = textures.ICONS[icons.index("endRun")][1]
    left, top, right, bottom = canvas.screen_rect(rect_of(scene, "Canvas/PanelCommon/CoinIcon"))
    expect("the coin icon's face", ((left + right) / 2, (top + bottom) / 2), textures.coin(16, 16)[:3])
    left, top, right, bottom = canvas.screen_rect(rect_of(scene, "Canvas/PanelGame/EndRun"))
    # The end-run icon fills its rect: its cross's middle and its disc below the cross.
    expect("the end-run button's cross", ((left + right) / 2, (top + bottom) / 2), textures.icon(end_run, 32, 32)[:3])
    expect("the end-run button's disc", ((left + right) / 2, bottom - 14 * canvas.scale), textures.icon(end_run, 32, 10)[:3])
    digits, _ = white_box(image, canvas.screen_rect(rect_of(scene, "Canvas/PanelGame/GameScore")))
    seen["score"] = digits
    # A digit of the score covers 700 pixels of the canvas or more.
    if digits < 300 * canvas.scale ** 2:
        problems.append("the score label shows %d white pixels, expected its digit" % digits)

    rect, hidden, shown = banner
    if rect["m_AnchorMin"] != rect["m_AnchorMax"]:
        return problems + ["the new-best banner's anchors %s and %s do not meet" % (rect["m_AnchorMin"], rect["m_AnchorMax"])]
    hidden_rect = canvas.screen_rect(canvas.anchored(rect, hidden))
    if hidden_rect[3] > 0 and hidden_rect[1] < height:
        problems.append("the new-best banner's place out of sight, %s, is on the screen" % (tuple(round(v) for v in hidden_rect),))
    place = canvas.screen_rect(canvas.anchored(rect, shown))
    count, box = white_box(image, place)
    seen["banner"] = count
    if not banner_due and count:
        problems.append("%d white pixels of the new-best banner in its place %s before the run's new best" %
                        (count, tuple(round(v) for v in place)))
    # "New best!" at 32 pixels: well over a thousand pixels of its letters' cores.
    if banner_due and (count < 400 * canvas.scale ** 2 or
                       abs(box[0] + box[2] - place[0] - place[2]) > 16 * canvas.scale or
                       abs(box[1] + box[3] - place[1] - place[3]) > 16 * canvas.scale):
        problems.append("the new-best banner shows %d white pixels in %s, boxed %s, after the run's new best: expected its "
                        "letters in the middle of it" % (count, tuple(round(v) for v in place), box))
    return problems


def main():
    # Each player runs in a folder of its own.
    player, bundle, content, work = (os.path.abspath(arg) for arg in sys.argv[1:5])
    play = os.path.join(content, "PlayThrough")
    scene = objects(content, "scene.json")
    themes = fields(scene["Game"], "ThemeManager")
    skies = [tuple(round(c * 255) for c in themes[t]["cameraBackground"][:3]) for t in ("theme0", "theme1")]
    textures = load_generator()
    edges = [textures.road(10, 62), textures.road(10, 0), textures.road(10, 79)]
    banner = banner_places(scene, content)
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
        report = os.path.join(folder, "report.txt")
        # The options file first: the screen and the frame count named after it win.
        args = [player, "--options", os.path.join(play, "options.txt"), "--kits", os.path.join(play, "kits.txt"),
                "--touches", os.path.join(play, "touches.txt"), "--screen", screen, "--frames", str(max(SHOTS) + 2),
                "--report", report]
        for tick, shot in shots:
            args += ["--screenshot", "%d:%s" % (tick, shot)]
        process = subprocess.Popen(args + [bundle], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        runs.append(((width, height), shots, report, process))
    failed = 0
    for (width, height), shots, report, process in runs:
        output = process.communicate()[0]
        canvas = Canvas(scene, width, height)
        new_best = new_best_tick(report) if process.returncode == 0 and os.path.exists(report) else None
        # The shots of the run must fall on both sides of the new best, and the last of them after the banner's entry.
        if new_best is None or not RUN_SHOTS[-2] < new_best <= RUN_SHOTS[-1] - BANNER_ENTRY_TICKS:
            print(output[-4000:])
            print("WRONG: %dx%d: the run's new best is at tick %s, expected between the shots at %d and %d" %
                  (width, height, new_best, RUN_SHOTS[-2], RUN_SHOTS[-1] - BANNER_ENTRY_TICKS))
            failed += 1
            continue
        for tick, shot in shots:
            name = "%dx%d-%d" % (width, height, tick)
            if not os.path.exists(shot):
                print(output[-4000:])
                print("WRONG: %s: the player wrote no screenshot (exit %d)" % (name, process.returncode))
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
            if tick in RUN_SHOTS:
                seen = {}
                problems = interface_problems(image, canvas, scene, textures, banner, tick > new_best, seen)
                for problem in problems:
                    print("WRONG: %s: %s" % (name, problem))
                failed += bool(problems)
                if not problems:
                    print("%s: the interface is inside the screen at scale %.3f (the score's digit %d white pixels), "
                          "the banner %s (%d white pixels in its place): ok" %
                          (name, canvas.scale, seen["score"], "shown" if tick > new_best and banner[2] is not None else "out of sight",
                           seen["banner"]))
    if failed:
        print("%d checks of the screenshots failed; they are in %s" % (failed, work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("the ground reaches the bottom of every screen and the interface stays on it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
