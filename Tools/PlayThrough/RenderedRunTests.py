#!/usr/bin/env python3
"""The scripted play-through rendered on the OpenGL ES device: its report,
its reference frames and the hashes of its frames.

Usage: RenderedRunTests.py CASE PLAYER BUNDLE CONTENT_PLAY_THROUGH_FOLDER
CASE is one of:
  rendered      the scripted run (Content/PlayThrough/play) on the device and
                in batch mode give the same report; the frames of
                reference-frames.txt (the scripted run's and those of runs
                with touches of their own), shrunk to the game's point size,
                match reference/NAME.png within a tolerance, with the menus'
                panel there at each;
  frame-hashes  the run with --frame-hashes twice, and pinned to one
                processor, gives the same hashes (and the same report); in
                batch mode the option is refused;
  window        the windowed player (under an X display) shows the menu after
                its fade as reference/menu.png, within the same tolerance;
  regenerate    writes reference/NAME.png from this player's frames (on
                purpose only: Content/PlayThrough/README.md).
Each check that fails prints a line starting "FAILED:" and the exit status is
1. A failed case keeps its folder, RenderedRun-CASE/ in the working folder
(the test's, in the build tree), with the reports, the logs, the shots and,
beside each shot that differs, NAME.diff.png: the reference, the shot and
the shot in grey with the differing pixels in red, side by side.
"""
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TestImages"))
from test_images import compare_images, decode_png, encode_png, read_ppm, shrink  # noqa: E402

# A pixel differs when one of its channels is more than this many levels
# away; a frame matches while at most this share of its pixels differs. The
# references are kept as files, while a processor of another kind may round
# the software rasteriser's results differently (by a level or two, along
# edges): the bound is loose for that and tight enough that a sprite, a
# button or a line of text that moved, went or came shows.
TOLERANCE = 6
SHARE = 0.0025
# The report's frame of a player tick: the start draws two frames before tick 0.
FRAME_OF_TICK = 3
# The frame-hash runs hash every this many ticks.
HASH_TICKS = 5
# The windowed player: the menu after its fade, in real time (60 pumps a second).
WINDOW_PUMP = 120

case, player, bundle, folder = sys.argv[1:5]
play = os.path.join(folder, "play")
references = os.path.join(folder, "reference")
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def read(path):
    with open(path, errors="replace") as text:
        return text.read()


def run(report, touches=None, extra=(), rendered=True, cpus=None):
    """Plays the run through the play script; its report's lines, split in
    (frame, event), or [] when the player failed."""
    env = dict(os.environ, PLAY_THROUGH_RENDERED="1" if rendered else "0")
    command = [play, player, bundle, report, touches or os.path.join(folder, "touches.txt")] + list(extra)
    status = subprocess.run(command, env=env, preexec_fn=(lambda: os.sched_setaffinity(0, cpus)) if cpus else None).returncode
    log = read(report + ".log") if os.path.exists(report + ".log") else ""
    check(status == 0, f"player exit status {status} ({' '.join(command)}; log {report}.log)")
    check("ERROR: AddressSanitizer" not in log and "ERROR: LeakSanitizer" not in log, f"sanitizer report in {report}.log")
    check(not rendered or "OpenGL ES" in log, f"the rendered run did not start on the OpenGL ES device ({report}.log)")
    if status != 0 or not os.path.exists(report):
        return []
    return [(int(frame), event) for frame, _, event in (line.split(" ", 2) for line in read(report).splitlines())]


def point_scale():
    """The options' pixels per point (the player's default 2): shots shrink by it."""
    match = re.search(r"--scale (\d+)", read(os.path.join(folder, "options.txt")))
    return int(match.group(1)) if match else 2


def reference_frames():
    """(name, tick, touches file or None, panel) of reference-frames.txt."""
    frames = []
    for number, line in enumerate(read(os.path.join(folder, "reference-frames.txt")).splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split(None, 3)
        if len(fields) != 4 or not fields[1].isdigit() or not re.fullmatch(r"[a-z0-9-]+", fields[0]):
            sys.exit(f"reference-frames.txt:{number}: expected NAME TICK TOUCHES PANEL: {line}")
        if fields[0] in (name for name, _, _, _ in frames):
            sys.exit(f"reference-frames.txt:{number}: a second frame named {fields[0]}")
        frames.append((fields[0], int(fields[1]), None if fields[2] == "-" else os.path.join(folder, fields[2]), fields[3].strip()))
    return frames


def panel_at(lines, tick):
    panel = None
    for frame, event in lines:
        if frame > tick + FRAME_OF_TICK:
            break
        if event.startswith("panel "):
            panel = event[len("panel "):]
    return panel


def shoot(work):
    """Renders every reference frame: {name: (tick, shot path)}, each shot
    checked for the panel open at its tick. The scripted run's report is
    returned too (None when it failed)."""
    frames = reference_frames()
    shots, scripted = {}, None
    for touches in dict.fromkeys(touches for _, _, touches, _ in frames):
        group = [f for f in frames if f[2] == touches]
        label = "scripted" if touches is None else os.path.splitext(os.path.basename(touches))[0]
        extra = []
        for name, tick, _, _ in group:
            shots[name] = (tick, os.path.join(work, name + ".shot.png"))
            extra += ["--screenshot", f"{tick}:{shots[name][1]}"]
        if touches is not None:
            extra += ["--frames", str(max(tick for _, tick, _, _ in group) + 2)]
        report = os.path.join(work, label + ".txt")
        lines = run(report, touches, extra)
        if touches is None:
            scripted = report if lines else None
        for name, tick, _, panel in group:
            seen = panel_at(lines, tick)
            check(not lines or seen == panel, f"tick {tick} ({name}): the panel open is {seen!r}, reference-frames.txt says {panel!r} ({report})")
    return shots, scripted


def matches(where, shot, reference, diff):
    """Checks shot against reference; on a difference writes the diff picture."""
    share, picture = compare_images(shot, reference, TOLERANCE)
    print(f"{where}: {share:.3%} of the pixels differ")
    if share <= SHARE:
        return
    if picture is None:
        failures.append(f"{where}: the shot is {shot[0]} x {shot[1]}, the reference {reference[0]} x {reference[1]}")
    else:
        encode_png(diff, picture)
        failures.append(f"{where}: {share:.2%} of the pixels differ by more than {TOLERANCE} levels "
                        f"(at most {SHARE:.2%} may); diff image {diff}")


def case_rendered(work):
    shots, scripted = shoot(work)
    batch = os.path.join(work, "batch.txt")
    if run(batch, rendered=False) and scripted is not None:
        check(read(scripted) == read(batch), f"the rendered run's report differs from the batch-mode run's: diff {scripted} {batch}")
    scale = point_scale()
    for name, (tick, path) in shots.items():
        reference = os.path.join(references, name + ".png")
        if not os.path.exists(path):
            failures.append(f"tick {tick} ({name}): no screenshot {path}")
            continue
        if not os.path.exists(reference):
            failures.append(f"tick {tick} ({name}): no reference frame {reference} (Content/PlayThrough/README.md: regenerating)")
            continue
        shot = shrink(decode_png(path), scale)
        matches(f"tick {tick} ({name})", shot, decode_png(reference), os.path.join(work, name + ".diff.png"))


def case_frame_hashes(work):
    # In batch mode no frame is shown: the option is refused before start-up.
    refused = subprocess.run([player, "-batchmode", "--frame-hashes", str(HASH_TICKS), "--report", os.path.join(work, "batch.txt"), bundle],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    check(refused.returncode == 1 and refused.stdout.startswith("player: --frame-hashes needs the rendering device"),
          f"-batchmode --frame-hashes: status {refused.returncode}, output {refused.stdout[:300]!r}")
    everywhere = sorted(os.sched_getaffinity(0))
    reports = {}
    for label, cpus in (("first", None), ("second", None), ("one-processor", {everywhere[0]})):
        reports[label] = os.path.join(work, label + ".txt")
        lines = run(reports[label], extra=("--frame-hashes", str(HASH_TICKS)), cpus=cpus)
        if not lines:
            return
        hashes = [(frame, event) for frame, event in lines if event.startswith("frame hash ")]
        if label == "first":
            first = hashes
            wanted = [t + FRAME_OF_TICK for t in range(0, lines[-1][0] - FRAME_OF_TICK + 1, HASH_TICKS)]
            check([frame for frame, _ in hashes] == wanted, f"hash lines at frames {[f for f, _ in hashes][:5]}..., wanted every {HASH_TICKS} ticks from frame {FRAME_OF_TICK}")
            # A picture that never changes (a black screen) would repeat trivially.
            check(len({h for _, h in hashes}) > len(hashes) // 2, f"{len({h for _, h in hashes})} different frames among {len(hashes)} hashed")
        else:
            differing = [f"frame {a[0]}: {a[1][11:]} and {b[1][11:]}" for a, b in zip(first, hashes) if a != b]
            check(len(hashes) == len(first) and not differing,
                  f"the {label} run's frame hashes ({'processor ' + str(everywhere[0]) if cpus else 'processors ' + str(everywhere)}) differ "
                  f"from the first run's (processors {everywhere}): {len(hashes)} and {len(first)} lines; {differing[:5]}")
            check(read(reports[label]) == read(reports["first"]), f"the {label} run's report differs: diff {reports['first']} {reports[label]}")


def case_window(work):
    capture = os.path.join(work, "window")
    command = [player, "--window", "--options", os.path.join(folder, "options.txt"), "--kits", os.path.join(folder, "kits.txt"),
               "--test-window-capture", f"{WINDOW_PUMP}:{capture}", "--test-window-event", f"{WINDOW_PUMP + 5}:close", bundle]
    done = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    with open(os.path.join(work, "window.log"), "w") as log:
        log.write(done.stdout)
    if done.returncode != 0 or not os.path.exists(capture + ".window"):
        failures.append(f"the windowed player (status {done.returncode}) wrote no window capture ({os.path.join(work, 'window.log')})")
        return
    matches(f"the window at pump {WINDOW_PUMP} (menu)", read_ppm(capture + ".window"), decode_png(os.path.join(references, "menu.png")),
            os.path.join(work, "menu.diff.png"))


def regenerate(work):
    shots, _ = shoot(work)
    if failures:
        return
    os.makedirs(references, exist_ok=True)
    for stale in {f for f in os.listdir(references) if f.endswith(".png")} - {name + ".png" for name in shots}:
        os.remove(os.path.join(references, stale))
    scale = point_scale()
    for name, (tick, path) in shots.items():
        encode_png(os.path.join(references, name + ".png"), shrink(decode_png(path), scale))
        print(f"tick {tick}: {os.path.join(references, name + '.png')}")


work = os.path.join(os.getcwd(), "RenderedRun-" + case)
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
cases = {"rendered": case_rendered, "frame-hashes": case_frame_hashes, "window": case_window, "regenerate": regenerate}
if case not in cases:
    sys.exit("unknown case " + case)
try:
    cases[case](work)
except Exception as error:  # a shot that cannot be decoded, a report cut short
    failures.append(f"the test raised {type(error).__name__}: {error}")
for failure in failures:
    print("FAILED:", failure)
if failures:
    print("kept:", work)
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print("passed:", case)
