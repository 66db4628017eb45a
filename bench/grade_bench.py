#!/usr/bin/env python3
"""Figures of copyspeed-score --sent: the cost of grading against the sent text, as ratios to
anchors measured in the same run; nothing is asserted. Build in Release for the figures.

1. 1,000 copies of 2,000 characters against a sent text of 2,000: the processor time of the call
   with --sent over the same call without it (goal: at most 2), of the least and the median
   times.
2. 100 of those copies against sent texts of 12,500 to 100,000 characters: each call's processor
   time less the same call's without --sent (the grading's own), over the shortest sent text's,
   beside the ratio of the lengths (linear: the two agree).

Usage: bench/grade_bench.py [path/to/copyspeed-score]   (default build/copyspeed-score)
"""

import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/copyspeed-score"
COPIES = 1000
CHARACTERS = 2000
LINE_WIDTH = 80
RUNS = 21
GOAL_RATIO = 2.0
LONG_COPIES = 100
LONG_LENGTHS = [12_500, 25_000, 50_000, 100_000]
LONG_RUNS = 5

WORD_CHARACTERS = "ETAOINSHRDLUCMFWYPGBVKXQJZ" * 3 + "0123456789" + ".,?/"


def sent_text(rng: random.Random, length: int) -> str:
    """Words of two to seven characters, mostly letters, separated by blanks."""
    words = []
    size = 0
    while size < length:
        word = "".join(rng.choice(WORD_CHARACTERS) for _ in range(rng.randint(2, 7)))
        words.append(word)
        size += len(word) + 1
    return " ".join(words)[:length]


def copy_of(rng: random.Random, sent: str) -> str:
    """The first 2,000 characters of the sent text as a contestant might copy them: about one
    character in fifty missed, mistaken or doubled."""
    copy = []
    for character in sent[:CHARACTERS]:
        roll = rng.random()
        if roll < 0.007:
            continue
        if roll < 0.014 and character != " ":
            copy.append(rng.choice(WORD_CHARACTERS))
            continue
        copy.append(character)
        if roll < 0.02:
            copy.append(character)
    return "".join(copy)[:CHARACTERS]


def write(path: str, text: str) -> None:
    lines = [text[start:start + LINE_WIDTH] for start in range(0, len(text), LINE_WIDTH)]
    with open(path, "w", encoding="ascii") as file:
        file.write("\n".join(lines) + "\n*\n")


def processor_time(arguments: list[str]) -> float:
    """The processor time (user + system) of one run, its output thrown away."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode not in (0, 1):
        sys.exit(f"{' '.join(arguments[:6])} ... exited with {done.returncode}: "
                 f"{done.stderr.decode(errors='replace')}")
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def timings(calls: dict[str, list[str]], runs: int) -> dict[str, list[float]]:
    """Each call's processor times over `runs`, the calls taken in turn so that a slow moment
    of the machine falls on all of them alike."""
    times: dict[str, list[float]] = {name: [] for name in calls}
    for _ in range(runs):
        for name, arguments in calls.items():
            times[name].append(processor_time(arguments))
    return times


def main() -> None:
    rng = random.Random(20)
    with tempfile.TemporaryDirectory() as folder:
        longest = sent_text(rng, max(LONG_LENGTHS))
        sent_paths = {}
        for length in [CHARACTERS, *LONG_LENGTHS]:
            sent_paths[length] = os.path.join(folder, f"sent-{length}.txt")
            write(sent_paths[length], longest[:length])
        copies = []
        for index in range(COPIES):
            copies.append(os.path.join(folder, f"copy-{index:04}.txt"))
            write(copies[-1], copy_of(rng, longest))

        base = [PROGRAM, "--speed", "20", "--format", "csv"]
        print(f"{PROGRAM}: {COPIES} copies of {CHARACTERS} characters, sent text of "
              f"{CHARACTERS}; processor time of {RUNS} runs")
        times = timings({
            "without": base + copies,
            "with": base + ["--sent", sent_paths[CHARACTERS]] + copies,
        }, RUNS)
        # The least time is the one least disturbed by the rest of the machine.
        for label, pick in (("least", min), ("median", statistics.median)):
            without, graded = pick(times["without"]), pick(times["with"])
            print(f"  {label:6}  without --sent {without:.4f} s, with --sent {graded:.4f} s: "
                  f"ratio {graded / without:.2f} (goal: at most {GOAL_RATIO})")

        print(f"{LONG_COPIES} of the copies against longer sent texts; least of {LONG_RUNS} runs")
        few = copies[:LONG_COPIES]
        calls = {"without": base + few}
        for length in LONG_LENGTHS:
            calls[str(length)] = base + ["--sent", sent_paths[length]] + few
        figures = {name: min(values) for name, values in timings(calls, LONG_RUNS).items()}
        print(f"  without --sent {figures['without']:.3f} s")
        shortest = LONG_LENGTHS[0]
        # The grading's own time: the call's over the anchor's.
        grading = {length: figures[str(length)] - figures["without"] for length in LONG_LENGTHS}
        for length in LONG_LENGTHS:
            print(f"  sent text {length:7,}: {figures[str(length)]:.3f} s, grading "
                  f"{grading[length]:.3f} s = {grading[length] / grading[shortest]:.2f} x the "
                  f"{shortest:,}'s for {length / shortest:.2f} x its length")


if __name__ == "__main__":
    main()
