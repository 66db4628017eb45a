#!/usr/bin/env python3
"""Feeds the same random inputs to two builds and counts where their outputs differ.

    scripts/compare-builds.py OLD_DIR NEW_DIR [--cases N] [--seed S] [--only stream|score]

Each folder holds a copyspeed and a copyspeed-score. Stream mode gets random key streams (the
screens' road with random entries, editing keys, escape sequences, control bytes and UTF-8, valid
or not); copyspeed-score gets random copy files and command lines, valid and not, in every format.
Standard output, standard error and the exit status are compared. The exit status of this script
is 1 when anything differs; the first few differences are shown.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

LEGAL = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/ "
ODD = [b"*", b"-", b":", b"'", b"!", b"\t", b"\x01", b"\x7f", b"\x08", b"\x1a", b"\x00",
       "\u00e9".encode(), "\u20ac".encode(), "\u2591".encode(), b"\xff", b"\xc3", b"\xe2\x82"]
KEYS = [b"\x1b", b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D", b"\x1bOP", b"\x1b[15~", b"\x1b[24~",
        b"\x1b[3~", b"\x1b[H", b"\x1b[F", b"\x1b[1;5C", b"\x7f", b"\x08", b"\r", b"\n", b"\r\n"]
SHOW_AT_MOST = 5


def number(rng: random.Random, edges: list[str], low: float, high: float) -> bytes:
    roll = rng.random()
    if roll < 0.35:
        return rng.choice(edges).encode()
    if roll < 0.45:
        return bytes(rng.choice(b"0123456789.-+eE, x") for _ in range(rng.randint(0, 8)))
    value = rng.uniform(low, high)
    return f"{value:.{rng.randint(0, 9)}f}".encode()


def copy_text(rng: random.Random) -> bytes:
    length = rng.choice([0, 1, 10, 200, 1990, 2000, 2001, 2100, rng.randint(0, 2200)])
    digits = rng.random() < 0.15
    pool = b"0123456789,.?/" if digits else LEGAL
    out = bytearray(rng.choice(pool) for _ in range(length))
    for _ in range(rng.choice([0, 0, 1, 3, 30])):
        if out:
            at = rng.randrange(len(out))
            out[at:at + 1] = rng.choice(ODD)
    return bytes(out)


def lines_of(rng: random.Random, text: bytes, ends: list[bytes]) -> bytes:
    out = bytearray()
    start = 0
    while start < len(text):
        width = rng.randint(1, 90)
        out += text[start:start + width] + rng.choice(ends)
        start += width
    return bytes(out)


def noise(rng: random.Random) -> bytes:
    return b"".join(rng.choice(KEYS + ODD + [bytes([rng.choice(LEGAL)])])
                    for _ in range(rng.randint(0, 4)))


def key_stream(rng: random.Random) -> bytes:
    if rng.random() < 0.1:
        return bytes(rng.randrange(256) for _ in range(rng.randint(0, 300)))
    out = bytearray(rng.choice([b"x", b"\r", b"\x1b[A", b"\xc3\xa9"]))
    if rng.random() < 0.4:
        # One measurement with every entry in range, ending on its results.
        bits = rng.choice(["", "50", str(rng.randint(-32768, 32767)), str(rng.randint(0, 200))])
        speed = rng.choice([str(rng.randint(5, 100)), f"{rng.uniform(5, 100):.{rng.randint(0, 4)}f}"])
        ratio = f"{rng.uniform(0.1, 1.9):.{rng.randint(1, 8)}f}"
        text = copy_text(rng)[:2000].replace(b"*", b"-")
        return bytes(out) + f"{bits}\r\r{speed}\r{ratio}\r".encode() + lines_of(
            rng, text, [b"\r"]) + b"*\rYES\r"
    rounds = rng.choice([1, 1, 2, 3])
    for round_ in range(rounds):
        out += noise(rng) if rng.random() < 0.2 else b""
        out += number(rng, ["", "0", "50", "32767", "-32768", "99999"], -40000, 40000) + b"\r"
        out += rng.choice([b"\r", b"\r", b"exit\r", b"EXIT\r", b"x\r"])
        out += number(rng, ["5", "20", "100", "4", "101", "60"], 0, 120) + b"\r"
        out += number(rng, ["1", "0.1", "1.9", ".96666667", "2", "0"], 0, 2.5) + b"\r"
        out += lines_of(rng, copy_text(rng), [b"\r", b"\n", b"\r\n"]) + b"*\r"
        out += rng.choice([b"YES\r", b"YES\r", b"yes\r", b"no\r", b"Y\r"])
        if round_ == rounds - 1 and rng.random() < 0.6:
            break  # ends on the results, so that their figures are compared
        out += noise(rng) + rng.choice([b"\r", b"x", b"\r\r"])
    if rng.random() < 0.1:
        out += b"\x03" + noise(rng)
    return bytes(out)


def run(command: list[str], keys: bytes | None, cwd: str) -> tuple[int, bytes, bytes]:
    done = subprocess.run(command, input=keys or b"", capture_output=True, timeout=60, cwd=cwd)
    return done.returncode, done.stdout, done.stderr


def score_case(rng: random.Random, folder: Path, index: int) -> tuple[list[str], bytes]:
    names = []
    for file in range(rng.choice([1, 1, 2, 5])):
        name = rng.choice([f"c{index}-{file}.txt", f"a b,{index}-{file}", f"q\"{index}-{file}"])
        end = rng.choice([[b"\r"], [b"\n"], [b"\r\n"], [b"\r", b"\n", b"\r\n"]])
        body = lines_of(rng, copy_text(rng), end)
        if rng.random() < 0.8:
            body += b"*" + rng.choice(end) + (noise(rng) if rng.random() < 0.3 else b"")
        (folder / name).write_bytes(body)
        names.append(name)
    if rng.random() < 0.05:
        names.append(f"missing-{index}")
    arguments = []
    if rng.random() < 0.95:
        arguments += ["--speed", number(rng, ["5", "20", "100", "4"], 0, 120).decode("latin-1")]
    if rng.random() < 0.5:
        arguments += ["--bits-per-word",
                      number(rng, ["0", "50", "32767", "-32768"], -40000, 40000).decode("latin-1")]
    if rng.random() < 0.5:
        arguments += ["--ratio", number(rng, ["1", "0.1", "1.9"], 0, 2.5).decode("latin-1")]
    arguments += ["--format", rng.choice(["text", "csv", "json"])]
    stdin = None
    if rng.random() < 0.1:
        names.append("-")
        stdin = lines_of(rng, copy_text(rng), [b"\n"]) + b"*\n"
    return arguments + names, stdin or b""


def compare(old: Path, new: Path, cases: int, seed: int, only: str | None) -> int:
    rng = random.Random(seed)
    work = tempfile.TemporaryDirectory()
    jobs: list[tuple[str, list[str], bytes]] = []
    for index in range(cases):
        if only != "score":
            jobs.append(("stream", [], key_stream(rng)))
        if only != "stream":
            arguments, stdin = score_case(rng, Path(work.name), index)
            jobs.append(("score", arguments, stdin))

    def one(job: tuple[str, list[str], bytes]) -> tuple[tuple[str, list[str], bytes], bool, tuple]:
        kind, arguments, stdin = job
        program = "copyspeed" if kind == "stream" else "copyspeed-score"
        before = run([str(old / program)] + arguments, stdin, work.name)
        after = run([str(new / program)] + arguments, stdin, work.name)
        return job, before == after, (before, after)

    differences = 0
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for job, same, (before, after) in pool.map(one, jobs):
            if same:
                continue
            differences += 1
            if differences <= SHOW_AT_MOST:
                kind, arguments, stdin = job
                print(f"differs: {kind} {arguments!r} input {stdin[:120]!r}")
                print(f"  old: status {before[0]} out {before[1][-300:]!r} err {before[2]!r}")
                print(f"  new: status {after[0]} out {after[1][-300:]!r} err {after[2]!r}")
    print(f"compared {len(jobs)} runs (seed {seed}): {differences} differences")
    work.cleanup()
    return 1 if differences else 0


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old", type=Path)
    parser.add_argument("new", type=Path)
    parser.add_argument("--cases", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", choices=["stream", "score"])
    arguments = parser.parse_args()
    return compare(arguments.old.resolve(), arguments.new.resolve(), arguments.cases,
                   arguments.seed, arguments.only)


if __name__ == "__main__":
    sys.exit(main())
