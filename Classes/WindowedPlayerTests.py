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
  promotion  with the publisher's hosts (a loopback server) and reachability
             in the bundle's information, the cross-promotion's interstitial
             covers the menu in the window: the image at its centre over the
             darkened game, the close and validate icons at its corners; a
             click on the close button (over the open screen) starts no run
             and fades it out, a click after starts one; the impression is
             reported;
  no-display without DISPLAY, --window prints one line and exits 1.
Each prints "passed: CASE" or lines holding WRONG.
"""
import http.server
import os
import re
import shutil
import struct
import subprocess
import sys
import threading
import zlib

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


def png(width, height, rgb):
    """A PNG of one opaque colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgb + (255,)) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# The advertisement: 280 x 160 pixels, shown at scale 2 on a 320-point screen
# as 140 x 80 points at (90, 244); the 60-pixel icons are 30 points square.
AD, CLOSE, VALIDATE = (250, 20, 20), (20, 230, 20), (20, 20, 230)
AD_CENTRE, CLOSE_CENTRE, VALIDATE_CENTRE = (160, 284), (110, 304), (210, 304)


def serve_promotion(requests):
    """The publisher's servers on 127.0.0.1: the feed, the pictures, the statistics."""
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            requests.append(self.path)
            base = "http://127.0.0.1:%d" % self.server.server_address[1]
            path = self.path.split("?")[0]
            bodies = {
                "/crosspromo/interstitiel/interstitiel.xml": (
                    "Id:7;Repeat:3;Link:https://store.example/7;Itunesid:12345;Image:%s/ad.png;Appname:eggroll;Video:;"
                    "Headerimage:;Logoimage:;Playimage:;Videoresolution:640x360;Survey:no;\n" % base).encode(),
                "/ad.png": png(280, 160, AD),
                "/iphone/pushnotification/close@2x.png": png(60, 60, CLOSE),
                "/iphone/pushnotification/validate@2x.png": png(60, 60, VALIDATE),
            }
            body = bodies.get(path, b"ok" if path.startswith("/stats/") else None)
            self.send_response(200 if body is not None else 404)
            self.send_header("Content-Length", str(len(body or b"")))
            self.end_headers()
            self.wfile.write(body or b"")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def pixel(ppm, x, y):
    width, _, pixels = ppm
    at = (y * width + x) * 3
    return tuple(pixels[at:at + 3])


def near(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


def case_promotion(player, bundle, work):
    requests = []
    server = serve_promotion(requests)
    host = "http://127.0.0.1:%d" % server.server_address[1]
    # The bundle's information is the application folder's "Info.txt".
    root = os.path.join(work, "root")
    os.makedirs(os.path.join(root, "Application"))
    with open(os.path.join(root, "Application", "Info.txt"), "w") as info:
        info.write("OrvantaPromoServer=%s\nOrvantaImageServer=%s\nZuvevReachabilityFlags=2\n" % (host, host))
    report = os.path.join(work, "report.txt")
    close_x, close_y = CLOSE_CENTRE
    x, y = OPEN_SCREEN
    args = [player, "--window", *SCREEN, "--folders", root, "--report", report,
            "--test-window-capture", "%d:%s" % (SHOT, os.path.join(work, "shot")),
            "--test-window-event", "%d:down:%d:%d" % (SHOT + 10, close_x, close_y),
            "--test-window-event", "%d:up:%d:%d" % (SHOT + 13, close_x, close_y),
            "--test-window-event", "%d:down:%d:%d" % (SHOT + 80, x, y),
            "--test-window-event", "%d:up:%d:%d" % (SHOT + 83, x, y),
            "--test-window-event", "%d:close" % (SHOT + 120), bundle]
    status, log = run(args)
    server.shutdown()
    if status != 0 or "window capture at pump %d written" % SHOT not in log:
        wrong("the windowed run (status %d)" % status, log)
    shot = read_ppm(os.path.join(work, "shot.window"))
    for name, place, colour in (("image", AD_CENTRE, AD), ("close icon", CLOSE_CENTRE, CLOSE), ("validate icon", VALIDATE_CENTRE, VALIDATE)):
        if not near(pixel(shot, *place), colour):
            wrong("the %s at %s: %s" % (name, place, pixel(shot, *place)), log)
    corner = pixel(shot, 5, 5)
    if max(corner) > 255 * 0.2 + TOLERANCE:
        wrong("the backdrop leaves %s at the corner" % (corner,), log)
    compare(os.path.join(work, "shot.window"), os.path.join(work, "shot.frame"), "window and painted frame")
    if not any(path.startswith("/stats/impression.php") for path in requests):
        wrong("no impression: %s" % requests, log)
    text = open(report).read()
    if re.search(r"press at \(%d, %d\)" % (close_x, 568 - close_y), text):
        wrong("the close button's click reached the game", text)
    press = re.search(r"^(\d+) \S+ press at \(%d, %d\) on open screen$" % (x, 568 - y), text, re.M)
    run_start = re.search(r"^(\d+) \S+ state 2$", text, re.M)
    if not press or not run_start or int(run_start.group(1)) < int(press.group(1)):
        wrong("the click after the fade starts no run", text)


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
    {"frame": case_frame, "session": case_session, "promotion": case_promotion, "no-display": case_no_display}[case](player, bundle, work)
    print("passed: " + case)


if __name__ == "__main__":
    main()
