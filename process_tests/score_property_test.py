"""copyspeed-score against the interactive copyspeed: random copies and settings, typed into the
program in stream mode and given to copyspeed-score as files, show the same result lines."""

import os
import random
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

from tests.support.programs import command

COPYSPEED = command(os.environ.get("COPYSPEED", "build/copyspeed"))
SCORE = command(os.environ.get("COPYSPEED_SCORE", "build/copyspeed-score"))

SEED = 20261222
RANDOM_CASES = 300
LINE_WIDTH = 80  # what the copy screen asks for per line

LEGAL = [bytes([c]) for c in b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/"]
DIGITS_AND_MARKS = [bytes([c]) for c in b"0123456789,.?/"]
# Characters of the copy that Morse cannot carry and that are no editing keys on the screens.
ILLEGAL = [b"*", b"-", b":", b"'", b"!", b"\t", b"\x01", "\u00e9".encode(), "\u20ac".encode(),
           b"\xff"]


class Case:
    def __init__(self, bits: str, speed: str, ratio: str, characters: list[bytes]) -> None:
        self.bits, self.speed, self.ratio = bits, speed, ratio
        self.characters = characters

    def lines(self, rng: random.Random) -> list[bytes]:
        # No line is the end marker alone: a lone "*" goes with the character after it, or with
        # the line before when it is the last.
        lines: list[bytes] = []
        start = 0
        while start < len(self.characters):
            width = rng.randint(1, LINE_WIDTH)
            line = b"".join(self.characters[start:start + width])
            if line == b"*" and start + 1 < len(self.characters):
                width = 2
                line = b"".join(self.characters[start:start + width])
            if line == b"*":
                lines[-1] += line
            else:
                lines.append(line)
            start += width
        return lines


def random_setting(rng: random.Random, edges: list[str], low: float, high: float,
                   digits: int) -> str:
    if rng.random() < 0.4:
        return rng.choice(edges)
    value = rng.uniform(low, high)
    return str(round(value)) if digits == 0 else f"{value:.{digits}f}"


def random_copy(rng: random.Random) -> list[bytes]:
    kind = rng.random()
    if kind < 0.15:
        # Mostly digits and marks: enough units to overflow the tally, or nearly.
        return [rng.choice(DIGITS_AND_MARKS) for _ in range(rng.randint(1750, 2000))]
    length = rng.choice([0, 1, 2000, rng.randint(0, 2000), rng.randint(0, 200)])
    characters = [b" " if rng.random() < 0.18 else rng.choice(LEGAL) for _ in range(length)]
    if kind < 0.45 and characters:
        for _ in range(rng.choice([1, 1, 2, 3, 40])):
            characters[rng.randrange(len(characters))] = rng.choice(ILLEGAL)
    return [b"-"] if characters == [b"*"] else characters


def make_cases() -> list[Case]:
    rng = random.Random(SEED)
    cases = [
        Case("", "20", "1", [bytes([c]) for c in b"PARIS PARIS"]),
        Case("0", "100", "1.9", [b"e"]),
        Case("32767", "100", "1.9", [b"e"]),
        Case("-32768", "5", "0.1", [b"0"] * 1489),
        Case("50", "20", "1", [b"0"] * 1490),
        Case("50", "60", ".96666667", [b" "] * 2000),
    ]
    for _ in range(RANDOM_CASES):
        bits = random_setting(rng, ["", "0", "1", "-1", "50", "32767", "-32768", "2.5", "-3.5",
                                    "&HFFFF", "0.4"], -32768, 32767, 0)
        speed = random_setting(rng, ["5", "100", "5.5", "100.5", "&H14"], 5, 100, 0)
        ratio = random_setting(rng, ["0.1", "1.9", "1", ".96666667", "1.90000001"], 0.1, 1.9,
                               rng.choice([1, 2, 4, 7]))
        cases.append(Case(bits, speed, ratio, random_copy(rng)))
    return cases


def screen_rows(case: Case, lines: list[bytes]) -> list[str]:
    # Any key leaves the title screen; then bits per word, the menu's Enter, speed and ratio.
    keys = b"x" + case.bits.encode() + b"\r\r" + case.speed.encode() + b"\r"
    keys += case.ratio.encode() + b"\r" + b"".join(line + b"\r" for line in lines)
    keys += b"*\rYES\r"
    done = subprocess.run(COPYSPEED, input=keys, capture_output=True, timeout=30)
    return done.stdout.decode("utf-8").split("\n")[:25]


def scored(case: Case, lines: list[bytes], folder: str, index: int,
           rng: random.Random) -> tuple[int, list[str]]:
    # The same lines, with line ends of every kind and something after the end marker.
    ends = [rng.choice([b"\r", b"\n", b"\r\n"]) for _ in lines]
    data = b"".join(line + end for line, end in zip(lines, ends)) + b"*\r\nnot read\xff\n"
    path = os.path.join(folder, f"copy-{index}.txt")
    with open(path, "wb") as file:
        file.write(data)
    # Enter alone on the screen takes the standard 50, as leaving the option out does.
    bits = ["--bits-per-word", case.bits] if case.bits else []
    done = subprocess.run([*SCORE, *bits, "--speed", case.speed, "--ratio", case.ratio, path],
                          capture_output=True, timeout=30)
    return done.returncode, done.stdout.decode("utf-8").splitlines()


class ScorePropertyTest(unittest.TestCase):
    def test_the_same_result_lines_as_the_interactive_program(self) -> None:
        cases = make_cases()
        rng = random.Random(SEED + 1)
        lines = [case.lines(rng) for case in cases]
        seeds = [rng.randrange(1 << 30) for _ in cases]
        with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(8) as pool:
            screens = list(pool.map(screen_rows, cases, lines))
            scores = list(pool.map(
                lambda i: scored(cases[i], lines[i], folder, i, random.Random(seeds[i])),
                range(len(cases))))
        kinds: dict[str, int] = {}
        for index, (case, rows, (status, report)) in enumerate(zip(cases, screens, scores)):
            context = (f"case {index}: bits {case.bits!r} speed {case.speed!r} "
                       f"ratio {case.ratio!r}, {len(case.characters)} characters")
            self.assertEqual(len(rows), 25, context)
            if " TEXT IS:" in rows or "<CR> to continue." in rows:
                kind = "illegal"
                # The report lines still in view, above the copy shown after them.
                top = rows.index(" TEXT IS:") if " TEXT IS:" in rows else 0
                visible = [row for row in rows[:top] if row]
                self.assertTrue(report, context)
                self.assertEqual(visible, report[len(report) - len(visible):], context)
                self.assertEqual(status, 1, context)
            else:
                shown = [row for row in rows[8:19] if row]
                self.assertEqual(report, shown, context)
                kind = "overflow" if shown[-1].startswith("Error 6") else "legal"
                self.assertEqual(status, 0 if kind == "legal" else 1, context)
            kinds[kind] = kinds.get(kind, 0) + 1
        # The draw covers every kind of copy that both programs measure.
        self.assertGreater(kinds.get("legal", 0), 50, kinds)
        self.assertGreater(kinds.get("illegal", 0), 30, kinds)
        self.assertGreater(kinds.get("overflow", 0), 10, kinds)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
