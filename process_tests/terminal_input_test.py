"""The built program in terminal mode, on a pseudo-terminal under strace: how often it looks at
its input. A zero-timeout poll that found nothing is not repeated before the program waits
(a blocking poll) again, however many items it prints in between, so that typing and pastes
cost looks in proportion to their reads.

Skipped (status 77) without strace, or where strace may not trace.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from tests.support.pseudo_terminal import Pty, copy_lines

PROGRAM = os.environ.get("COPYSPEED", "build/copyspeed")
SKIPPED = 77
# A blocking poll waits on the input and the signal pipe; a look polls the input alone.
LOOK = re.compile(r"^(?:\d+\s+)?poll\(\[\{fd=0, events=POLLIN\}\], 1, 0\)\s+=\s+(\d+)")
WAIT = re.compile(r"^(?:\d+\s+)?poll\(\[\{fd=0, events=POLLIN\}, \{fd=\d+, events=POLLIN\}\], 2,")
READ = re.compile(r"^(?:\d+\s+)?read\(0,")


def run(action) -> list[str]:
    """The polls and reads that the program makes while `action` works its pseudo-terminal,
    once Ctrl+C has ended it."""
    with tempfile.TemporaryDirectory() as folder:
        trace = Path(folder) / "trace"
        program = Pty(["strace", "-qq", "-e", "trace=poll,read", "-o", str(trace), PROGRAM])
        program.drain()
        action(program)
        program.end(timeout=30)
        return trace.read_text().splitlines()


def empty_looks_before_a_wait(calls: list[str]) -> list[int]:
    """For each run of zero-timeout polls that found nothing, its length: the looks taken
    between two waits after one had found nothing."""
    runs, current = [], 0
    for call in calls:
        look = LOOK.match(call)
        if look and look.group(1) == "0":
            current += 1
        elif WAIT.match(call) or READ.match(call):
            if current:
                runs.append(current)
            current = 0
    return runs + ([current] if current else [])


class InputLooksTest(unittest.TestCase):
    def assert_looks_not_repeated(self, calls: list[str]) -> None:
        self.assertTrue(any(WAIT.match(call) for call in calls), "no blocking poll traced")
        runs = empty_looks_before_a_wait(calls)
        self.assertEqual([length for length in runs if length > 1], [],
                         "looks that found nothing, repeated before a wait")

    def test_typed_keys_through_screens_of_many_items(self) -> None:
        # Every screen on the road prints several items, each of which checks for a break.
        calls = run(lambda program: program.type(b"x\r\r20\r1\rPARIS\r*\rYES\r\rx\r"))
        self.assert_looks_not_repeated(calls)

    def test_a_paste_of_lines_that_each_redraw_the_menu(self) -> None:
        data = copy_lines(400_000)
        calls = run(lambda program: (program.type(b"x\r\r20\r1\r"), program.paste(data),
                                     program.drain(0.5)))
        self.assert_looks_not_repeated(calls)
        reads = sum(1 for call in calls if READ.match(call))
        looks = sum(1 for call in calls if LOOK.match(call) or WAIT.match(call))
        self.assertGreaterEqual(reads, len(data) // 4096, "the paste was not read")
        # A look either finds a block to read or is the one that finds nothing before a wait.
        self.assertLessEqual(looks, 2 * reads + 10)


def main() -> None:
    if shutil.which("strace") is None:
        print("strace is missing: skipped")
        sys.exit(SKIPPED)
    probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], capture_output=True)
    if probe.returncode != 0:
        print("strace may not trace here: skipped")
        sys.exit(SKIPPED)
    unittest.main()


if __name__ == "__main__":
    main()
