#!/usr/bin/env python3
"""Writes the game's sounds, Content/Sounds/*.wav, and the content build
tests' one, Tools/ContentBuild/TestContent/Sounds/Engine.wav, from integer arithmetic
alone (struct only, no audio library), so the same script gives the same
bytes wherever it runs. Each sound is a mono 16-bit 22050 Hz tone in a
frequency band of its own (BANDS: the lowest and highest frequency of its
sweep, in Hz), a triangle wave whose pitch glides across the band under a
short attack and release, so a listener (and a test) tells them apart.

    write-content-sounds.py [ROOT]    (default: this checkout; the files go to those paths under ROOT)

A ctest test writes them under a temporary root and compares them byte for
byte with the committed files: change a sound here, run this script, commit
both.
"""
import os
import struct
import sys

RATE = 22050
AMPLITUDE = 12000

# name: (lowest Hz, highest Hz, length in milliseconds). The bands do not
# overlap; the engine loop holds one pitch so that it loops without a click.
SOUNDS = {
    "Button": (1500, 1600, 80),
    "Coin": (1900, 2100, 150),
    "EggExplosion": (120, 160, 400),
    "Error": (260, 280, 200),
    "GameOver": (330, 370, 600),
    "GameStart": (600, 700, 400),
    "Unused": (3000, 3100, 100),
    "Unlock": (1100, 1250, 300),
    "BonusLetter": (2300, 2500, 150),
    "Score": (1300, 1400, 120),
    "CoinVideoReward": (2700, 2900, 400),
    "WheelHitGround": (180, 220, 100),
    "Collision": (400, 450, 150),
    "Water": (500, 550, 300),
    "Explosion": (80, 100, 500),
    "Engine": (800, 800, 1000),
}


def triangle(phase):
    """The triangle wave at a phase in [0, 2^32), as -AMPLITUDE..AMPLITUDE."""
    quarter = 1 << 30
    if phase < quarter:
        value = phase
    elif phase < 3 * quarter:
        value = 2 * quarter - phase
    else:
        value = phase - 4 * quarter
    return value * AMPLITUDE // quarter


def samples(low, high, milliseconds):
    count = RATE * milliseconds // 1000
    ramp = RATE * 5 // 1000  # 5 ms attack and release
    phase = 0
    out = []
    for i in range(count):
        frequency_milli = low * 1000 + (high - low) * 1000 * i // max(1, count - 1)
        phase = (phase + (frequency_milli << 32) // (RATE * 1000)) & 0xFFFFFFFF
        value = triangle(phase)
        edge = min(i, count - 1 - i)
        if edge < ramp and low != high:  # a held tone loops: no fades
            value = value * edge // ramp
        out.append(value)
    return out


def wav(values):
    data = b"".join(struct.pack("<h", v) for v in values)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    folder = os.path.join(root, "Content", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, (low, high, milliseconds) in SOUNDS.items():
        with open(os.path.join(folder, name + ".wav"), "wb") as f:
            f.write(wav(samples(low, high, milliseconds)))
    test_folder = os.path.join(root, "Tools", "ContentBuild", "TestContent", "Sounds")
    os.makedirs(test_folder, exist_ok=True)
    with open(os.path.join(test_folder, "Engine.wav"), "wb") as f:
        f.write(wav(samples(440, 440, 100)))


if __name__ == "__main__":
    main()
