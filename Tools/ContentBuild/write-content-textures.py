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


def flipped(height, pixel):
    """pixel(x, y) with y = 0 the texture's bottom row (as the player stores
    it and sprite rectangles count), for the writer's top-first rows."""
    return lambda x, y: pixel(x, height - 1 - y)


def inside_rounded(x, y, x0, y0, x1, y1, radius):
    """Whether pixel (x, y) lies in the rectangle [x0, x1) x [y0, y1) with
    corners rounded by radius."""
    if x < x0 or x >= x1 or y < y0 or y >= y1:
        return False
    cx = min(max(2 * x + 1, 2 * (x0 + radius)), 2 * (x1 - radius))
    cy = min(max(2 * y + 1, 2 * (y0 + radius)), 2 * (y1 - radius))
    return (2 * x + 1 - cx) ** 2 + (2 * y + 1 - cy) ** 2 <= (2 * radius) ** 2


def in_ellipse(x, y, cx2, cy2, rx2, ry2):
    """Whether the centre of pixel (x, y) lies in the ellipse of centre
    (cx2, cy2) / 2 and radii (rx2, ry2) / 2 (all doubled to stay whole)."""
    dx, dy = 2 * x + 1 - cx2, 2 * y + 1 - cy2
    return dx * dx * ry2 * ry2 + dy * dy * rx2 * rx2 <= rx2 * rx2 * ry2 * ry2


CLEAR = (0, 0, 0, 0)
OUTLINE = (70, 70, 80, 255)


def car(x, y):
    """256 x 256, rows bottom first. Light grey parts, tinted by the car
    materials' colours: the body in (0, 0, 224, 64), a pickup with its cab at
    the front (+x) and a clear bed where the egg rides; a wheel in
    (0, 64, 72, 72); the two-tone decal stripe in (80, 64, 144, 16)."""
    if y < 64 and x < 224:
        if inside_rounded(x, y, 2, 4, 222, 44, 10):
            if not inside_rounded(x, y, 5, 7, 219, 41, 8):
                return OUTLINE
            if 18 <= y <= 21:
                return (200, 200, 200, 255)
            return (255, 255, 255, 255)
        if inside_rounded(x, y, 168, 36, 216, 62, 8):
            if not inside_rounded(x, y, 171, 39, 213, 59, 6):
                return OUTLINE
            if inside_rounded(x, y, 184, 44, 208, 56, 3):
                return (150, 200, 230, 255)
            return (255, 255, 255, 255)
        return CLEAR
    if 64 <= y < 136 and x < 72:
        d2 = (2 * x + 1 - 72) ** 2 + (2 * (y - 64) + 1 - 72) ** 2
        if d2 > 70 * 70:
            return CLEAR
        if d2 > 64 * 64:
            return OUTLINE
        if d2 < 26 * 26:
            return (235, 235, 235, 255) if d2 > 8 * 8 else OUTLINE
        return (255, 255, 255, 255)
    if 64 <= y < 80 and 80 <= x < 224:
        return (255, 255, 255, 255) if 68 <= y < 76 else CLEAR
    return CLEAR


def egg(x, y):
    """256 x 128, rows bottom first, white and grey to be tinted by the egg
    materials: the shell in (0, 0, 72, 88), the special shell, zigzag-banded,
    in (80, 0, 72, 88); the four pieces of each in 24 x 24 cells from x 160,
    the plain ones at y 0, the banded ones at y 24."""
    if y < 88 and x < 152:
        special = x >= 80
        lx = x - 80 if special else x
        if lx >= 72 or not in_ellipse(lx, y, 72, 88, 70, 86):
            return CLEAR
        if not in_ellipse(lx, y, 72, 88, 64, 80):
            return (180, 175, 165, 255)
        if special and abs(y - 44 - (abs(lx % 16 - 8) - 4)) < 5:
            return (150, 150, 150, 255)
        if (lx - 22) ** 2 + (y - 62) ** 2 < 36:
            return (255, 255, 255, 255)
        return (240, 240, 240, 255)
    if x >= 160 and y < 48:
        cell, row = (x - 160) // 24, y // 24
        lx, ly = (x - 160) % 24, y % 24
        # Shards: a triangle turned a quarter further for each piece.
        u, v = [(lx, ly), (23 - ly, lx), (23 - lx, 23 - ly), (ly, 23 - lx)][cell]
        if v < 2 or u < 2 or u + v > 42 or v > 2 + (u * 3) // 2:
            return CLEAR
        if row == 1 and 9 <= v <= 13:
            return (150, 150, 150, 255)
        return (240, 240, 240, 255)
    return CLEAR


def road(x, y):
    """A 64 x 64 road section, rows bottom first, drawn stretched over each
    ground: a grass top with a light edge over earth with darker stones."""
    if y >= 61:
        return (150, 210, 90)
    if y >= 54:
        return (96, 168, 60)
    seed = ((x // 4) * 2654435761 + (y // 4) * 40503) & 0xFFFFFFFF
    if (seed >> 7) % 9 == 0:
        return (110, 78, 50)
    return (150, 108, 70)


# 5 x 7 glyphs of the bonus word, top row first.
GLYPHS = {
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
}
WORD = "BONUS"


def letters(x, y):
    """256 x 64, rows bottom first: the bonus word's five letters, white on
    purple discs 48 pixels wide, letter i in (52 i, 0, 48, 48)."""
    cell = x // 52
    lx = x - cell * 52
    if cell >= len(WORD) or lx >= 48 or y >= 48:
        return CLEAR
    d2 = (2 * lx + 1 - 48) ** 2 + (2 * y + 1 - 48) ** 2
    if d2 > 46 * 46:
        return CLEAR
    if d2 > 40 * 40:
        return (255, 255, 255, 255)
    gx, gy = (lx - 11) // 5, (41 - y) // 5  # 25 x 35 glyph, 11 and 6 from the edges
    if 0 <= gx < 5 and 0 <= gy < 7 and 11 <= lx and y <= 41 and GLYPHS[WORD[cell]][gy][gx] == "1":
        return (255, 255, 255, 255)
    return (140, 70, 190, 255)


def scenery_shapes(x, y):
    """256 x 128, rows bottom first: a mountain with a snow cap in
    (0, 0, 192, 96) and a bush of three lobes in (192, 0, 64, 48)."""
    if x < 192 and y < 96:
        half = 96 - abs(2 * x + 1 - 192) // 2  # the slopes, one up per pixel across
        if y >= half:
            return CLEAR
        if y >= half - 28 and y > 60:
            return (245, 245, 250, 255)
        return (120, 130, 160, 255) if x < 96 else (100, 110, 140, 255)
    if x >= 192 and y < 48:
        lx = x - 192
        for cx, cy, r in ((18, 16, 16), (46, 16, 16), (32, 28, 19)):
            if (lx - cx) ** 2 + (y - cy) ** 2 <= r * r:
                return (70, 150, 70, 255) if (lx - cx + 4) ** 2 + (y - cy - 4) ** 2 > (r * r) // 3 else (100, 180, 90, 255)
        return CLEAR
    return CLEAR


TEXTURES = [
    ("Content/Textures/Scenery.png", 64, 64, 3, scenery),
    ("Content/Textures/ScreenshotFrame.png", 64, 64, 4, screenshot_frame),
    ("Content/Textures/EggShell.png", 32, 32, 3, egg_shell),
    ("Content/Textures/Coin.png", 32, 32, 4, coin),
    ("Content/Textures/Car.png", 256, 256, 4, flipped(256, car)),
    ("Content/Textures/Egg.png", 256, 128, 4, flipped(128, egg)),
    ("Content/Textures/Road.png", 64, 64, 3, flipped(64, road)),
    ("Content/Textures/Letters.png", 256, 64, 4, flipped(64, letters)),
    ("Content/Textures/SceneryShapes.png", 256, 128, 4, flipped(128, scenery_shapes)),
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
