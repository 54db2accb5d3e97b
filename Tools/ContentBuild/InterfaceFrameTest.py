#!/usr/bin/env python3
"""The game's interface on the OpenGL ES device: what the canvas alone shows
of the built data.

    InterfaceFrameTest.py PLAYER BUNDLE CONTENT WORK

The player (not in batch mode) runs the built BUNDLE twice with a
screenshot queued before one tick's frame (--screenshot); both the PNG file
the engine writes, decoded here, and the frame the screen showed (the
".frame" PPM beside it) must hold the pixels. In the menu: the coin icon (a
raw image of Textures/Coin) shows the coin's face, the play button its
round icon (a disc kept round in its wider rect, its symbol in the middle),
tinted by the first theme's panel colour, with the scene at its rect's
corners, and the menu's "TapToPlay" label its white letters, blended over
the scene, centred in its rect (its text's alignment). After a tap on the
open screen the run has begun: the label is gone with the menu (no white
pixel in its rect), the end-run button shows its
icon, untinted, where the description places it, and the scene shows where
the play button was. On the game-over panel of the play-through's scripted
run (Content/PlayThrough: its options, kits and touches), once the share
picture is taken (the report's "picture taken"), the screenshot frame has
come in to its place (its white line) and holds the picture: the road's and
the water's colours where the scene behind the panel is sky (the frame's
place, where its entry clip ends: CLIPS_MOVE_OBJECTS). Expected
colours come from the texture generator's designs. Places are canvas pixels (the overlay canvas of 640 x 1136 covers
the screen, y up); the screenshot's rows run from the top.
"""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from GameFrameTest import fields, load_generator, tinted  # noqa: E402
from test_images import decode_png, read_ppm  # noqa: E402

TOLERANCE = 12  # per channel, 8-bit
PLAY = (260, 720, 380, 820)  # the play button: left, bottom, right, top
LINE = 40  # canvas pixels: a line of the label at its size of 34
# On the scripted run's game-over panel, after the share picture is taken
# (tick 444) and its frame's entry clip has ended.
GAME_OVER_SHOT = 480
# The report's frame of a player tick: the start draws two frames before tick 0.
FRAME_OF_TICK = 3
WHITE = 230  # every channel at least this: a label's letters (white) where they cover the pixel


def rect_of(scene, path):
    """The rect (left, bottom, right, top) of a canvas element anchored at the canvas's lower-left corner."""
    for component in scene[path]["components"]:
        if component["class"] == "RectTransform":
            f = component["fields"]
            x, y = f["m_AnchoredPosition"]
            w, h = f["m_SizeDelta"]
            return (x, y, x + w, y + h)
    raise KeyError(path)


def white_box(image, screen_rect):
    """(count, box) of the white pixels in the screen rect (box: left, top, right, bottom)."""
    width, height, rows = image
    left, top, right, bottom = (int(round(v)) for v in screen_rect)
    count, box = 0, None
    for y in range(max(top, 0), min(bottom, height)):
        row = rows[y]
        for x in range(max(left, 0), min(right, width)):
            if min(row[x * 3:x * 3 + 3]) >= WHITE:
                count += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return count, box


def label_pixels(image, rect):
    """The pixels of white text blended over the rect's most common colour of
    its top rows (clear of a centred line): each channel at least 40 above
    it, by one blend factor (within 0.1). Their count, summed blend factors and box (left, bottom,
    right, top), or None when there are none."""
    width, height, rows = image
    left, bottom, right, top = (int(v) for v in rect)

    def pixel(x, y):
        return tuple(rows[height - 1 - y][x * 3:x * 3 + 3])

    seen = {}
    for y in range(top - 6, top):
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


def start(player, bundle, work, name, frames, shot, arguments=()):
    """Starts the player with a screenshot queued at tick shot, in a folder of its own."""
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, "root"))
    path = os.path.join(folder, "frame.png")
    args = [player, "--frames", str(frames), "--screenshot", "%d:%s" % (shot, path), "--folders", os.path.join(folder, "root")]
    process = subprocess.Popen(args + list(arguments) + [bundle], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return name, path, process


def shots(started):
    """The screenshot and the frame shown of a started player, or None."""
    name, path, process = started
    output = process.communicate()[0]
    if process.returncode != 0 or not os.path.exists(path) or not os.path.exists(path + ".frame"):
        print(output[-4000:])
        print("WRONG: the player wrote no screenshot or no frame (%s, exit %d)" % (name, process.returncode))
        return None
    return [("the screenshot", decode_png(path)), ("the frame shown", read_ppm(path + ".frame"))]


# Whether the legacy animation moves objects by their clips' curves.
CLIPS_MOVE_OBJECTS = True


def share_picture_problems(images, scene, textures, report):
    """The game-over panel's screenshot frame at its place, holding the share picture."""
    with open(report) as f:
        taken = [int(line.split(" ", 1)[0]) - FRAME_OF_TICK for line in f if line.rstrip("\n").endswith(" picture taken")]
    if len(taken) != 1 or taken[0] >= GAME_OVER_SHOT:
        return ["the report shows the share picture taken at ticks %s, expected once before tick %d" % (taken, GAME_OVER_SHOT)]
    # The frame slides in by its entry clip, and until the legacy animation
    # samples clips' curves nothing moves it to its place: the picture taken
    # is all there is to see of it.
    if not CLIPS_MOVE_OBJECTS:
        return []
    problems = []
    left, bottom, right, top = rect_of(scene, "Canvas/PanelGameOver/ScreenshotFrame")
    # The frame's 64 texels drawn over 300 pixels: its white line (texels 1
    # and 2) lies 5 to 14 pixels in from its edges, the picture covering all
    # but its first 10; 9 pixels in, the line's texels alone are sampled.
    road = {textures.road(x, y)[:3] for x in range(64) for y in range(80)}
    for name, image in images:
        width, height, rows = image
        for place in [(left + 9, (bottom + top) / 2), ((left + right) / 2, top - 9)]:
            got = tuple(rows[height - 1 - int(place[1])][int(place[0]) * 3:int(place[0]) * 3 + 3])
            if min(got) < 255 - TOLERANCE:
                problems.append("%s: the screenshot frame's white line at %s is %s" % (name, place, got))
        inside = [rows[height - 1 - y][x * 3:x * 3 + 3] for y in range(bottom + 10, top - 10) for x in range(left + 10, right - 10)]
        shown = sum(1 for p in inside if any(max(abs(p[c] - r[c]) for c in range(3)) <= TOLERANCE for r in road))
        # The run ends in the water pit: its earth, grass and water fill a
        # good part of the picture, where the panel's background is sky.
        if shown < len(inside) // 5:
            problems.append("%s: %d of the share picture's %d pixels show the road or the water, expected a fifth or more" %
                            (name, shown, len(inside)))
    return problems


def main():
    player, bundle, content, work = sys.argv[1:5]
    with open(os.path.join(content, "scene.json")) as f:
        scene = {o["path"]: o for o in json.load(f)["objects"]}
    coin = rect_of(scene, "Canvas/PanelCommon/CoinIcon")
    end_run = rect_of(scene, "Canvas/PanelGame/EndRun")
    # The menu's label, anchored at the middle of the menu panel (the whole
    # canvas, centre (320, 568)): 400 x 60 around (0, -200).
    tap_to_play = (120, 338, 520, 398)
    textures = load_generator()
    face = textures.coin(16, 16)[:3]
    icons = [name for name, _ in textures.ICONS]

    def icon_texel(name, x, y):
        """The icon's texel at (x, y) of its 64 x 64 cell."""
        return textures.icon(textures.ICONS[icons.index(name)][1], x, y)[:3]

    theme = fields(scene["Game"], "ThemeManager")["theme0"]
    # The play icon is kept round: a 100 x 100 disc in the middle of its
    # 120 x 100 rect, 64 texels across. Its symbol's middle, and its disc
    # left of the symbol, tinted by the theme's panel colour.
    play_symbol = tinted(icon_texel("play", 32, 32), theme["panelUIColor"])
    play_disc = tinted(icon_texel("play", 12, 32), theme["panelUIColor"])
    # The end-run icon fills its 80 x 80 rect: its cross's middle and its
    # disc below the cross, as drawn (it is on no themed list).
    end_run_symbol = icon_texel("endRun", 32, 32)
    end_run_disc = icon_texel("endRun", 32, 10)

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # The three players side by side. A tap on the open screen (view points
    # from the top left) starts the run.
    started = [start(player, bundle, work, "menu", 60, 30),
               start(player, bundle, work, "run", 110, 100, ["--touch", "40:0:down:160:300", "--touch", "42:0:up:160:300"])]
    play = os.path.join(content, "PlayThrough")
    report = os.path.join(work, "game-over", "report.txt")
    started.append(start(player, bundle, work, "game-over", GAME_OVER_SHOT + 2, GAME_OVER_SHOT,
                         ["--options", os.path.join(play, "options.txt"), "--kits", os.path.join(play, "kits.txt"),
                          "--touches", os.path.join(play, "touches.txt"), "--report", report]))
    menu, run, game_over = (shots(s) for s in started)
    if menu is None or run is None or game_over is None:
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

    for name, image in menu + run + game_over:
        if image[:2] != (640, 1136):
            failures.append("%s: %d x %d, expected the canvas's 640 x 1136" % ((name,) + image[:2]))
    if not failures:
        expect(menu, "the coin icon's face", centre(coin), face)
        px, py = centre(PLAY)
        expect(menu, "the play button's symbol", (px, py), play_symbol)
        expect(menu, "the play button's disc", (px - 31, py), play_disc)
        for corner in [(PLAY[0] + 3, PLAY[1] + 3), (PLAY[2] - 3, PLAY[3] - 3)]:
            expect(menu, "the scene at the play button's corner", corner, play_disc, same=False)
        ex, ey = centre(end_run)
        expect(run, "the end-run button's cross", (ex, ey), end_run_symbol)
        expect(run, "the end-run button's disc", (ex, end_run[1] + 14), end_run_disc)
        expect(run, "the scene where the play button was", (px, py), play_symbol, same=False)
        expect(run, "the coin icon's face during the run", centre(coin), face)
        for name, image in menu:
            count, coverage, box = label_pixels(image, tap_to_play)
            # "Tap to play" at 34 pixels: a thousand pixels of ink or more.
            if coverage < 600 or box is None:
                failures.append("%s: the tap-to-play label's letters cover %.1f pixels, expected at least 600" % (name, coverage))
            elif (abs(box[0] + box[2] - tap_to_play[0] - tap_to_play[2]) > 16 or abs(box[1] + box[3] - tap_to_play[1] - tap_to_play[3]) > 16 or
                  box[3] - box[1] > LINE):
                failures.append("%s: the tap-to-play label's letters fill %s, expected one line in the middle of %s" % (name, box, tap_to_play))
        for name, image in run:
            left, bottom, right, top = tap_to_play
            white, _ = white_box(image, (left, image[1] - top, right, image[1] - bottom))
            if white != 0:
                failures.append("%s: %d white pixels of the tap-to-play label during the run in %s" % (name, white, tap_to_play))
    if not failures:
        failures += share_picture_problems(game_over, scene, textures, report)
    for failure in failures:
        print("WRONG: " + failure)
    if failures:
        return 1
    print("the menu shows the coin icon, the play button and the tap-to-play label, the run its end-run button, "
          "the game-over panel " + ("the share picture" if CLIPS_MOVE_OBJECTS else "its picture taken"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
