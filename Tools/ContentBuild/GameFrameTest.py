#!/usr/bin/env python3
"""One frame of the game's built data, drawn by the player on the OpenGL ES
device: the menu's car, its egg and the road under them show their
textures' pixels, tinted by their materials, where the main camera projects
them.

    GameFrameTest.py PLAYER BUNDLE CONTENT WORK

The player (not in batch mode) runs the built BUNDLE for a few seconds of the
menu, the car and its egg held above the start section, with a screenshot
queued before one tick's frame while the run goes on (--screenshot): both
the PNG file the engine writes, decoded here, and the frame the screen
showed (the ".frame" PPM beside it) must hold those pixels. The expected
colours come from the texture generator's own designs, tinted by the colours
of the shop's selected designs (which paint the car's and the egg's
materials at wake); the projected places from the description: the car at
its start, the egg at its spawn point, the camera rig at the menu's offset
from the car with the camera at the distance curve's start.
"""
import importlib.util
import json
import math
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from test_images import decode_png, read_ppm  # noqa: E402

FRAMES, SHOT = 180, 170  # three seconds at 60 frames a second: the camera has closed in
TOLERANCE = 10           # per channel, 8-bit
WINDOW = 6               # pixels around the projected place searched for the colour


def load_generator():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "write-content-textures.py")
    spec = importlib.util.spec_from_file_location("content_textures", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def objects(content, name):
    with open(os.path.join(content, name)) as f:
        return {o["path"]: o for o in json.load(f)["objects"]}


def fields(obj, klass):
    for component in obj["components"]:
        if component["class"] == klass:
            return component.get("fields", {})
    raise KeyError(klass)


def tinted(texel, colour):
    return tuple(round(c * t) for c, t in zip(texel[:3], colour[:3]))


def main():
    player, bundle, content, work = sys.argv[1:5]
    textures = load_generator()
    scene = objects(content, "scene.json")

    # Where things are in the menu: the car held at its start until the run
    # begins, the egg at the car's spawn point; the rig at the menu offset
    # from the car, the camera's distance the curve's value at the start
    # (the car is low).
    car_x, car_y = fields(scene["CarStart"], "Transform")["m_LocalPosition"][:2]
    egg_y = car_y + fields(scene["Car/EggSpawn"], "Transform")["m_LocalPosition"][1]
    rig = fields(scene["CameraRig"], "GameCamera")
    cam_x, cam_y = car_x + rig["offsetMenu"][0], rig["offsetMenu"][1]
    distance = -rig["distanceCurve"]["m_Curve"][0]["value"]
    camera = fields(scene["CameraRig/Main Camera"], "Camera")
    fov = camera["field of view"]

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "root"))
    shot = os.path.join(work, "frame.png")
    run = subprocess.run([player, "--frames", str(FRAMES), "--screenshot", "%d:%s" % (SHOT, shot), "--folders",
                          os.path.join(work, "root"), bundle], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0 or not os.path.exists(shot) or not os.path.exists(shot + ".frame"):
        print(run.stdout[-4000:])
        print("the player wrote no screenshot or no frame (exit %d)" % run.returncode)
        return 1
    if "Player: screenshot queued at tick %d;" % SHOT not in run.stdout:
        print(run.stdout[-4000:])
        print("WRONG: the screenshot was not queued at tick %d" % SHOT)
        return 1
    if "Player: shadow maps prepared: 0\n" not in run.stdout:
        print(run.stdout[-4000:])
        print("WRONG: the game's frames prepared shadow maps, though its light casts none")
        return 1
    images = [("the screenshot", decode_png(shot)), ("the frame shown", read_ppm(shot + ".frame"))]
    width, height, _ = images[1][1]
    if images[0][1][:2] != (width, height):
        print("WRONG: the screenshot is %d x %d, the frame shown %d x %d" % (images[0][1][:2] + (width, height)))
        return 1
    half_h = distance * math.tan(math.radians(fov) / 2)
    half_w = half_h * width / height

    def project(x, y):
        return (width / 2 + (x - cam_x) / half_w * width / 2, height / 2 - (y - cam_y) / half_h * height / 2)

    def near(rows, place, expected):
        px, py = place
        best = None
        for y in range(int(py) - WINDOW, int(py) + WINDOW + 1):
            for x in range(int(px) - WINDOW, int(px) + WINDOW + 1):
                if 0 <= x < width and 0 <= y < height:
                    got = tuple(rows[y][x * 3:x * 3 + 3])
                    error = max(abs(a - b) for a, b in zip(got, expected))
                    if best is None or error < best[0]:
                        best = (error, got, (x, y))
        return best

    # The shop paints the materials at wake with the selected designs' colours.
    shop = next(c["fields"] for o in scene.values() for c in o["components"] if c["class"] == "ShopManager")
    car = next(t for t in shop["carThemes"] if t["selected"])["color1"]
    egg = next(t for t in shop["eggThemes"] if t["selected"])["colorA"]
    checks = [
        # The body's white middle and its stripe row, between the wheels.
        ("the car's body", (car_x + 0.2, car_y), tinted(textures.car(132, 32), car)),
        ("the car's stripe", (car_x + 0.2, car_y - 0.12), tinted(textures.car(132, 20), car)),
        # The shell's middle, below its highlight.
        ("the egg's shell", (car_x, egg_y - 0.1), tinted(textures.egg(36, 34), egg)),
        # The road under the car's front: the grass top, stretched over the 2-unit ground.
        ("the road's grass", (car_x + 1.8, -0.12), textures.road(10, 56)),
        ("the road's light edge", (car_x + 1.8, -0.03), textures.road(10, 62)),
    ]
    failed = 0
    for image, (_, _, rows) in images:
        for what, world, expected in checks:
            place = project(*world)
            error, got, at = near(rows, place, expected[:3])
            verdict = "ok" if error <= TOLERANCE else "WRONG"
            failed += error > TOLERANCE
            print("%s, %s at (%.1f, %.1f): expected %s, nearest %s at %s: %s" % (image, what, place[0], place[1], expected[:3], got, at, verdict))
    if failed:
        print("%d of %d places wrong; the images are %s and %s" % (failed, len(checks) * len(images), shot, shot + ".frame"))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("the screenshot and the frame show the car, the egg and the road")
    return 0


if __name__ == "__main__":
    sys.exit(main())
