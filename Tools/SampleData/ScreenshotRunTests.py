#!/usr/bin/env python3
"""A screenshot queued in the middle of a player run on the device.

Usage: ScreenshotRunTests.py WRITE_SAMPLE_DATA PLAYER WORK_FOLDER

Writes the sample data, runs the player on it (OpenGL ES, not batch mode)
with a screenshot queued before one tick's frame, and checks that the PNG
file the engine wrote holds, pixel for pixel, the frame the screen showed
after that tick (the driver writes it beside the PNG as a PPM file). The PNG
is decoded here, not by the library that wrote it. The frame shows the GUI
counter drawn with the built-in skin: the box's and the button's backgrounds
cover their rectangles and stop at their edges, and the label's glyphs lie
inside its own rectangle. After the screenshot a
scripted finger taps the GUI counter's button once and once beside it: the
run logs one click. Exits non-zero with the failed checks listed.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from test_images import decode_png, read_ppm  # noqa: E402

write_sample_data, player, work = sys.argv[1:4]
failures = []

# An odd width: rows whose byte count is no multiple of 4.
WIDTH, HEIGHT, TICK = 150, 250, 6
# The GUI counter's rectangles in screen pixels from the top-left (x, y,
# width, height), as SampleScripts.h lays them out; the driver's taps are in
# points, two pixels each. The scene itself draws nothing: the rest is black.
BOX, LABEL, BUTTON = (10, 10, 60, 40), (10, 54, 130, 44), (10, 100, 130, 40)
BLACK = b"\0\0\0"
# The skin's backgrounds are nine-slices with 4-pixel borders.
BORDER = 4
ON_BUTTON = ((BUTTON[0] + BUTTON[2] // 2) // 2, (BUTTON[1] + BUTTON[3] // 2) // 2)
BESIDE_BUTTON = (ON_BUTTON[0], (BUTTON[1] + BUTTON[3] + 20) // 2)
TAPS = [f"{TICK + 1}:0:down:{ON_BUTTON[0]}:{ON_BUTTON[1]}", f"{TICK + 2}:0:up:{ON_BUTTON[0]}:{ON_BUTTON[1]}",
        f"{TICK + 3}:0:down:{BESIDE_BUTTON[0]}:{BESIDE_BUTTON[1]}", f"{TICK + 4}:0:up:{BESIDE_BUTTON[0]}:{BESIDE_BUTTON[1]}"]


def pixel(rows, x, y):
    return rows[y][3 * x:3 * x + 3]


def check_background(rows, name, rect):
    """Inside the borders every pixel is drawn; the ring of pixels just outside is black."""
    x, y, w, h = rect
    blank = [(px, py) for py in range(y + BORDER, y + h - BORDER) for px in range(x + BORDER, x + w - BORDER) if pixel(rows, px, py) == BLACK]
    check(not blank, f"the {name}'s background leaves {len(blank)} pixels of {rect} black, the first at {blank[:1]}")
    ring = [(px, y - 1) for px in range(x - 1, x + w + 1)] + [(px, y + h) for px in range(x - 1, x + w + 1)] + \
           [(x - 1, py) for py in range(y, y + h)] + [(x + w, py) for py in range(y, y + h)]
    outside = [p for p in ring if pixel(rows, *p) != BLACK]
    check(not outside, f"the {name}'s background runs out of {rect}: {len(outside)} pixels beside it drawn, the first at {outside[:1]}")


def check_label(rows, rect):
    """Between the box and the button, the drawn pixels are the label's glyphs, inside its rectangle."""
    x, y, w, h = rect
    band = range(BOX[1] + BOX[3] + 1, BUTTON[1] - 1)
    drawn = [(px, py) for py in band for px in range(WIDTH) if pixel(rows, px, py) != BLACK]
    inside = [(px, py) for px, py in drawn if x <= px < x + w and y <= py < y + h]
    check(len(inside) >= 20, f"the label shows {len(inside)} glyph pixels in {rect}")
    stray = [p for p in drawn if p not in inside]
    check(not stray, f"{len(stray)} of the label's pixels lie outside {rect}, the first at {stray[:1]}")


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
data = os.path.join(work, "data")
shot = os.path.join(work, "shot.png")
try:
    written = subprocess.run([write_sample_data, data], capture_output=True, text=True)
    check(written.returncode == 0, "the sample data was not written:\n" + written.stdout + written.stderr)
    taps = [argument for tap in TAPS for argument in ("--touch", tap)]
    run = subprocess.run([player, "--frames", str(TICK + 8), "--screen", f"{WIDTH}x{HEIGHT}", "--screenshot", f"{TICK}:{shot}"] + taps + [data],
                         capture_output=True, text=True, errors="replace", cwd=work)
    log = run.stdout + run.stderr
    check(run.returncode == 0, f"player exit status {run.returncode}")
    check("graphics started (OpenGL ES" in log, "the run was not on the OpenGL ES device")
    check(f"Player: screenshot queued at tick {TICK}; the frame shown written to {shot}.frame" in log, "no frame written at the tick")
    check("ERROR: AddressSanitizer" not in log and "ERROR: LeakSanitizer" not in log, "a sanitizer report")
    check(" is refused: " not in log, "a script class refused")
    clicks = log.count("GUI counter: button clicked")
    check(clicks == 1, f"{clicks} clicks of the GUI counter's button logged, not 1 (a tap on it at {ON_BUTTON}, one beside at {BESIDE_BUTTON})")
    check("; clicks 1\n" in log, "the GUI counter's quit line does not count one click")
    if check(os.path.exists(shot), "no screenshot file") and check(os.path.exists(shot + ".frame"), "no frame file"):
        png_width, png_height, png_rows = decode_png(shot)
        frame_width, frame_height, frame_rows = read_ppm(shot + ".frame")
        check((frame_width, frame_height) == (WIDTH, HEIGHT), f"the frame shown is {frame_width} x {frame_height}")
        if check((png_width, png_height) == (frame_width, frame_height), f"the screenshot is {png_width} x {png_height}"):
            wrong = [y for y in range(png_height) if png_rows[y] != frame_rows[y]]
            check(not wrong, f"{len(wrong)} rows differ from the frame shown, the first at row {wrong[0] if wrong else -1} from the top")
            check_background(png_rows, "box", BOX)
            check_background(png_rows, "button", BUTTON)
            check_label(png_rows, LABEL)
    if failures:
        print(log)
except Exception as error:
    failures.append(f"the test raised {error!r}")

for failure in failures:
    print("FAILED:", failure)
if not failures:
    print(f"the screenshot of tick {TICK} holds the frame shown, {WIDTH} x {HEIGHT}")
    shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures else 0)
