#!/usr/bin/env python3
"""Figures of copyspeed-score --details and --format html, each beside an anchor measured in the
same run; nothing is asserted. Build in Release for the figures.

1. 1,000 near copies of 2,000 characters (about one character in fifty wrong) against a sent
   text of 2,000, in CSV: the processor time of the call with --details over the same call
   without it, of the least and the median times (goal: at most 1.5).
2. One copy of 2,000 characters against a sent text of 100,000 (the widest band: every cell of
   2,000 x 100,000 may lie on an optimal script): the peak memory of the call with --details,
   beside the same call without it (goal for the alignment's part: at most 32 MB), and its time.
3. The HTML report of the 1,000 near copies: its processor time, over the CSV of the same call
   with --details, and its size.

Usage: bench/details_bench.py [PROGRAM]   (default build/copyspeed-score)
"""

import os
import random
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from grade_bench import copy_of, peak_memory, sent_text, timed, timings, write  # noqa: E402

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/copyspeed-score"
COPIES = 1000
CHARACTERS = 2000
LONG_SENT = 100_000
RUNS = 11
GOAL_DETAILS = 1.5
GOAL_MEMORY_MB = 32


def main() -> None:
    rng = random.Random(31)
    with tempfile.TemporaryDirectory() as folder:
        sent = sent_text(rng, CHARACTERS)
        sent_file = os.path.join(folder, "sent.txt")
        write(sent_file, sent)
        copies = []
        for n in range(COPIES):
            path = os.path.join(folder, f"copy{n:04}.txt")
            write(path, copy_of(rng, sent))
            copies.append(path)
        base = [PROGRAM, "--speed", "20", "--sent", sent_file, "--format", "csv"]
        calls = {
            "without": [*base, *copies],
            "details": [*base, "--details", *copies],
        }
        times = timings(calls, RUNS)
        least = {name: min(values) for name, values in times.items()}
        median = {name: statistics.median(values) for name, values in times.items()}
        print(f"1. --details, {COPIES} near copies of {CHARACTERS} against {CHARACTERS}:")
        print(f"   without: least {least['without'] * 1000:.1f} ms, median "
              f"{median['without'] * 1000:.1f} ms of processor time")
        print(f"   with:    least {least['details'] * 1000:.1f} ms, median "
              f"{median['details'] * 1000:.1f} ms")
        print(f"   ratio:   least {least['details'] / least['without']:.2f}, median "
              f"{median['details'] / median['without']:.2f} (goal <= {GOAL_DETAILS})")

        long_sent = os.path.join(folder, "long-sent.txt")
        text = sent_text(rng, LONG_SENT)
        write(long_sent, text)
        one = os.path.join(folder, "one.txt")
        write(one, copy_of(rng, text[LONG_SENT // 2:]))
        long_base = [PROGRAM, "--speed", "20", "--sent", long_sent, "--format", "csv", one]
        with_mb = peak_memory([*long_base, "--details"], folder)
        without_mb = peak_memory(long_base, folder)
        seconds = min(timed([*long_base, "--details"])[0] for _ in range(3))
        anchor = min(timed(long_base)[0] for _ in range(3))
        print(f"2. one copy of {CHARACTERS} against {LONG_SENT}: peak memory {with_mb} MiB with "
              f"--details, {without_mb} MiB without (goal for the difference <= "
              f"{GOAL_MEMORY_MB} MB); processor time {seconds * 1000:.0f} ms with, "
              f"{anchor * 1000:.0f} ms without")

        html_call = [*base[:-2], "--format", "html", *copies]
        html_times = [timed(html_call)[0] for _ in range(5)]
        csv_times = [timed(calls["details"])[0] for _ in range(5)]
        size = len(timed(html_call)[1])
        print(f"3. the HTML report of {COPIES} copies: least {min(html_times) * 1000:.1f} ms of "
              f"processor time, {min(html_times) / min(csv_times):.2f} x the CSV with --details "
              f"({min(csv_times) * 1000:.1f} ms); {size / 1e6:.2f} MB "
              f"({size / COPIES / 1000:.1f} kB a copy)")


if __name__ == "__main__":
    main()
