#!/usr/bin/env python3
"""Seeds of TextLayoutFuzz: settings bytes, then UTF-16 text (little endian).
Usage: TextLayoutFuzzSeeds.py CORPUS-FOLDER"""
import os
import struct
import sys


def settings(font_size=14, factor=0, flags=0, anchor=0, min_size=10, max_size=40, width=200, height=100, spacing=0, style=0,
             pivot=(128, 128)):
    return bytes([font_size + 32, factor, flags, anchor, min_size & 0xFF, max_size]) + struct.pack("<hh", width, height) + bytes(
        [spacing, style, pivot[0], pivot[1], 0, 0])


SEEDS = {
    "plain": settings() + "Hello world".encode("utf-16-le"),
    "wrapped": settings(width=60) + "words that wrap across lines\tand tabs".encode("utf-16-le"),
    "bestfit": settings(flags=1, anchor=4) + "Tap to play".encode("utf-16-le"),
    "rich": settings(flags=8) + "<b>bold</b> <size=30>big</size> <color=red>r</color> <quad width=2 height=0/>".encode("utf-16-le"),
    "overflow": settings(flags=6 | 8, height=5) + "a\nb\nc".encode("utf-16-le"),
    "scaled": settings(factor=1, anchor=8, pivot=(0, 255)) + "+1".encode("utf-16-le"),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
