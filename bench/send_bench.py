#!/usr/bin/env python3
"""Figures of copyspeed-send on one hour of audio at 48 kHz (PARIS 1,200 times at 20 WPM: 60,000
units of 60 ms, 172,800,000 samples), beside sox making a sine of the same length in the same run:
`sox -n -r 48000 out.wav synth 3600 sine 600`, and the same with 16-bit samples as copyspeed-send
writes them. The runs alternate, each program writing its file into the same scratch folder, and
each figure is the median of the runs with its ratio to sox's median; the peak memory is each
process's own. Nothing is asserted. Build in Release for the figure.

Usage: bench/send_bench.py [path/to/copyspeed-send] [--runs N]   (default build/copyspeed-send, 5)
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WORDS = 1200
SECONDS = 3600
TIME = "/usr/bin/time"  # GNU time (Debian: apt-get install time)


def timed(arguments: list[str], folder: str) -> tuple[float, float, float]:
    """Wall and processor seconds and the peak memory in MB of one run. GNU time starts it and
    says its peak: a child forked from this Python would start with Python's own as its peak."""
    start = time.perf_counter()
    child = subprocess.Popen([TIME, "-f", "%M", *arguments], cwd=folder,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    error = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{arguments[0]} failed: {error}")
    peak_kb = int(error.split()[-1])
    return wall, usage.ru_utime + usage.ru_stime, peak_kb / 1024


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default="build/copyspeed-send")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    if shutil.which("sox") is None or not os.access(TIME, os.X_OK):
        sys.exit("sox or GNU time is missing (Debian: apt-get install sox time)")
    program = os.path.abspath(options.program)
    commands = {
        "copyspeed-send": [program, "--speed", "20", "--quiet", "-o", "send.wav", "text.txt"],
        "sox": ["sox", "-n", "-r", "48000", "out.wav", "synth", str(SECONDS), "sine", "600"],
        "sox -b 16": ["sox", "-n", "-r", "48000", "-b", "16", "out16.wav", "synth",
                      str(SECONDS), "sine", "600"],
    }
    figures: dict[str, list[tuple[float, float, float]]] = {name: [] for name in commands}
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "text.txt"), "w", encoding="ascii") as file:
            file.write(" ".join(["PARIS"] * WORDS) + "\n")
        for _ in range(options.runs):
            for name, arguments in commands.items():
                figures[name].append(timed(arguments, folder))
        sizes = {name: os.path.getsize(os.path.join(folder, arguments[arguments.index("-o") + 1]
                                                    if "-o" in arguments else arguments[-5]))
                 for name, arguments in commands.items()}
    print(f"one hour at 48 kHz ({WORDS} x PARIS at 20 WPM), median of {options.runs} runs each, "
          f"alternating")
    anchor = statistics.median(wall for wall, _, _ in figures["sox"])
    for name, runs in figures.items():
        wall = statistics.median(run[0] for run in runs)
        cpu = statistics.median(run[1] for run in runs)
        peak = max(run[2] for run in runs)
        print(f"  {name:15} wall {wall:7.3f} s ({wall / anchor:5.2f} x sox)  cpu {cpu:7.3f} s  "
              f"peak {peak:6.1f} MiB  file {sizes[name] / 1e6:7.1f} MB")


if __name__ == "__main__":
    main()
