#!/usr/bin/env python3
"""A screenshot queued in the middle of a player run on the device.

Usage: ScreenshotRunTests.py WRITE_SAMPLE_DATA PLAYER WORK_FOLDER

Writes the sample data, runs the player on it (OpenGL ES, not batch mode)
with a screenshot queued before one tick's frame, and checks that the PNG
file the engine wrote holds, pixel for pixel, the frame the screen showed
after that tick (the driver writes it beside the PNG as a PPM file). The PNG
is decoded here, not by the library that wrote it. The frame shows the GUI
counter's laid-out window drawn with the built-in skin: the window's
background covers its rectangle and stops at its edges; inside it the button
lies where the skin's paddings and margins put it, its background stops at
its edges, and the label's glyphs lie below the scrollbar. After the
screenshot a scripted finger taps the button once and once beside the
window: the run logs one click. A second run drags the scrollbar's thumb
60 pixels: the run logs the scrollbar's new value. Exits non-zero with the
failed checks listed.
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
# The GUI counter's window in screen pixels from the top-left (x, y, width,
# height), as SampleScripts.h places it; the driver's touches are in points,
# two pixels each. The scene itself draws nothing: the rest is black.
WINDOW = (10, 10, 130, 150)
# The built-in skin: the window's padding (left, right, top), the button's
# and the scrollbar's margins (left, right, top, bottom), the scrollbar's
# fixed height and its thumb's horizontal padding.
WINDOW_PADDING = (8, 8, 18)
BUTTON_MARGIN = (4, 4, 4, 4)
SCROLLBAR_MARGIN = (4, 4, 1, 4)
SCROLLBAR_HEIGHT = 12
THUMB_PADDING = 12
# The button's left and top edges in the screen, and its width: the larger
# of padding and margin from the window's edges (its height is the text's).
BUTTON_X = WINDOW[0] + max(WINDOW_PADDING[0], BUTTON_MARGIN[0])
BUTTON_Y = WINDOW[1] + max(WINDOW_PADDING[2], BUTTON_MARGIN[2])
BUTTON_W = WINDOW[2] - BUTTON_X + WINDOW[0] - max(WINDOW_PADDING[1], BUTTON_MARGIN[1])
BLACK = b"\0\0\0"
# The skin's backgrounds are nine-slices with borders of at least 4 pixels.
BORDER = 4
ON_BUTTON = ((BUTTON_X + BUTTON_W // 2) // 2, (BUTTON_Y + 5) // 2)
BESIDE_WINDOW = (ON_BUTTON[0], (WINDOW[1] + WINDOW[3] + 20) // 2)
TAPS = [f"{TICK + 1}:0:down:{ON_BUTTON[0]}:{ON_BUTTON[1]}", f"{TICK + 2}:0:up:{ON_BUTTON[0]}:{ON_BUTTON[1]}",
        f"{TICK + 3}:0:down:{BESIDE_WINDOW[0]}:{BESIDE_WINDOW[1]}", f"{TICK + 4}:0:up:{BESIDE_WINDOW[0]}:{BESIDE_WINDOW[1]}"]
# The scrollbar runs from 0 to 100 with a thumb of 10; the drag moves 60 pixels.
DRAG_PIXELS = 60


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


def check_inner_background(rows, name, rect, around):
    """Inside the borders the pixels differ from the window's; the ring just outside is the window's."""
    x, y, w, h = rect
    plain = [(px, py) for py in range(y + BORDER, y + h - BORDER) for px in range(x + BORDER, x + w - BORDER) if pixel(rows, px, py) == around]
    check(not plain, f"the {name}'s background leaves {len(plain)} pixels of {rect} in the window's colour, the first at {plain[:1]}")
    ring = [(px, y - 1) for px in range(x - 1, x + w + 1)] + [(px, y + h) for px in range(x - 1, x + w + 1)] + \
           [(x - 1, py) for py in range(y, y + h)] + [(x + w, py) for py in range(y, y + h)]
    outside = [p for p in ring if pixel(rows, *p) != around]
    check(not outside, f"the {name}'s background runs out of {rect}: {len(outside)} pixels beside it drawn, the first at {outside[:1]}")


def check_label(rows, top, around):
    """Below the scrollbar, inside the window's padding, the label's glyphs differ from the window's colour."""
    band = range(top, WINDOW[1] + WINDOW[3] - BORDER)
    drawn = [(px, py) for py in band for px in range(WINDOW[0] + BORDER, WINDOW[0] + WINDOW[2] - BORDER) if pixel(rows, px, py) != around]
    check(len(drawn) >= 20, f"the label shows {len(drawn)} glyph pixels below the scrollbar")


def layout_in(log):
    """The window's, the button's and the scrollbar's rectangles the counter logged (the last two in the window)."""
    line = next((l for l in log.splitlines() if l.startswith("GUI counter: window ")), "")
    parts = line.replace(",", "").split()
    try:
        numbers = [int(parts[i]) for i in (3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16)]
    except (IndexError, ValueError):
        return None
    return tuple(numbers[0:4]), tuple(numbers[4:8]), tuple(numbers[8:12])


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
    check(clicks == 1, f"{clicks} clicks of the GUI counter's button logged, not 1 (a tap on it at {ON_BUTTON}, one beside at {BESIDE_WINDOW})")
    check("; clicks 1\n" in log, "the GUI counter's quit line does not count one click")
    layout = layout_in(log)
    if check(layout is not None, "the GUI counter did not log its layout"):
        window, button, scrollbar = layout
        check(window == WINDOW, f"the window is at {window}, not {WINDOW}")
        local = (BUTTON_X - WINDOW[0], BUTTON_Y - WINDOW[1], BUTTON_W)
        check(button[:3] == local, f"the button is at {button} in the window, not at {local} with the text's height")
        below = button[1] + button[3] + max(BUTTON_MARGIN[3], SCROLLBAR_MARGIN[2])
        expected_bar = (local[0], below, BUTTON_W, SCROLLBAR_HEIGHT)
        check(scrollbar == expected_bar, f"the scrollbar is at {scrollbar} in the window, not {expected_bar}")
    if layout is not None and check(os.path.exists(shot), "no screenshot file") and check(os.path.exists(shot + ".frame"), "no frame file"):
        png_width, png_height, png_rows = decode_png(shot)
        frame_width, frame_height, frame_rows = read_ppm(shot + ".frame")
        check((frame_width, frame_height) == (WIDTH, HEIGHT), f"the frame shown is {frame_width} x {frame_height}")
        if check((png_width, png_height) == (frame_width, frame_height), f"the screenshot is {png_width} x {png_height}"):
            wrong = [y for y in range(png_height) if png_rows[y] != frame_rows[y]]
            check(not wrong, f"{len(wrong)} rows differ from the frame shown, the first at row {wrong[0] if wrong else -1} from the top")
            check_background(png_rows, "window", WINDOW)
            _, button, scrollbar = layout
            on_screen = (button[0] + WINDOW[0], button[1] + WINDOW[1], button[2], button[3])
            around = pixel(png_rows, WINDOW[0] + BORDER + 1, on_screen[1] + on_screen[3] // 2)
            check_inner_background(png_rows, "button", on_screen, around)
            check_label(png_rows, scrollbar[1] + WINDOW[1] + scrollbar[3] + 1, around)

        # The thumb (value 0) starts at the scrollbar's left edge; a press on
        # it and a drag of 60 pixels move the value by 60 over the pixels per
        # value of the trough beside the thumb.
        _, _, scrollbar = layout
        bar_x, bar_y = scrollbar[0] + WINDOW[0], scrollbar[1] + WINDOW[1]
        press = ((bar_x + 6) // 2, (bar_y + scrollbar[3] // 2) // 2)
        to = (press[0] + DRAG_PIXELS // 2, press[1])
        pixels_per_value = (scrollbar[2] - THUMB_PADDING) / 100.0
        value = round(DRAG_PIXELS / pixels_per_value)
        drag = [f"4:0:down:{press[0]}:{press[1]}", f"6:0:move:{to[0]}:{to[1]}", f"7:0:up:{to[0]}:{to[1]}"]
        dragged = subprocess.run([player, "--frames", "10", "--screen", f"{WIDTH}x{HEIGHT}"] + [a for d in drag for a in ("--touch", d)] + [data],
                                 capture_output=True, text=True, errors="replace", cwd=work)
        drag_log = dragged.stdout + dragged.stderr
        check(dragged.returncode == 0, f"the drag run's exit status {dragged.returncode}")
        check(f"GUI counter: scrollbar at {value}\n" in drag_log, f"the drag from {press} to {to} (points) did not log the scrollbar at {value}")
        check(drag_log.count("GUI counter: scrollbar at") == 1, "the scrollbar's value changed more than once")
        check(drag_log.count("GUI counter: button clicked") == 0, "the drag clicked the button")
        if failures:
            log += drag_log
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
