#!/usr/bin/env python3
"""A screenshot queued in the middle of a player run on the device.

Usage: ScreenshotRunTests.py WRITE_SAMPLE_DATA PLAYER WORK_FOLDER

Writes the sample data, runs the player on it (OpenGL ES, not batch mode)
with a screenshot queued before one tick's frame, and checks that the PNG
file the engine wrote holds, pixel for pixel, the frame the screen showed
after that tick (the driver writes it beside the PNG as a PPM file). The PNG
is decoded here, not by the library that wrote it. Exits non-zero with the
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
    run = subprocess.run([player, "--frames", str(TICK + 4), "--screen", f"{WIDTH}x{HEIGHT}", "--screenshot", f"{TICK}:{shot}", data],
                         capture_output=True, text=True, errors="replace", cwd=work)
    log = run.stdout + run.stderr
    check(run.returncode == 0, f"player exit status {run.returncode}")
    check("graphics started (OpenGL ES" in log, "the run was not on the OpenGL ES device")
    check(f"Player: screenshot queued at tick {TICK}; the frame shown written to {shot}.frame" in log, "no frame written at the tick")
    check("ERROR: AddressSanitizer" not in log and "ERROR: LeakSanitizer" not in log, "a sanitizer report")
    if check(os.path.exists(shot), "no screenshot file") and check(os.path.exists(shot + ".frame"), "no frame file"):
        png_width, png_height, png_rows = decode_png(shot)
        frame_width, frame_height, frame_rows = read_ppm(shot + ".frame")
        check((frame_width, frame_height) == (WIDTH, HEIGHT), f"the frame shown is {frame_width} x {frame_height}")
        if check((png_width, png_height) == (frame_width, frame_height), f"the screenshot is {png_width} x {png_height}"):
            wrong = [y for y in range(png_height) if png_rows[y] != frame_rows[y]]
            check(not wrong, f"{len(wrong)} rows differ from the frame shown, the first at row {wrong[0] if wrong else -1} from the top")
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
