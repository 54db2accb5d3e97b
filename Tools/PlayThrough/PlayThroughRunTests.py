#!/usr/bin/env python3
"""The scripted play-through of the game's data, read from its report.

Usage: PlayThroughRunTests.py CASE PLAYER BUNDLE CONTENT_PLAY_THROUGH_FOLDER
CASE is one of: run, repetition, five-runs, second-process, held-roads. Each plays the
player process on the built folder (Content/PlayThrough/play) and exits
non-zero with the failed checks listed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import traceback
from concurrent.futures import ThreadPoolExecutor

case, player, bundle, folder = sys.argv[1:5]
play = os.path.join(folder, "play")
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def run(report, touches=None, extra=(), env=None):
    command = [play, player, bundle, report, touches or os.path.join(folder, "touches.txt")] + list(extra)
    status = subprocess.run(command, env=env).returncode
    with open(report + ".log", errors="replace") as log_file:
        log = log_file.read()
    check(status == 0, f"player exit status {status} ({' '.join(command)})")
    check("ERROR: AddressSanitizer" not in log and "ERROR: LeakSanitizer" not in log, "sanitizer report in " + report + ".log")
    check(re.search(r"Player: summary: \d+ frames.*shut down", log) is not None, "no clean shutdown in " + report + ".log")
    # The share picture's render texture is made on the batch-mode device too.
    check("RenderTexture.Create failed" not in log, "a render texture was refused in " + report + ".log")
    if not os.path.exists(report):
        failures.append("no report " + report)
        return []
    return parse_file(report)


def parse_file(report):
    with open(report) as report_file:
        return [parse(line) for line in report_file.read().splitlines()]


def parse(line):
    frame, time, event = line.split(" ", 2)
    return int(frame), float(time), event


def first(lines, pattern, after=-1):
    for frame, time, event in lines:
        if frame > after and re.fullmatch(pattern, event):
            return frame, time, event
    return None


def frame_limit():
    with open(os.path.join(folder, "options.txt")) as options:
        return int(re.search(r"--frames (\d+)", options.read()).group(1))


def check_presses(lines):
    # A press lands on the open screen in the menu, on Retry on the game-over panel.
    state, panel = None, None
    for frame, time, event in lines:
        if event.startswith("state "):
            state = int(event.split()[1])
        elif event.startswith("panel "):
            panel = event[len("panel "):]
        elif event.startswith("press at "):
            target = event.split(" on ", 1)[1]
            wanted = {1: "open screen", 2: "open screen"}.get(state)
            if panel == "game over":
                wanted = "button Retry"
            check(target == wanted, f"frame {frame}: press on {target}, in state {state} with panel {panel}; wanted {wanted}")


def check_run(lines):
    events = [event for _, _, event in lines]
    tap = first(lines, r"state 2")
    check(tap is not None, "the run never started")
    if tap is None:
        return
    before = [event for frame, _, event in lines if frame < tap[0]]
    for wanted in ("state 1", "time scale 1", "theme 0", "panel menu", "games played 0"):
        check(wanted in before, f"before the tap: no '{wanted}'")
    check(sum(e.startswith("section spawned") for e in before) == 3, "before the tap: not three sections ahead")
    after = [event for frame, _, event in lines if frame == tap[0]]
    for wanted in ("time scale 1.39999998", "panel game", "games played 1"):
        check(wanted in after, f"at the tap: no '{wanted}'")
    scores = [int(e.split()[1]) for e in events if re.fullmatch(r"score \d+", e)]
    check(all(b == a + 1 or b == 0 for a, b in zip(scores, scores[1:])), f"the score does not rise gate by gate: {scores}")
    check(max(scores) >= 2, f"the held run passed fewer than two gates: {scores}")
    end = first(lines, r"state 3", tap[0])
    check(end is not None and end[0] < frame_limit(), "the egg did not end the run within the frame limit")
    if end is None:
        return
    check(first(lines, r"run end 1: (burst|water|kill zone), .*", end[0] - 1) is not None, "no run end line")
    check((end[0], end[1], "time scale 0.5") in lines, "no time scale 0.5 at the run's end")
    over = first(lines, r"hook GameLogic.DoGameOver", end[0])
    # The egg ends the run in a fixed step, whose time is up to one step (0.02 s)
    # behind the frame's: DoGameOver comes 0.4 s after that, at a frame.
    check(over is not None and 0.4 - 0.02 - 1e-6 <= over[1] - end[1] < 0.4 + 1 / 120.0 + 1e-6, f"DoGameOver not 0.4 s after the end: {over}")
    if over is None:
        return
    at_over = [event for frame, _, event in lines if frame == over[0]]
    check("panel game over" in at_over, "no game-over panel at DoGameOver")
    check(any(e.startswith("kit HeyzapAds ShowWithOptions(") for e in at_over), "no banner at DoGameOver")
    check("hook ScreenshotManager.CaptureWithDelay" in at_over, "no picture requested at DoGameOver")
    picture = first(lines, r"picture taken", over[0] - 1)
    check(picture is not None and 0.3 <= picture[1] - over[1] < 0.3 + 1 / 60.0, f"the picture not taken 0.3 s after DoGameOver: {picture}")
    best = max(scores)
    coins = max([int(e.split()[2]) for e in events if re.fullmatch(r"run coins \d+", e)] or [0])
    check(coins > 0, "no coins counted while held")
    prefs = {e.split()[1]: e.split()[3] for e in events if e.startswith("preference ")}
    for key, value in (("GamesPlayed", 1), ("BestScore", best), ("Coins", coins), ("TotalCoins", coins)):
        check(prefs.get(key) == str(value), f"saved {key} {prefs.get(key)}, wanted {value}")
    submitted = [e for e in events if "SubmitScore(" in e]
    check(submitted == ([f"kit UM_GameServiceManager SubmitScore(leaderboard.best_score,{best})"] if best >= 1 else []),
          f"SubmitScore calls {submitted} for best {best}")
    retry = first(lines, r"press at .* on button Retry", over[0])
    check(retry is not None, "retry never pressed")
    if retry is None:
        return
    back = first(lines, r"state 1", retry[0])
    check(back is not None, "no menu after retry")
    if back is None:
        return
    at_back = [event for frame, _, event in lines if frame == back[0]]
    check("panel menu" in at_back and "hook Car.OnGameInit" in at_back, "the menu and the car's start are not back together")
    check(sum(e.startswith("section returned") for e in at_back) == 3 and sum(e.startswith("section spawned") for e in at_back) == 3,
          "the road is not rebuilt at the menu")
    check(lines[-1][0] - back[0] == 120, "the run does not stop two seconds after the menu is back")


# A held run ends within this many frames of the press that drives it, on any
# road (touches-five-runs.txt holds each run this long).
HELD_FRAMES = 1500
# The kinds whose sections end a held run: the bomb's and the water pit's.
ENDING_KINDS = {2, 4}
# Seeds of the run: the road's shuffles are seeded from the run's seed alone
# (never from the clock: a launch pause or a slower start deals the same
# road). These deal every order of three different kinds among them, so
# each kind comes first and each pair of kinds follows each other.
HELD_SEEDS = tuple(range(25))


def held_run(work, seed):
    # Tap the open screen, then hold from frame 60 on: the run must end.
    touches = os.path.join(work, f"held-{seed}-touches.txt")
    with open(touches, "w") as touch_file:
        touch_file.write("".join(f"{frame}:0:{kind}:160:300\n" for frame, kind in ((40, "down"), (42, "up"), (60, "down"))))
    lines = run(os.path.join(work, f"held-{seed}.txt"), touches=touches, extra=("--seed", str(seed), "--frames", str(62 + HELD_FRAMES)))
    sections = [(int(m.group(1)), float(m.group(2))) for _, _, e in lines for m in [re.fullmatch(r"section spawned id (\d+) at \(([^,]+), .*\)", e)] if m]
    hold = first(lines, r"press at .* on open screen", 42)
    end = first(lines, r"run end 1: (burst|water|kill zone), egg at \(([^,]+), .*")
    if hold is None or end is None or end[0] - hold[0] > HELD_FRAMES:
        failures.append(f"seed {seed}: the held run on sections {[k for k, _ in sections[:3]]} does not end within {HELD_FRAMES} frames")
        return sections[:3]
    # It ends in the first section of an ending kind: it passed every section before it.
    x = float(re.search(r"egg at \(([^,]+),", end[2]).group(1))
    ending = next(((at, sections[i + 1][1] if i + 1 < len(sections) else float("inf")) for i, (kind, at) in enumerate(sections) if kind in ENDING_KINDS), None)
    check(ending is not None and ending[0] <= x < ending[1],
          f"seed {seed}: the held run on sections {[k for k, _ in sections[:3]]} ends at x {x}, not in the first section of kind {sorted(ENDING_KINDS)}")
    return sections[:3]


def read(path):
    with open(path) as text:
        return text.read()


with tempfile.TemporaryDirectory() as work:
    report = os.path.join(work, "report.txt")
    try:
        if case == "run":
            lines = run(report)
            check_run(lines)
            check_presses(lines)
            check(read(report) == read(os.path.join(folder, "expected-report.txt")),
                  "the report differs from Content/PlayThrough/expected-report.txt (diff " + report + ")")
        elif case == "repetition":
            run(report)
            for name, extra in (("again", ()), ("processors-1", ("--processors", "1")), ("processors-2", ("--processors", "2"))):
                other = os.path.join(work, name + ".txt")
                run(other, extra=extra)
                check(read(other) == read(report), f"the {name} report differs")
            changed = os.path.join(work, "touches.txt")
            with open(changed, "w") as touches:
                touches.write(read(os.path.join(folder, "touches.txt")).replace("540:0:up", "300:0:up"))
            run(os.path.join(work, "changed.txt"), touches=changed)
            check(read(os.path.join(work, "changed.txt")) != read(report), "a changed touch file leaves the report as it was")
            # The retry's new theme is the engine generator's draw: seed 5 (the
            # options') turns it to 1, seed 3 keeps 0.
            seeded = run(os.path.join(work, "seed-3.txt"), extra=("--seed", "3"))
            themes = lambda lines: [event for _, _, event in lines if event.startswith("theme ")]
            check(themes(parse_file(report)) == ["theme 0", "theme 1"] and themes(seeded) == ["theme 0"],
                  f"themes {themes(parse_file(report))} for seed 5 and {themes(seeded)} for seed 3")
        elif case == "second-process":
            env = dict(os.environ, PLAY_THROUGH_FOLDER=os.path.join(work, "play"))
            first_lines = run(report, env=env)
            prefs = {e.split()[1]: e.split()[3] for _, _, e in first_lines if e.startswith("preference ")}
            second = run(os.path.join(work, "second.txt"), extra=("--frames", "30"), env=env)
            opening = [e for f, _, e in second if f == 1]
            for key, name in (("BestScore", "best score"), ("Coins", "coins")):
                check(f"{name} {prefs.get(key)}" in opening, f"the second process does not start with the stored {name} {prefs.get(key)}")
        elif case == "five-runs":
            # Played as it stands and again after a launch pause of 14 ticks
            # (the touches as much later): the road is dealt from the seed,
            # so both runs see the same sections and each run ends while held.
            with open(os.path.join(folder, "touches-five-runs.txt")) as touch_file:
                script = [line.split(":", 1) for line in touch_file.read().splitlines() if line and not line.startswith("#")]
            roads = []
            for pause in (0, 14):
                touches = os.path.join(work, f"five-runs-{pause}-touches.txt")
                with open(touches, "w") as touch_file:
                    touch_file.write("".join(f"{int(frame) + pause}:{rest}\n" for frame, rest in script))
                extra = ("--frames", str(8747 + pause)) + (("--pause", f"0:{pause}") if pause else ())
                lines = run(os.path.join(work, f"five-runs-{pause}.txt"), touches=touches, extra=extra)
                check_presses(lines)
                events = [e for _, _, e in lines]
                ends = [f for f, _, e in lines if e == "state 3"]
                check(len(ends) == 5, f"pause {pause}: {len(ends)} runs ended, wanted 5")
                shows = [f for f, _, e in lines if re.fullmatch(r"kit HeyzapAds Show\(interstitial.*", e)]
                check(len(shows) == 1 and len(ends) == 5 and shows[0] >= ends[4], f"pause {pause}: interstitials at {shows}, runs ended at {ends}")
                check(sum("startSession(" in e for e in events) == 1, f"pause {pause}: not one analytics session")
                promotions = [t for _, t, e in lines if e == "promotion requested"]
                check(len(promotions) == 1 and 0.1 <= promotions[0] < 0.1 + 2 / 60.0,
                      f"pause {pause}: promotion requests at game times {promotions}, wanted one 0.1 s in")
                backs = [f for f, _, e in lines if e == "state 1"]
                check(len(backs) == 6 and backs[-1] > ends[-1], f"pause {pause}: the menu not back after each of the runs: {backs}")
                roads.append([re.sub(r"^section spawned id (\d+) at .*", r"\1", e) for e in events if e.startswith("section spawned")])
            check(roads[0] == roads[1], f"a launch pause deals another road: {roads[0]} and {roads[1]}")
        elif case == "held-roads":
            with ThreadPoolExecutor(3) as pool:
                orders = [[kind for kind, _ in road] for road in pool.map(lambda seed: held_run(work, seed), HELD_SEEDS)]
            kinds = {kind for order in orders for kind in order}
            pairs = {(a, b) for order in orders for a, b in zip(order, order[1:])}
            check(len(kinds) >= 4 and {order[0] for order in orders} == kinds and pairs == {(a, b) for a in kinds for b in kinds if a != b},
                  f"the seeds do not deal each kind first and each pair: {orders}")
        else:
            sys.exit("unknown case " + case)
    except Exception:
        failures.append("the test raised:\n" + traceback.format_exc())
    # On a failure the players' reports and logs stay beside the test, and
    # are shown: a failure that does not come back can still be read.
    kept = os.path.join(os.getcwd(), f"PlayThroughRun-{case}-failed")
    shutil.rmtree(kept, ignore_errors=True)
    if failures:
        shutil.copytree(work, kept)
        for folder_path, _, names in sorted(os.walk(kept)):
            for name in sorted(names):
                path = os.path.join(folder_path, name)
                print(f"---- {path}")
                with open(path, errors="replace") as kept_file:
                    print(kept_file.read(), end="")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
