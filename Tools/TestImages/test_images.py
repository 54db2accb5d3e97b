"""The image files the player's run tests read, decoded here rather than by
the libraries that wrote them: 8-bit RGB or RGBA PNG files without
interlacing (the engine's screenshots) and binary PPM files (the frame the
player's screen showed). Each gives (width, height, RGB rows from the top).
Beside them: writing such an image as a PNG file, halving it by whole
factors, and comparing two images within a tolerance, with a picture of
where they differ.
"""
import struct
import zlib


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
    if header is None:
        raise ValueError("no IHDR chunk")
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
    """(width, height, RGB rows from the top) of an 8-bit binary PPM file."""
    with open(path, "rb") as ppm:
        data = ppm.read()
    # Four fields, each after whitespace (and comments), then exactly one
    # whitespace byte: the first pixel byte may itself be a space's value.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        if end == at:
            raise ValueError("the PPM header is short")
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM file")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    if len(pixels) < width * height * 3:
        raise ValueError("the PPM file is short of its pixels")
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def encode_png(path, image):
    """Writes (width, height, RGB rows from the top) as an 8-bit RGB PNG file.
    Each row takes the filter whose bytes sum smallest (as signed values), so
    that flat pictures stay small; the same image gives the same bytes."""
    width, height, rows = image
    stride = width * 3
    raw, previous = bytearray(), bytes(stride)
    for line in rows:
        if len(line) != stride:
            raise ValueError(f"a row of {len(line)} bytes in an image {width} wide")
        candidates = []
        for kind in range(5):
            out = bytearray(stride)
            for x in range(stride):
                left = line[x - 3] if x >= 3 else 0
                up = previous[x]
                corner = previous[x - 3] if x >= 3 else 0
                if kind == 0:
                    predicted = 0
                elif kind == 1:
                    predicted = left
                elif kind == 2:
                    predicted = up
                elif kind == 3:
                    predicted = (left + up) // 2
                else:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    predicted = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                out[x] = (line[x] - predicted) & 0xFF
            candidates.append((sum(b if b < 128 else 256 - b for b in out), kind, out))
        _, kind, out = min(candidates, key=lambda c: (c[0], c[1]))
        raw += bytes([kind]) + out
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def shrink(image, factor):
    """The image made factor times smaller in each direction, each pixel the
    rounded mean of the factor x factor block it covers (the size must divide)."""
    width, height, rows = image
    if factor == 1:
        return image
    if width % factor or height % factor:
        raise ValueError(f"{width} x {height} does not divide by {factor}")
    area, half = factor * factor, factor * factor // 2
    out = []
    for y in range(0, height, factor):
        block = rows[y:y + factor]
        sums = [0] * (width * 3)
        for line in block:
            for x in range(width * 3):
                sums[x] += line[x]
        row = bytearray(width // factor * 3)
        for x in range(width // factor):
            for c in range(3):
                row[x * 3 + c] = (sum(sums[(x * factor + i) * 3 + c] for i in range(factor)) + half) // area
        out.append(bytes(row))
    return width // factor, height // factor, out


def compare_images(shot, reference, tolerance):
    """The share of pixels (0 to 1) of which some channel differs by more than
    tolerance, and a picture for a person: the reference, the shot, and the
    shot dimmed to grey with those pixels in red, side by side. Images of
    different sizes differ everywhere (share 1, no picture)."""
    if shot[:2] != reference[:2]:
        return 1.0, None
    width, height = shot[:2]
    differing, marked = 0, []
    for got, wanted in zip(shot[2], reference[2]):
        row = bytearray(width * 3)
        for x in range(0, width * 3, 3):
            if max(abs(got[x] - wanted[x]), abs(got[x + 1] - wanted[x + 1]), abs(got[x + 2] - wanted[x + 2])) > tolerance:
                differing += 1
                row[x:x + 3] = b"\xff\x00\x00"
            else:
                grey = (got[x] + got[x + 1] + got[x + 2]) // 9
                row[x:x + 3] = bytes((grey, grey, grey))
        marked.append(bytes(row))
    picture = (width * 3, height, [a + b + c for a, b, c in zip(reference[2], shot[2], marked)])
    return differing / float(width * height), picture
