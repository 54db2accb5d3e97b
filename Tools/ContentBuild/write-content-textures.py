#!/usr/bin/env python3
"""Writes the game's textures, Content/Textures/*.png, and the content build
tests' one, Tools/ContentBuild/TestContent/Textures/Checker.png, from integer
arithmetic alone (zlib and struct, no image library), so the same script
gives the same bytes wherever it runs.

    write-content-textures.py [ROOT]    (default: this checkout; the files go to those paths under ROOT)

A ctest test writes them under a temporary root and compares them byte for
byte with the committed files: change a design here, run this script, commit
both.
"""
import os
import struct
import sys
import zlib


def png(width, height, channels, pixel):
    """PNG bytes of width x height pixels, pixel(x, y) giving a tuple of
    `channels` bytes (3: RGB, 4: RGBA); y = 0 is the file's top row."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 2 if channels == 3 else 6
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def mix(a, b, t, scale):
    """a towards b by t / scale, per channel, rounded down."""
    return tuple(x + (y - x) * t // scale for x, y in zip(a, b))


def scenery(x, y):
    """A 64 x 64 tile of rolling ground: a light sky-to-sand band with
    diagonal stripes; repeats seamlessly in both directions."""
    top, bottom = (236, 226, 196), (206, 186, 140)
    band = y if y < 32 else 63 - y
    colour = mix(top, bottom, band, 31)
    if ((x + y) // 8) % 2 == 1:
        colour = tuple(c - 10 for c in colour)
    return colour


def screenshot_frame(x, y):
    """A 64 x 64 white frame with rounded corners and a grey outline around a
    clear middle, drawn stretched to 300 x 300 behind the share picture,
    which covers all but its 10-pixel rim: about two texels, the outline and
    a white line inside it."""
    size, radius, rim = 64, 5, 3
    cx = min(max(x, radius), size - 1 - radius)
    cy = min(max(y, radius), size - 1 - radius)
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 > radius * radius:
        return (0, 0, 0, 0)
    edge = min(x, y, size - 1 - x, size - 1 - y)
    if d2 > (radius - 1) ** 2 or edge < 1:
        return (150, 150, 160, 255)
    if edge < rim:
        return (255, 255, 255, 255)
    return (255, 255, 255, 0)


def egg_shell(x, y):
    """A 32 x 32 off-white shell with sparse speckles from a fixed linear
    congruential sequence (tinted by each egg material's colour)."""
    seed = (x * 73856093) ^ (y * 19349663)
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    if seed % 23 == 0:
        return (214, 204, 188)
    return (250, 247, 240)


def coin(x, y):
    """A 32 x 32 gold coin: a darker rim, a lighter face and a highlight,
    clear outside the disc."""
    dx, dy = 2 * x - 31, 2 * y - 31  # twice the offset from the centre
    d2 = dx * dx + dy * dy
    if d2 > 31 * 31:
        return (0, 0, 0, 0)
    if d2 > 25 * 25:
        return (196, 140, 20, 255)
    if (dx + 9) ** 2 + (dy + 9) ** 2 < 7 * 7:
        return (255, 244, 190, 255)
    return (245, 196, 48, 255)


def checker(x, y):
    """An 8 x 4 test picture: every pixel differs in each channel, alpha
    included, so a swapped channel, edge or row order shows."""
    return (x * 32 + 16, y * 64 + 8, 255 - x * 16 - y * 4, 255 - (x + y * 8) * 3)


TEXTURES = [
    ("Content/Textures/Scenery.png", 64, 64, 3, scenery),
    ("Content/Textures/ScreenshotFrame.png", 64, 64, 4, screenshot_frame),
    ("Content/Textures/EggShell.png", 32, 32, 3, egg_shell),
    ("Content/Textures/Coin.png", 32, 32, 4, coin),
    ("Tools/ContentBuild/TestContent/Textures/Checker.png", 8, 4, 4, checker),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..")
    for path, width, height, channels, pixel in TEXTURES:
        target = os.path.join(root, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(png(width, height, channels, pixel))


if __name__ == "__main__":
    main()
