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
import math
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


def particle(x, y):
    """A 32 x 32 white disc for the particles: opaque within 60 % of its
    radius, fading linearly to clear at its rim (distances in tenths of a
    half pixel from the middle, integer square roots)."""
    d = math.isqrt(((2 * x - 31) ** 2 + (2 * y - 31) ** 2) * 100)
    rim, inner = 320, 192
    if d <= inner:
        alpha = 255
    elif d >= rim:
        alpha = 0
    else:
        alpha = 255 * (rim - d) // (rim - inner)
    return (255, 255, 255, alpha)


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


EARTH_TOP, EARTH_DEEP = (150, 108, 70), (104, 72, 46)
WATER_TOP, WATER_DEEP = (70, 150, 215), (30, 90, 170)


def road(x, y):
    """64 x 80, rows bottom first. The road section in (0, 0, 64, 64), drawn
    stretched over each ground: a grass top with a light edge over earth that
    darkens in strata down to its bottom 12 rows, the deep earth of the ground
    fill in (0, 0, 64, 8). Every row is one colour, so grounds of any length
    meet without a seam and the fill continues the road's bottom. The water
    in (0, 64, 64, 16), lighter at its surface."""
    if y >= 64:
        return mix(WATER_DEEP, WATER_TOP, y - 64, 15)
    if y >= 61:
        return (150, 210, 90)
    if y >= 54:
        return (96, 168, 60)
    colour = mix(EARTH_TOP, EARTH_DEEP, min(53 - y, 42), 42)
    if y > 11 and (53 - y) % 10 == 9:
        return tuple(c - 12 for c in colour)
    return colour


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


def in_triangle(x, y, a, b, c):
    """Whether the centre of pixel (x, y) lies in the triangle of corners a, b
    and c (pixel corner coordinates), by the signs of its three edge products."""
    px, py = 2 * x + 1, 2 * y + 1
    signs = []
    for (x0, y0), (x1, y1) in ((a, b), (b, c), (c, a)):
        signs.append((2 * x1 - 2 * x0) * (py - 2 * y0) - (2 * y1 - 2 * y0) * (px - 2 * x0))
    return all(v >= 0 for v in signs) or all(v <= 0 for v in signs)


def in_circle(x, y, cx, cy, r):
    """Whether the centre of pixel (x, y) lies within r of (cx, cy)."""
    return (2 * x + 1 - 2 * cx) ** 2 + (2 * y + 1 - 2 * cy) ** 2 <= 4 * r * r


def on_segment(x, y, a, b, half_width):
    """Whether the centre of pixel (x, y) lies within half_width of the
    segment from a to b: the squared distance compared in whole numbers."""
    px, py = 2 * x + 1, 2 * y + 1
    ax, ay, bx, by = 2 * a[0], 2 * a[1], 2 * b[0], 2 * b[1]
    dx, dy = bx - ax, by - ay
    along = (px - ax) * dx + (py - ay) * dy
    length2 = dx * dx + dy * dy
    if along < 0 or along > length2:
        return False
    cross = (px - ax) * dy - (py - ay) * dx
    return cross * cross <= 4 * half_width * half_width * length2


def in_box(x, y, x0, y0, x1, y1):
    return x0 <= x < x1 and y0 <= y < y1


STAR = [(32, 52), (37, 38), (52, 38), (40, 29), (44, 14), (32, 23), (20, 14), (24, 29), (12, 38), (27, 38)]


def in_star(x, y):
    """The five-pointed star of STAR (tips and inner corners in turn): its
    inner pentagon and its five tips."""
    inner = STAR[1::2]
    if any(in_triangle(x, y, (32, 31), inner[i], inner[(i + 1) % 5]) for i in range(5)):
        return True
    return any(in_triangle(x, y, STAR[2 * i], STAR[2 * i - 1], STAR[2 * i + 1]) for i in range(5))


def speaker(x, y):
    return in_box(x, y, 12, 26, 21, 38) or in_triangle(x, y, (20, 27), (31, 17), (31, 47)) or in_box(x, y, 20, 27, 31, 37)


# The interface's icons, each a 64 x 64 cell of the atlas: the symbol's test
# on the cell's pixel (x, y), rows bottom first.
ICONS = [
    ("play", lambda x, y: in_triangle(x, y, (24, 16), (24, 48), (49, 32))),
    ("hero", lambda x, y: inside_rounded(x, y, 12, 25, 52, 36, 3) or inside_rounded(x, y, 30, 35, 46, 44, 3) or
     in_circle(x, y, 21, 24, 6) or in_circle(x, y, 43, 24, 6)),
    ("soundOn", lambda x, y: speaker(x, y) or (x >= 35 and abs(y - 32) < x - 30 and
                                                (12 * 12 <= (x - 30) ** 2 + (y - 32) ** 2 <= 15 * 15 or
                                                 19 * 19 <= (x - 30) ** 2 + (y - 32) ** 2 <= 22 * 22))),
    ("soundOff", lambda x, y: speaker(x, y) or on_segment(x, y, (37, 25), (51, 39), 2) or on_segment(x, y, (37, 39), (51, 25), 2)),
    ("noAds", lambda x, y: 16 * 16 <= (x - 32) ** 2 + (y - 32) ** 2 <= 21 * 21 or on_segment(x, y, (18, 46), (46, 18), 2) or
     (in_box(x, y, 23, 25, 41, 39) and not in_box(x, y, 26, 28, 38, 36))),
    ("leaderboard", lambda x, y: in_box(x, y, 14, 16, 26, 34) or in_box(x, y, 26, 16, 38, 46) or in_box(x, y, 38, 16, 50, 28)),
    ("achievements", lambda x, y: in_circle(x, y, 32, 38, 11) or on_segment(x, y, (27, 29), (21, 12), 3) or
     on_segment(x, y, (37, 29), (43, 12), 3)),
    ("endRun", lambda x, y: on_segment(x, y, (20, 20), (44, 44), 4) or on_segment(x, y, (20, 44), (44, 20), 4)),
    ("rate", in_star),
    ("publisher", lambda x, y: any(in_box(x, y, x0, y0, x0 + 12, y0 + 12) for x0 in (18, 34) for y0 in (18, 34))),
    ("share", lambda x, y: in_circle(x, y, 21, 32, 6) or in_circle(x, y, 43, 45, 6) or in_circle(x, y, 43, 19, 6) or
     on_segment(x, y, (21, 32), (43, 45), 2) or on_segment(x, y, (21, 32), (43, 19), 2)),
    ("video", lambda x, y: inside_rounded(x, y, 12, 21, 38, 43, 3) or in_triangle(x, y, (37, 32), (52, 22), (52, 42))),
    ("restore", lambda x, y: (12 * 12 <= (x - 32) ** 2 + (y - 32) ** 2 <= 17 * 17 and not (x >= 32 and y >= 32)) or
     in_triangle(x, y, (32, 39), (32, 55), (42, 47))),
    ("back", lambda x, y: in_triangle(x, y, (13, 32), (30, 16), (30, 48)) or in_box(x, y, 29, 27, 51, 37)),
    ("egg", lambda x, y: in_ellipse(x, y, 64, 64, 28, 36)),
]
ICON_SYMBOL = (60, 60, 72, 255)


def icon(symbol, x, y):
    """A round button: a white disc with a grey rim and a dark symbol, all
    tinted by the image's colour (the theme's panel colour on the menus)."""
    d2 = (2 * x + 1 - 64) ** 2 + (2 * y + 1 - 64) ** 2
    if d2 > 62 * 62:
        return CLEAR
    if symbol(x, y):
        return ICON_SYMBOL
    if d2 > 56 * 56:
        return (205, 205, 215, 255)
    return (255, 255, 255, 255)


def panel(x, y):
    """64 x 64, drawn nine-sliced (20-pixel borders): a white rounded
    rectangle with a grey rim and a light shade along its bottom."""
    if not inside_rounded(x, y, 0, 0, 64, 64, 16):
        return CLEAR
    if not inside_rounded(x, y, 3, 3, 61, 61, 13):
        return (205, 205, 215, 255)
    if y < 10:
        return (232, 232, 238, 255)
    return (255, 255, 255, 255)


def selection_frame(x, y):
    """64 x 64, nine-sliced without its middle: a gold rounded ring 6 pixels wide."""
    if not inside_rounded(x, y, 0, 0, 64, 64, 16) or inside_rounded(x, y, 6, 6, 58, 58, 10):
        return CLEAR
    return (250, 196, 40, 255)


def unlit_letter(x, y):
    """The bonus word's letter disc in greys: a letter not collected yet."""
    r, g, b, a = letters(x, y)
    if a == 0:
        return CLEAR
    return (236, 236, 240, 255) if (r, g, b) == (255, 255, 255) else (160, 160, 172, 255)


def stripe(x, y):
    """224 x 64: the car body's two-tone band in the body's outline (as
    `car` draws it), so that over the body's picture at the same size it
    shows the second colour of a two-tone design."""
    if inside_rounded(x, y, 5, 7, 219, 41, 8) and 14 <= y <= 25:
        return (255, 255, 255, 255)
    return CLEAR


def interface(x, y):
    """512 x 256, rows bottom first: the interface's pictures. The panel in
    (0, 0, 64, 64) and the selection frame in (64, 0, 64, 64), nine-sliced;
    the icons of ICONS in 64 x 64 cells from (128, 0) along the row, then
    along the row at y 64, the last one in (256, 128, 64, 64); the five unlit
    letter discs at y 128, letter i in (52 i, 128, 48, 48); the two-tone band
    in (0, 192, 224, 64)."""
    if y < 128:
        cell = (y // 64) * 8 + x // 64
        lx, ly = x % 64, y % 64
        if cell == 0:
            return panel(lx, ly)
        if cell == 1:
            return selection_frame(lx, ly)
        if cell - 2 < len(ICONS):
            return icon(ICONS[cell - 2][1], lx, ly)
        return CLEAR
    if y < 192:
        if 256 <= x < 320:
            return icon(ICONS[14][1], x - 256, y - 128)
        return unlit_letter(x, y - 128) if x < 256 else CLEAR
    if x < 224:
        return stripe(x, y - 192)
    return CLEAR


TEXTURES = [
    ("Content/Textures/Scenery.png", 64, 64, 3, scenery),
    ("Content/Textures/ScreenshotFrame.png", 64, 64, 4, screenshot_frame),
    ("Content/Textures/EggShell.png", 32, 32, 3, egg_shell),
    ("Content/Textures/Coin.png", 32, 32, 4, coin),
    ("Content/Textures/Car.png", 256, 256, 4, flipped(256, car)),
    ("Content/Textures/Egg.png", 256, 128, 4, flipped(128, egg)),
    ("Content/Textures/Road.png", 64, 80, 3, flipped(80, road)),
    ("Content/Textures/Letters.png", 256, 64, 4, flipped(64, letters)),
    ("Content/Textures/SceneryShapes.png", 256, 128, 4, flipped(128, scenery_shapes)),
    ("Content/Textures/Interface.png", 512, 256, 4, flipped(256, interface)),
    ("Content/Textures/Particle.png", 32, 32, 4, particle),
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
