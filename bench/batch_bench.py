#!/usr/bin/env python3
"""The batch paths of two builds side by side, each figure beside its anchor measured in the same
run: copyspeed-score and stream mode against `cat` of the same input, polls during a paste against
the reads it took, typed keys against `cat` on a terminal, peak memory of each run. Prints ratios;
asserts nothing. Build both in Release.

Usage: bench/batch_bench.py BEFORE_DIR AFTER_DIR [--quick]
Each folder holds a copyspeed and a copyspeed-score. Needs strace for the poll and system-call
counts and /usr/bin/time for peak memory.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tests.support.pseudo_terminal import Pty, copy_lines, raw_cat  # noqa: E402

LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ     "
SETTINGS_KEYS = b"x\r\r20\r1\r"  # title, bits per word, menu, speed, ratio
COPY_LIMIT = 2000  # the characters a copy holds


# ---------------------------------------------------------------------------------------------
# Inputs


def write_copies(folder: Path, count: int, characters: tuple[int, int], seed: int) -> list[str]:
    """Legal copies as files of 80-character lines and the end marker; their names, short, so
    that 100,000 fit on one command line."""
    rng = random.Random(seed)
    folder.mkdir()
    names = []
    for index in range(count):
        length = rng.randint(*characters)
        copy = "".join(rng.choice(LETTERS) for _ in range(length))
        lines = [copy[start:start + 80] for start in range(0, length, 80)]
        name = f"{index:06}"
        (folder / name).write_text("\n".join(lines) + "\n*\n", encoding="ascii")
        names.append(name)
    return names


def measurement_keys(size: int, seed: int) -> bytes:
    """Whole measurements in stream mode: the settings, a legal copy of 2,000 characters in
    lines of 80, its confirmation and the results, again and again."""
    rng = random.Random(seed)
    parts = [SETTINGS_KEYS]
    total = len(SETTINGS_KEYS)
    while total < size:
        if total > len(SETTINGS_KEYS):
            parts.append(b"x\r\r20\r")  # the ratio is asked once a run
        copy = "".join(rng.choice(LETTERS) for _ in range(2000)).encode()
        parts.append(b"".join(copy[i:i + 80] + b"\r" for i in range(0, 2000, 80)))
        parts.append(b"*\rYES\r\r")
        total = sum(len(part) for part in parts)
    return b"".join(parts)


def copy_line_keys(size: int) -> bytes:
    """The copy lines of bench/io_bench.py, lines of 78 characters, as whole measurements: the
    settings, as many lines as a copy holds, its confirmation and the results, again and again
    (a 26th line would overflow the copy and the keys after it answer the menus)."""
    line = b"paris " * 13
    lines = b"".join(line + b"\r" for _ in range(COPY_LIMIT // len(line)))
    parts = [SETTINGS_KEYS]
    total = len(SETTINGS_KEYS)
    while total < size:
        if total > len(SETTINGS_KEYS):
            parts.append(b"x\r\r20\r")  # the ratio is asked once a run
            total += len(parts[-1])
        parts.append(lines + b"*\rYES\r\r")
        total += len(parts[-1])
    return b"".join(parts)


# ---------------------------------------------------------------------------------------------
# Runs


def run(argv: list[str], cwd: Path | None = None, stdin_path: Path | None = None,
        check: bool = True) -> tuple[float, int]:
    """Wall seconds and peak resident KiB of one run, its output thrown away."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], cwd=cwd, stdin=stdin,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
    finally:
        if stdin_path:
            stdin.close()
    lines = done.stderr.decode(errors="replace").strip().splitlines()
    if check and done.returncode not in (0, 1):
        sys.exit(f"{argv[0]} exited with {done.returncode}: {lines[-3:]}")
    return elapsed, int(lines[-1])


def best_of(runs: int, commands: list[dict]) -> list[tuple[float, int]]:
    """Each command `runs` times, interleaved so that load on the machine falls on all alike;
    the best time and the median peak of each (a peak varies by some 100 KiB from run to run)."""
    times = [[] for _ in commands]
    peaks = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            elapsed, peak = run(**command)
            times[i].append(elapsed)
            peaks[i].append(peak)
    return [(min(t), sorted(p)[len(p) // 2]) for t, p in zip(times, peaks)]


def traced_calls(trace: Path) -> list[str]:
    with open(trace) as lines:
        return [line for line in lines if re.match(r"\d+\s+\w+\(", line)]


def paste_polls(program: str, size: int) -> tuple[int, int]:
    """Polls and reads of standard input while `size` bytes of copy lines are pasted into the
    terminal program, from the first pasted byte to the settled screen."""
    with tempfile.TemporaryDirectory() as folder:
        trace = Path(folder) / "trace"
        pty = Pty(["strace", "-f", "-qq", "-e", "trace=poll,ppoll,read", "-o", str(trace),
                   program])
        pty.drain()
        pty.write(SETTINGS_KEYS)
        pty.drain()
        before = len(traced_calls(trace))
        pty.paste(copy_lines(size))
        pty.until_idle(1.0)
        calls = traced_calls(trace)[before:]
        pty.close()
    polls = sum(1 for call in calls if re.search(r"\s(p?poll)\(", call))
    reads = sum(1 for call in calls if re.search(r"\sread\(0,", call))
    return polls, reads


def typed_keys(program: str, count: int) -> tuple[float, float]:
    """System calls and output bytes per key for `count` keys typed one at a time into an entry,
    less the same run without them."""
    def one(keys: int) -> tuple[int, int]:
        with tempfile.TemporaryDirectory() as folder:
            trace = Path(folder) / "trace"
            pty = Pty(["strace", "-f", "-qq", "-o", str(trace), program])
            pty.drain()
            pty.write(b"x")
            pty.drain()
            before = pty.received
            for i in range(keys):
                pty.write(b"e" if i % 250 != 249 else b"\x1b")  # Esc keeps the entry short
                pty.drain(0.02)
            sent = pty.received - before
            pty.end()
            return len(traced_calls(trace)), sent
    base_calls, _ = one(0)
    calls, sent = one(count)
    return (calls - base_calls) / count, sent / count


def echo_against_cat(programs: list[str], samples: int) -> list[float]:
    """Median key echo of each program, and last of `cat`, interleaved key by key."""
    ptys = []
    for program in programs:
        pty = Pty([program])
        pty.drain()
        pty.write(b"x")
        pty.drain()
        ptys.append(pty)
    cat = raw_cat()
    times = [[] for _ in range(len(ptys) + 1)]
    for i in range(samples):
        key = b"a" if i % 200 != 199 else b"\x1b"
        for pty, series in zip(ptys, times):
            series.append(pty.first_byte_after(key, 0.005))
        times[-1].append(cat.first_byte_after(b"a", 0.005))
    for pty in [*ptys, cat]:
        pty.close()
    return [sorted(series)[samples // 2] for series in times]


# ---------------------------------------------------------------------------------------------
# The table


def row(figure: str, before: str, after: str, anchor: str) -> None:
    print(f"| {figure} | {before} | {after} | {anchor} |", flush=True)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before", type=Path)
    parser.add_argument("after", type=Path)
    parser.add_argument("--quick", action="store_true", help="smaller inputs, fewer runs")
    options = parser.parse_args()
    quick = options.quick
    builds = {"before": options.before.resolve(), "after": options.after.resolve()}
    score = {name: str(folder / "copyspeed-score") for name, folder in builds.items()}
    program = {name: str(folder / "copyspeed") for name, folder in builds.items()}
    runs = 3 if quick else 7
    # The median peak of each kind of run, before and after.
    peaks: dict[str, tuple[int, int]] = {}

    print(f"before: {builds['before']}\nafter:  {builds['after']}\n")
    row("figure", "before", "after", "anchor (same run)")
    row("---", "---", "---", "---")
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)

        # copyspeed-score on 1,000 copies of 2,000 characters, against cat of the same files.
        count = 200 if quick else 1000
        folder = scratch / "large"
        names = write_copies(folder, count, (2000, 2000), 1)
        for output in ("text", "csv", "json"):
            (b_time, b_peak), (a_time, a_peak), (cat_time, _) = best_of(runs, [
                {"argv": [score["before"], "--speed", "20", "--format", output, *names],
                 "cwd": folder},
                {"argv": [score["after"], "--speed", "20", "--format", output, *names],
                 "cwd": folder},
                {"argv": ["cat", *names], "cwd": folder},
            ])
            peaks[f"copyspeed-score, {count:,} x 2,000 characters, {output}"] = (b_peak, a_peak)
            row(f"copyspeed-score, {count:,} x 2,000 characters, {output}, vs cat",
                f"{b_time / cat_time:.2f}x", f"{a_time / cat_time:.2f}x",
                f"cat {cat_time * 1000:.1f} ms")

        # Many small copies in one call, twice as many to show it linear.
        small = [10_000, 100_000] if not quick else [2_000, 20_000]
        per_copy = {"before": [], "after": []}
        cat_per_copy = []
        for count in small:
            folder = scratch / f"small-{count}"
            names = write_copies(folder, count, (10, 100), 2)
            (b_time, b_peak), (a_time, a_peak), (cat_time, _) = best_of(max(runs // 2, 2), [
                {"argv": [score["before"], "--speed", "20", *names], "cwd": folder},
                {"argv": [score["after"], "--speed", "20", *names], "cwd": folder},
                {"argv": ["cat", *names], "cwd": folder},
            ])
            peaks[f"copyspeed-score, {count:,} small copies"] = (b_peak, a_peak)
            per_copy["before"].append(b_time / count * 1e6)
            per_copy["after"].append(a_time / count * 1e6)
            cat_per_copy.append(cat_time / count * 1e6)
        for index, count in enumerate(small):
            row(f"copyspeed-score, {count:,} small copies in one call, us a copy",
                f"{per_copy['before'][index]:.2f} ({per_copy['before'][index] / cat_per_copy[index]:.2f}x)",
                f"{per_copy['after'][index]:.2f} ({per_copy['after'][index] / cat_per_copy[index]:.2f}x)",
                f"cat {cat_per_copy[index]:.2f} us a copy")
        row(f"copyspeed-score, a copy's time at {small[1]:,} over at {small[0]:,} (1 is linear)",
            f"{per_copy['before'][1] / per_copy['before'][0]:.2f}",
            f"{per_copy['after'][1] / per_copy['after'][0]:.2f}",
            f"cat {cat_per_copy[1] / cat_per_copy[0]:.2f}")

        # Stream mode on 10 MB, against cat of the same keys.
        size = (2 if quick else 10) * 1000 * 1000
        for name, keys in (("whole measurements", measurement_keys(size, 3)),
                           ("copy lines", copy_line_keys(size))):
            path = scratch / "keys"
            path.write_bytes(keys)
            (b_time, b_peak), (a_time, a_peak), (cat_time, _) = best_of(runs, [
                {"argv": [program["before"]], "stdin_path": path},
                {"argv": [program["after"]], "stdin_path": path},
                {"argv": ["cat"], "stdin_path": path},
            ])
            peaks[f"stream mode, {name}"] = (b_peak, a_peak)
            row(f"stream mode, {size // 1000000} MB of {name}, ns a byte",
                f"{b_time / len(keys) * 1e9:.1f} ({b_time / cat_time:.1f}x)",
                f"{a_time / len(keys) * 1e9:.1f} ({a_time / cat_time:.1f}x)",
                f"cat {cat_time / len(keys) * 1e9:.2f} ns a byte")

    # The terminal program.
    paste = (4 if quick else 20) * 1000 * 1000
    polls = {name: paste_polls(program[name], paste) for name in builds}
    row(f"polls during a {paste // 1000000} MB paste, per read",
        f"{polls['before'][0]:,} for {polls['before'][1]:,} reads "
        f"({polls['before'][0] / max(polls['before'][1], 1):.2f})",
        f"{polls['after'][0]:,} for {polls['after'][1]:,} reads "
        f"({polls['after'][0] / max(polls['after'][1], 1):.2f})",
        "the reads of the same run")
    keys = 100 if quick else 500
    typed = {name: typed_keys(program[name], keys) for name in builds}
    row(f"system calls and output bytes per typed key ({keys} keys)",
        f"{typed['before'][0]:.2f}, {typed['before'][1]:.2f} B",
        f"{typed['after'][0]:.2f}, {typed['after'][1]:.2f} B",
        "the same run without the keys")
    samples = 100 if quick else 400
    before_echo, after_echo, cat_echo = echo_against_cat([program["before"], program["after"]],
                                                         samples)
    row(f"key echo, median of {samples} interleaved, vs cat",
        f"{before_echo / cat_echo:.2f}x", f"{after_echo / cat_echo:.2f}x",
        f"cat {cat_echo * 1e6:.0f} us")
    for name, (before_peak, after_peak) in peaks.items():
        row(f"peak memory, {name}, MiB (median of the runs)", f"{before_peak / 1024:.2f}",
            f"{after_peak / 1024:.2f}", f"after over before {after_peak / before_peak:.3f}")

if __name__ == "__main__":
    main()
