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
import struct
import subprocess
import sys
import zlib

write_sample_data, player, work = sys.argv[1:4]
failures = []

# An odd width: rows whose byte count is no multiple of 4.
WIDTH, HEIGHT, TICK = 150, 250, 6


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def decode_png(path):
    """(width, height, RGB rows from the top) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]:
            raise ValueError(f"bad CRC in chunk {kind}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                raise ValueError(f"row {y}: filter {kind}")
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, rows


def read_ppm(path):
    """(width, height, RGB rows from the top) of a binary PPM file."""
    with open(path, "rb") as ppm:
        data = ppm.read()
    magic, width, height, maximum, pixels = data.split(maxsplit=4)
    if magic != b"P6" or maximum != b"255":
        raise ValueError("not an 8-bit binary PPM file")
    width, height = int(width), int(height)
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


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
