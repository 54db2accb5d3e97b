#!/usr/bin/env python3
"""The scripted play-through of the game's data, read from its report.

Usage: PlayThroughRunTests.py CASE PLAYER BUNDLE CONTENT_PLAY_THROUGH_FOLDER
CASE is one of: run, repetition, five-runs, second-process, held-roads, sounds. Each plays the
player process on the built folder (Content/PlayThrough/play) and exits
non-zero with the failed checks listed.
"""
import array
import importlib.util
import math
import os
import re
import struct
import shutil
import subprocess
import sys
import tempfile
import traceback
from concurrent.futures import ThreadPoolExecutor
from operator import mul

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


def read_bytes(path):
    with open(path, "rb") as data:
        return data.read()


# The clips' bands (lowest Hz, highest Hz, milliseconds), from the script
# that writes them.
_sounds_spec = importlib.util.spec_from_file_location(
    "write_content_sounds", os.path.join(folder, "..", "..", "Tools", "ContentBuild", "write-content-sounds.py"))
_sounds_module = importlib.util.module_from_spec(_sounds_spec)
_sounds_spec.loader.exec_module(_sounds_module)
BANDS = _sounds_module.SOUNDS
# A frame is 1/60 s; the kit renders whole blocks of its DSP buffer (1024
# frames at 48 kHz), so a sound starts at the first block rendered after its
# frame: up to one block after the frame's first sample.
FRAME_SAMPLES = 800
# Below this amplitude a band is silent (of a clip's 12000 peak) while no
# clip plays.
QUIET = 20
# While clips play, what they leave in other bands scales with them: the
# clips are triangles written at 22050 Hz without band limiting, so their
# upper harmonics fold back over every band (a 2 kHz clip's 11th lands near
# 600 Hz at 1/121 of its amplitude). A band is heard above the louder of
# 2 x QUIET and this share of the loudest clip that plays (30 dB below it;
# what is folded stays below 1/70), and a clip a source plays by mistake
# sounds at its own level.
LEAKAGE = 1 / 32
BLOCK_SAMPLES = 1024
# The engine's pitch runs from 1 to 2 (Car.Update).
ENGINE_PITCHES = (1.0, 2.0)


def read_wav(path):
    """The rate and the mono sum of a 16-bit WAV's channels."""
    data = read_bytes(path)
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(path + " is not a WAV file")
    position, channels, rate = 12, 0, 0
    while position + 8 <= len(data):
        tag, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if tag == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if bits != 16:
                raise ValueError(f"{path}: {bits}-bit samples")
        elif tag == b"data":
            samples = array.array("h")
            samples.frombytes(body[:len(body) // 2 * 2])
            mono = array.array("f", samples[0::channels])
            for channel in range(1, channels):
                mono = array.array("f", map(float.__add__, mono, array.array("f", samples[channel::channels])))
            return rate, mono
        position += 8 + size + (size & 1)
    raise ValueError(path + " has no data")


class Spectrum:
    """Tone amplitudes of a mono signal in frame-long Hann windows, by
    Goertzel-style dot products (the signal is averaged down by 4 first:
    every band lies below 4 kHz). The amplitude of a sine of amplitude A is A."""

    DECIMATION = 4

    def __init__(self, rate, mono):
        d = self.DECIMATION
        self.rate = rate / d
        self.signal = array.array("f", map(lambda a, b, c, e: (a + b + c + e) * 0.25, mono[0::d], mono[1::d], mono[2::d], mono[3::d]))
        self.size = FRAME_SAMPLES // d
        self.hann = [0.5 - 0.5 * math.cos(2 * math.pi * (n + 0.5) / self.size) for n in range(self.size)]
        self.tables = {}

    def windows(self):
        return len(self.signal) // self.size

    def amplitude(self, frequency, sample):
        """At the window starting at that sample of the full-rate signal."""
        if frequency not in self.tables:
            w = 2 * math.pi * frequency / self.rate
            norm = 2 / sum(self.hann)
            self.tables[frequency] = ([h * math.cos(w * n) * norm for n, h in enumerate(self.hann)],
                                      [h * math.sin(w * n) * norm for n, h in enumerate(self.hann)])
        cosines, sines = self.tables[frequency]
        start = max(0, sample // self.DECIMATION)
        window = self.signal[start:start + self.size]
        if len(window) < self.size:
            return 0.0
        return math.hypot(sum(map(mul, window, cosines)), sum(map(mul, window, sines)))


def band_probes(low, high):
    return sorted({low, (low + high) // 2, high})


def sound_lines(lines):
    """The report's sounds: (frame, game time, clip, object, pitch), the
    coin's pitch as the game sets it (0.9 + 0.1 x the coins of the streak;
    a streak ends 0.7 s of game time after its last coin)."""
    sounds, streak, last_coin = [], 0, None
    for frame, time, event in lines:
        match = re.fullmatch(r"sound (\S+) on (.+)", event)
        if not match:
            continue
        clip = match.group(1).rsplit("/", 1)[-1]
        pitch = 1.0
        if clip == "Coin":
            streak = streak + 1 if last_coin is not None and time - last_coin < 0.7 else 1
            last_coin = time
            pitch = 0.9 + 0.1 * streak
        sounds.append((frame, time, clip, match.group(2), pitch))
    return sounds


def check_sounds(name, lines, wav):
    """The WAV against the report: each sound line's clip starts within a
    block of its frame, no band sounds without a line, the engine sounds
    from the run's start to its end and rises while the screen is held."""
    rate, mono = read_wav(wav)
    check(rate == 48000, f"{name}: audio at {rate} Hz")
    spectrum = Spectrum(rate, mono)
    sounds = sound_lines(lines)
    check(sounds, f"{name}: no sound lines")
    if not sounds or rate != 48000:
        return
    unknown = sorted({clip for _, _, clip, _, _ in sounds if clip not in BANDS})
    check(not unknown, f"{name}: sounds of unknown clips {unknown}")
    # The WAV starts with the kit, a few frames into the run; the menu is
    # silent, so the first sound's first sample fixes the frames' origin.
    loud = next((i for i, v in enumerate(mono) if abs(v) > 64), None)
    check(loud is not None, f"{name}: the WAV is silent")
    if loud is None or unknown:
        return
    origin = sounds[0][0] * FRAME_SAMPLES - loud

    def frame_sample(frame):
        return frame * FRAME_SAMPLES - origin

    ends = [f for f, _, e in lines if e == "hook Car.OnGameOver"]
    last_frame = lines[-1][0]
    # Each line's clip plays until its length has passed or its source
    # starts the next one.
    active = []
    for i, (frame, time, clip, path, pitch) in enumerate(sounds):
        low, high, milliseconds = BANDS[clip]
        cut = next((f for f, _, _, p, _ in sounds[i + 1:] if p == path), last_frame + 1)
        if clip == "Engine":
            end = min(cut, next((f for f in ends if f >= frame), last_frame))
            active.append((frame, end, low * ENGINE_PITCHES[0], high * ENGINE_PITCHES[1]))
        else:
            active.append((frame, min(cut, frame + math.ceil(milliseconds / 1000 * 60 / pitch)), low * pitch, high * pitch))
    # Each line's onset: where the amplitude at the clip's first frequency
    # (scaled by its pitch) first reaches half of what it reaches in its
    # first two blocks, searched from three frames before the line. Left out:
    # a clip its source cuts within two frames (the kit renders whole blocks:
    # it may never sound), and one started again while its band still sounds
    # (its source restarting it, or another clip of that band): no onset shows.
    steadies = []
    for i, (frame, time, clip, path, pitch) in enumerate(sounds):
        low = BANDS[clip][0] * pitch
        expected = frame_sample(frame)
        span = min(2 * BLOCK_SAMPLES, (active[i][1] - frame) * FRAME_SAMPLES)
        steady = max(spectrum.amplitude(low, expected + step) for step in range(0, max(span, 100), 100))
        steadies.append(steady)
        if active[i][1] - frame <= 2 or any(start < frame <= end + 1 and lo - 100 <= low <= hi + 100 for start, end, lo, hi in active[:i]):
            continue
        onset = None
        if steady > QUIET:
            for step in range(-3 * FRAME_SAMPLES, 3 * FRAME_SAMPLES, 50):
                if spectrum.amplitude(low, expected + step) >= steady / 2:
                    onset = expected + step + FRAME_SAMPLES // 2
                    break
        check(onset is not None and -FRAME_SAMPLES // 2 <= onset - expected <= BLOCK_SAMPLES + FRAME_SAMPLES // 2,
              f"{name}: frame {frame}: {clip} on {path} starts at sample {onset}, wanted within a block of {expected} (amplitude {steady:.0f})")

    playing = list(zip(active, steadies))
    for i, (frame, _, clip, _, _) in enumerate(sounds):
        if clip == "Engine":
            after = min([f for f, _, c, _, _ in sounds[i + 1:] if c == "Engine"] + [last_frame])
            check_engine(name, spectrum, lines, frame, active[i][1], after, playing[:i] + playing[i + 1:], frame_sample)

    # No band sounds without a line.
    failed = set()
    for window in range(spectrum.windows()):
        frame = (window * FRAME_SAMPLES + origin) / FRAME_SAMPLES
        threshold = heard_above(playing, frame)
        for clip, (low, high, _) in sorted(BANDS.items()):
            if clip in failed:
                continue
            heard = [(f, a) for f in band_probes(low, high) for a in [spectrum.amplitude(f, window * FRAME_SAMPLES)] if a > threshold]
            if not heard:
                continue
            explained = explains(playing, frame, heard)
            check(explained, f"{name}: the {clip} band ({low} to {high} Hz) sounds at frame {frame:.0f} without a sound line "
                             f"(amplitude {max(a for _, a in heard):.0f}, heard above {threshold:.0f})")
            if not explained:
                failed.add(clip)


def heard_above(playing, frame):
    """The amplitude above which a band is heard at a frame: the louder of
    2 x QUIET and the share LEAKAGE of the loudest line playing within a
    window's width of it. playing: ((start, end, lowest Hz, highest Hz), level)."""
    return max([2 * QUIET] + [level * LEAKAGE for (start, end, _, _), level in playing if start - 2 <= frame <= end + 3])


def explains(playing, frame, heard):
    """Whether the lines playing explain what is heard ((Hz, amplitude)) at a
    frame: a line's clip, or its third or fifth harmonic at up to twice what
    a triangle has there (a ninth and a 25th of it), plays within a window's
    width of the frame at a heard frequency; or a line starts or ends within
    a window, which spreads a little of its clip over every band: up to an
    eighth of it. playing: ((start, end, lowest Hz, highest Hz), level)."""
    margin = 150
    loudest = max(a for _, a in heard)
    return any(start - 2 <= frame <= end + 3 and any(h * low - margin <= f <= h * high + margin and a <= 2 * level / (h * h)
                                                     for f, a in heard for h in (1, 3, 5))
               or any(edge - 1 <= frame <= edge + 2 for edge in (start, end)) and loudest <= level / 8
               for (start, end, low, high), level in playing)


def engine_probes(pitches=ENGINE_PITCHES):
    low, high, _ = BANDS["Engine"]
    return range(int(low * pitches[0]), int(high * pitches[1]) + 1, 25)


def engine_frequency(spectrum, sample):
    probes = engine_probes()
    return max(probes, key=lambda f: spectrum.amplitude(f, sample)), max(spectrum.amplitude(f, sample) for f in probes)


def check_engine(name, spectrum, lines, start, end, after, others, frame_sample):
    """The engine sounds from its start to the run's end, its pitch rising
    while the screen is held: 1 at the run's start, 2 some 40 frames into the
    hold. From three frames after the end (the stop's block rendered) for a
    second, or until the next engine line, it is silent at every pitch the
    car gives it (0.5 once the run is over) where no other line's clip
    (others: (line, level)) explains the frequency."""
    quiet = [frame for frame in range(start + 2, end - 1, 10) if engine_frequency(spectrum, frame_sample(frame))[1] < 300]
    check(not quiet, f"{name}: the engine silent at frames {quiet[:5]} of its run {start} to {end}")
    for frame in range(end + 3, min(end + 63, after - 2)):
        threshold = heard_above(others, frame)
        heard = [(f, a) for f in engine_probes((0.5, ENGINE_PITCHES[1])) for a in [spectrum.amplitude(f, frame_sample(frame))] if a > threshold]
        unexplained = [(f, a) for f, a in heard if not explains(others, frame, [(f, a)])]
        check(not unexplained, f"{name}: the engine still sounds at frame {frame} after the run's end at frame {end} "
                               f"({max([a for _, a in unexplained] + [0]):.0f} at {[f for f, _ in unexplained][:3]} Hz, heard above {threshold:.0f})")
        if unexplained:
            break
    low = BANDS["Engine"][0]
    first_frequency, _ = engine_frequency(spectrum, frame_sample(start + 1))
    check(abs(first_frequency - low) <= 25, f"{name}: the engine starts at {first_frequency} Hz, wanted {low}")
    hold = first(lines, r"press at .* on open screen", start)
    if hold is None or hold[0] + 45 >= end:
        return
    frequencies = [engine_frequency(spectrum, frame_sample(frame))[0] for frame in range(hold[0], hold[0] + 45, 3)]
    check(all(b >= a - 25 for a, b in zip(frequencies, frequencies[1:])) and frequencies[-1] >= 2 * low - 50,
          f"{name}: the engine's frequency while held from frame {hold[0]}: {frequencies}, wanted a rise to {2 * low}")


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
        elif case == "sounds":
            # The scripted run three times (processors unset, 1 and 2) and the
            # five runs, each with its audio: every WAV read against its
            # report, the scripted run's bytes the same each time.
            wavs = []
            for extra in ((), ("--processors", "1"), ("--processors", "2")):
                wav = os.path.join(work, f"run{len(wavs)}.wav")
                lines = run(os.path.join(work, f"run{len(wavs)}.txt"), extra=extra + ("--audio-out", wav))
                wavs.append(wav)
                if len(wavs) == 1:
                    check_sounds("the scripted run", lines, wav)
                else:
                    check(read_bytes(wav) == read_bytes(wavs[0]), f"the audio with {' '.join(extra)} differs")
            five = os.path.join(work, "five-runs.wav")
            lines = run(os.path.join(work, "five-runs.txt"), touches=os.path.join(folder, "touches-five-runs.txt"),
                        extra=("--frames", "8747", "--audio-out", five))
            check_sounds("the five runs", lines, five)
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
            for name in sorted(n for n in names if not n.endswith(".wav")):
                path = os.path.join(folder_path, name)
                print(f"---- {path}")
                with open(path, errors="replace") as kept_file:
                    print(kept_file.read(), end="")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
