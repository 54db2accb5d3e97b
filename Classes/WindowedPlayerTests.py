#!/usr/bin/env python3
"""The windowed player on the game's built data, under an X display.

    WindowedPlayerTests.py CASE PLAYER BUNDLE WORK

Cases:
  frame      at scale 1, the window's pixels read through X after a present
             equal the layer's presented frame, and the frame a headless run
             shows at the same tick of the menu (which is still by then);
  session    a pushed left click on the open screen is one began and one
             ended touch there and starts a run; a finger is a touch (one at a
             time: the game turns multi-touch off);
             mouse events made from a finger are none; focus loss cancels a
             touch held and pauses (ticks without frames) until focus
             returns; minimising and restoring go to the background and
             back; closing the window ends the player with status 0;
  no-display without DISPLAY, --window prints one line and exits 1.
Each prints "passed: CASE" or lines holding WRONG.
"""
import os
import re
import shutil
import subprocess
import sys

SCREEN = ["--scale", "1", "--screen", "320x568"]
SHOT = 200        # the menu has faded in and the camera closed in by then
TOLERANCE = 8     # per channel, 8-bit
OPEN_SCREEN = (160, 300)  # window points, top-left origin


def read_ppm(path):
    with open(path, "rb") as ppm:
        magic, size, _, pixels = ppm.read().split(b"\n", 3)
    width, height = map(int, size.split())
    assert magic == b"P6" and len(pixels) == width * height * 3, path
    return width, height, pixels


def run(args, env=None):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    return done.returncode, done.stdout


def wrong(message, log=""):
    print(log)
    print("WRONG: " + message)
    sys.exit(1)


def compare(a_path, b_path, what):
    a, b = read_ppm(a_path), read_ppm(b_path)
    if a[:2] != b[:2]:
        wrong("%s: sizes %s and %s" % (what, a[:2], b[:2]))
    worst = max(abs(x - y) for x, y in zip(a[2], b[2]))
    if worst > TOLERANCE:
        wrong("%s: a channel differs by %d" % (what, worst))
    if not any(a[2]):
        wrong("%s: the window is black" % what)


def case_frame(player, bundle, work):
    status, log = run([player, "--window", *SCREEN, "--folders", os.path.join(work, "window-root"),
                       "--test-window-capture", "%d:%s" % (SHOT, os.path.join(work, "shot")),
                       "--test-window-event", "%d:close" % (SHOT + 5), bundle])
    if status != 0 or "window capture at pump %d written" % SHOT not in log:
        wrong("the windowed run (status %d)" % status, log)
    compare(os.path.join(work, "shot.window"), os.path.join(work, "shot.frame"), "window and presented frame")
    # The headless reference, on the surfaceless display.
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    status, log = run([player, *SCREEN, "--folders", os.path.join(work, "headless-root"), "--frames", str(SHOT + 5),
                       "--screenshot", "%d:%s" % (SHOT, os.path.join(work, "headless.png")), bundle], env)
    if status != 0:
        wrong("the headless run (status %d)" % status, log)
    compare(os.path.join(work, "shot.window"), os.path.join(work, "headless.png.frame"), "window and headless frame")


def case_session(player, bundle, work):
    x, y = OPEN_SCREEN
    report = os.path.join(work, "report.txt")
    hooks = ["90:down:%d:%d" % (x, y), "93:up:%d:%d" % (x, y),
             "110:finger-down:7:100:400", "111:finger-down:9:200:400", "113:finger-move:7:110:410", "115:finger-up:9:200:400",
             "116:finger-up:7:110:410", "118:touch-mouse-down:50:50", "119:touch-mouse-up:50:50",
             "140:down:%d:%d" % (x, y), "150:focus-lost", "160:up:%d:%d" % (x, y), "190:focus-gained",
             "200:minimize", "215:restore", "230:close"]
    args = [player, "--window", *SCREEN, "--folders", os.path.join(work, "root"), "--report", report]
    for hook in hooks:
        args += ["--test-window-event", hook]
    status, log = run(args + [bundle])
    if status != 0:
        wrong("closing the window: status %d" % status, log)
    # The click; the first finger (the game turns multi-touch off, so the
    # second, down beside it, is not delivered, nor its up); the held click,
    # cancelled by the focus loss (its later up is of nothing down).
    if "Player: window: 3 touches began, 2 ended, 1 cancelled" not in log:
        wrong("the window's touches", log)
    text = open(report).read()
    # The engine's touches have a bottom-left origin.
    press = re.search(r"^(\d+) \S+ press at \(%d, %d\) on open screen$" % (x, 568 - y), text, re.M)
    run_start = re.search(r"^(\d+) \S+ state 2$", text, re.M)
    if not press or not run_start or int(run_start.group(1)) < int(press.group(1)):
        wrong("the click starts no run", text)
    events = re.findall(r"-> application(\w+)\(\)", log)
    after_launch = events[events.index("DidBecomeActive") + 1:]
    expected = ["WillResignActive", "DidBecomeActive",  # focus
                "WillResignActive", "DidEnterBackground", "WillEnterForeground", "DidBecomeActive",  # minimised
                "WillTerminate"]
    paused = re.search(r"summary: \d+ frames, (\d+) paused ticks", log)
    if after_launch != expected or not paused or int(paused.group(1)) < 10:
        wrong("the life cycle: %s" % after_launch, log)


def case_no_display(player, bundle, work):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    status, log = run([player, "--window", bundle], env)
    lines = log.splitlines()
    if status != 1 or len(lines) != 1 or "no display" not in lines[0]:
        wrong("without a display: status %d, %d lines" % (status, len(lines)), log)


def main():
    case, player, bundle, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.chdir(work)
    {"frame": case_frame, "session": case_session, "no-display": case_no_display}[case](player, bundle, work)
    print("passed: " + case)


if __name__ == "__main__":
    main()
