#!/usr/bin/env python3
"""Figures of copyspeed-score on a pile of copies: 1,000 legal copies of 2,000 characters each,
scored in one call, in each output format. Prints the best and the median wall time of a few runs
and their processor time (user + system); nothing is asserted. Build in Release for the figure.

Usage: bench/score_bench.py [path/to/copyspeed-score]   (default build/copyspeed-score)
"""

import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/copyspeed-score"
COPIES = 1000
CHARACTERS = 2000
LINE_WIDTH = 80
RUNS = 7
GOAL_S = 0.5
# Letters and blanks only: every copy is legal and its tally fits, so each goes all the way
# through the check, the tally and the figures.
ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ     "


def write_copies(folder: str) -> list[str]:
    rng = random.Random(1)
    paths = []
    for index in range(COPIES):
        copy = "".join(rng.choice(ALPHABET) for _ in range(CHARACTERS))
        lines = [copy[start:start + LINE_WIDTH] for start in range(0, CHARACTERS, LINE_WIDTH)]
        path = os.path.join(folder, f"copy-{index:04}.txt")
        with open(path, "w", encoding="ascii") as file:
            file.write("\n".join(lines) + "\n*\n")
        paths.append(path)
    return paths


def timed_run(arguments: list[str]) -> tuple[float, float]:
    """Wall time and processor time of one run, its output thrown away."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"{' '.join(arguments[:4])} ... exited with {done.returncode}: "
                 f"{done.stderr.decode(errors='replace')}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def main() -> None:
    with tempfile.TemporaryDirectory() as folder:
        paths = write_copies(folder)
        print(f"{PROGRAM}: {COPIES} copies of {CHARACTERS} characters in one call, "
              f"{RUNS} runs each (goal: under {GOAL_S} s)")
        for output in ("text", "csv", "json"):
            runs = [timed_run([PROGRAM, "--speed", "20", "--format", output, *paths])
                    for _ in range(RUNS)]
            walls = sorted(wall for wall, _ in runs)
            cpus = sorted(cpu for _, cpu in runs)
            print(f"  {output:5}  wall best {walls[0]:.3f} s, "
                  f"median {statistics.median(walls):.3f} s;  "
                  f"processor median {statistics.median(cpus):.3f} s")


if __name__ == "__main__":
    main()
