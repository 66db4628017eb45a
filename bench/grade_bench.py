#!/usr/bin/env python3
"""Figures of copyspeed-score --sent: the cost of grading against the sent text, as ratios to
anchors measured in the same run; nothing is asserted. Build in Release for the figures.

Two classes of copies: near (the sent text as a contestant copies it, about one character in
fifty wrong) and unrelated (a copy of another text: another test's, or a wrong sent file).

1. 1,000 copies of 2,000 characters of each class against a sent text of 2,000: the processor
   time of the call with --sent over the same call without it (goal: at most 2 for near copies,
   6 for unrelated ones), of the least and the median times; and the grading's own time per pair
   (the call's less the call's without --sent) over edlib's edit distance of the same pairs
   (goal: at most 0.5).
2. 100 copies of each class against sent texts of 12,500 to 100,000 characters: the grading's
   own time, over the shortest sent text's beside the ratio of the lengths (linear: the two
   agree), and per pair over edlib's at 100,000; the peak memory of the call at 100,000.

The edlib anchor (bench/edlib_anchor.cpp, Debian's libedlib-dev) is compiled here, into the
temporary folder; no program depends on it. Its sum of the distances is checked against the
program's errors column, so both measure the same pairs.

Usage: bench/grade_bench.py [PROGRAM ...]   (default build/copyspeed-score; several programs,
       such as a build of main and one of a change, are measured in turn in the same run)
"""

import csv
import io
import os
import random
import statistics
import subprocess
import sys
import tempfile

PROGRAMS = sys.argv[1:] or ["build/copyspeed-score"]
ANCHOR_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "edlib_anchor.cpp")
COPIES = 1000
CHARACTERS = 2000
LINE_WIDTH = 80
RUNS = 11
GOAL_RATIO = {"near": 2.0, "unrelated": 6.0}
GOAL_EDLIB = 0.5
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
    """The first 2,000 characters of a text as a contestant might copy them: about one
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


def compared(text: str) -> str:
    """The characters as the grading compares them (the generated texts have no lower case)."""
    return text.replace(" ", "")


def write(path: str, text: str) -> None:
    lines = [text[start:start + LINE_WIDTH] for start in range(0, len(text), LINE_WIDTH)]
    with open(path, "w", encoding="ascii") as file:
        file.write("\n".join(lines) + "\n*\n")


def timed(arguments: list[str]) -> tuple[float, bytes]:
    """The processor time (user + system) of one run and its output: waited for with wait4, so
    that its own usage is read."""
    process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Read the output first (the pipe could fill), then reap the process with its usage.
    output = process.stdout.read()
    errors = process.stderr.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    process.stdout.close()
    process.stderr.close()
    if process.returncode not in (0, 1):
        sys.exit(f"{' '.join(arguments[:6])} ... exited with {process.returncode}: "
                 f"{errors.decode(errors='replace')}")
    return usage.ru_utime + usage.ru_stime, output


def peak_memory(arguments: list[str], folder: str) -> str:
    """The peak resident memory of one run in MiB, through GNU time: a child of this process
    would report this process's own peak, inherited across the exec."""
    if not os.path.exists("/usr/bin/time"):
        return "unknown (no /usr/bin/time)"
    report = os.path.join(folder, "time.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, *arguments],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report, encoding="ascii") as file:
        return f"{int(file.read().split()[-1]) / 1024:.1f}"


def timings(calls: dict[str, list[str]], runs: int) -> dict[str, list[float]]:
    """Each call's processor times over `runs`, the calls taken in turn so that a slow moment
    of the machine falls on all of them alike."""
    times: dict[str, list[float]] = {name: [] for name in calls}
    for _ in range(runs):
        for name, arguments in calls.items():
            times[name].append(timed(arguments)[0])
    return times


def errors_sum(output: bytes) -> int:
    return sum(int(row["errors"]) for row in csv.DictReader(io.StringIO(output.decode())))


def build_anchor(folder: str) -> str:
    anchor = os.path.join(folder, "edlib-anchor")
    subprocess.run(["c++", "-O2", "-std=c++17", "-o", anchor, ANCHOR_SOURCE, "-ledlib"],
                   check=True)
    return anchor


def edlib_time(anchor: str, folder: str, sent: str, copies: list[str], runs: int) -> tuple[float, int]:
    """The least processor time of edlib's distances of the copies to the sent text, and their
    sum."""
    pairs = os.path.join(folder, "pairs.txt")
    with open(pairs, "w", encoding="ascii") as file:
        file.write("\n".join([compared(sent)] + [compared(copy) for copy in copies]) + "\n")
    least = None
    total = 0
    for _ in range(runs):
        with open(pairs, "rb") as source:
            done = subprocess.run([anchor], stdin=source, stdout=subprocess.PIPE, check=True)
        seconds, total_text = done.stdout.decode().split()
        least = float(seconds) if least is None else min(least, float(seconds))
        total = int(total_text)
    return least, total


def label(program: str) -> str:
    return program if len(PROGRAMS) == 1 else f"[{PROGRAMS.index(program) + 1}]"


def main() -> None:
    rng = random.Random(20)
    with tempfile.TemporaryDirectory() as folder:
        anchor = build_anchor(folder)
        longest = sent_text(rng, max(LONG_LENGTHS))
        other = sent_text(rng, CHARACTERS * 2)
        sent_paths = {}
        for length in [CHARACTERS, *LONG_LENGTHS]:
            sent_paths[length] = os.path.join(folder, f"sent-{length}.txt")
            write(sent_paths[length], longest[:length])
        texts = {"near": [], "unrelated": []}
        paths = {"near": [], "unrelated": []}
        for index in range(COPIES):
            texts["near"].append(copy_of(rng, longest))
            # Another test's copy: a text of its own, each copy starting anywhere in it.
            start = rng.randrange(CHARACTERS)
            texts["unrelated"].append(copy_of(rng, other[start:] + other[:start]))
            for kind in texts:
                paths[kind].append(os.path.join(folder, f"{kind}-{index:04}.txt"))
                write(paths[kind][-1], texts[kind][-1])

        if len(PROGRAMS) > 1:
            for program in PROGRAMS:
                print(f"{label(program)} {program}")
        for kind in ("near", "unrelated"):
            print(f"{kind} copies: {COPIES} of {CHARACTERS} characters, sent text of "
                  f"{CHARACTERS}; processor time of {RUNS} runs")
            calls = {}
            for program in PROGRAMS:
                base = [program, "--speed", "20", "--format", "csv"]
                calls[f"{program} without"] = base + paths[kind]
                calls[f"{program} with"] = base + ["--sent", sent_paths[CHARACTERS]] + paths[kind]
            times = timings(calls, RUNS)
            edlib_seconds, edlib_sum = edlib_time(anchor, folder, longest[:CHARACTERS],
                                                  texts[kind], RUNS)
            print(f"  edlib: {edlib_seconds / COPIES * 1e6:.1f} us a pair")
            for program in PROGRAMS:
                output = timed(calls[f"{program} with"])[1]
                checked = "same pairs" if errors_sum(output) == edlib_sum else \
                    f"DIFFERENT SUMS {errors_sum(output)} and {edlib_sum}"
                without = times[f"{program} without"]
                graded = times[f"{program} with"]
                # The least time is the one least disturbed by the rest of the machine.
                for name, pick in (("least", min), ("median", statistics.median)):
                    own = (pick(graded) - pick(without)) / COPIES
                    print(f"  {label(program)} {name:6} without --sent {pick(without):.4f} s, "
                          f"with {pick(graded):.4f} s: ratio {pick(graded) / pick(without):.2f} "
                          f"(goal: at most {GOAL_RATIO[kind]}); grading {own * 1e6:.1f} us a "
                          f"pair = {own / (edlib_seconds / COPIES):.2f} x edlib's (goal: at most "
                          f"{GOAL_EDLIB}){'; ' + checked if name == 'least' else ''}")

        print(f"{LONG_COPIES} copies of each class against longer sent texts; least of "
              f"{LONG_RUNS} runs")
        for kind in ("near", "unrelated"):
            few = paths[kind][:LONG_COPIES]
            calls = {}
            for program in PROGRAMS:
                base = [program, "--speed", "20", "--format", "csv"]
                calls[f"{program} without"] = base + few
                for length in LONG_LENGTHS:
                    calls[f"{program} {length}"] = base + ["--sent", sent_paths[length]] + few
            figures = {name: min(values) for name, values in timings(calls, LONG_RUNS).items()}
            longest_length = LONG_LENGTHS[-1]
            edlib_seconds, edlib_sum = edlib_time(anchor, folder, longest[:longest_length],
                                                  texts[kind][:LONG_COPIES], LONG_RUNS)
            print(f"  {kind}: edlib {edlib_seconds / LONG_COPIES * 1e6:.0f} us a pair against "
                  f"{longest_length:,}")
            shortest = LONG_LENGTHS[0]
            for program in PROGRAMS:
                without = figures[f"{program} without"]
                grading = {length: figures[f"{program} {length}"] - without
                           for length in LONG_LENGTHS}
                steps = ", ".join(f"{length:,} {grading[length] / grading[shortest]:.2f}"
                                  for length in LONG_LENGTHS[1:])
                output = timed(calls[f"{program} {longest_length}"])[1]
                memory = peak_memory(calls[f"{program} {longest_length}"], folder)
                memory_without = peak_memory(calls[f"{program} without"], folder)
                checked = "same pairs" if errors_sum(output) == edlib_sum else \
                    f"DIFFERENT SUMS {errors_sum(output)} and {edlib_sum}"
                own = grading[longest_length] / LONG_COPIES
                print(f"  {label(program)} grading over the {shortest:,}'s: {steps} (lengths "
                      f"{', '.join(f'{length / shortest:.0f}' for length in LONG_LENGTHS[1:])}); "
                      f"at {longest_length:,} {own * 1e6:.0f} us a pair = "
                      f"{own / (edlib_seconds / LONG_COPIES):.2f} x edlib's (goal: at most "
                      f"{GOAL_EDLIB}), peak memory {memory} MiB (without --sent "
                      f"{memory_without}); {checked}")


if __name__ == "__main__":
    main()
