"""The built program in terminal mode, on a pseudo-terminal under strace: how often it looks at
its input. A zero-timeout poll that found nothing is not repeated before the program waits
(a blocking poll) again, however many items it prints in between, so that typing and pastes
cost looks in proportion to their reads.

Skipped (status 77) without strace, or where strace may not trace.
"""

import fcntl
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest
from pathlib import Path

PROGRAM = os.environ.get("COPYSPEED", "build/copyspeed")
SKIPPED = 77
# A blocking poll waits on the input and the signal pipe; a look polls the input alone.
LOOK = re.compile(r"^(?:\d+\s+)?poll\(\[\{fd=0, events=POLLIN\}\], 1, 0\)\s+=\s+(\d+)")
WAIT = re.compile(r"^(?:\d+\s+)?poll\(\[\{fd=0, events=POLLIN\}, \{fd=\d+, events=POLLIN\}\], 2,")
READ = re.compile(r"^(?:\d+\s+)?read\(0,")


class TracedProgram:
    """The program on a pseudo-terminal of 80 x 25, its polls and reads traced to a file."""

    def __init__(self, trace: Path) -> None:
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.process = subprocess.Popen(
            ["strace", "-qq", "-e", "trace=poll,read", "-o", str(trace), PROGRAM],
            stdin=slave, stdout=slave, stderr=slave, start_new_session=True,
            env={"TERM": "xterm-256color", "PATH": os.environ.get("PATH", "")})
        os.close(slave)
        self.trace = trace

    def settle(self, quiet: float = 0.3) -> None:
        """Reads what the program writes until nothing comes for `quiet` seconds."""
        while select.select([self.master], [], [], quiet)[0]:
            try:
                if not os.read(self.master, 1 << 16):
                    return
            except OSError:
                return

    def type(self, keys: bytes) -> None:
        for key in keys:
            os.write(self.master, bytes([key]))
            self.settle(0.05)

    def paste(self, data: bytes) -> None:
        writer = threading.Thread(target=lambda: [os.write(self.master, data[i:i + 4096])
                                                  for i in range(0, len(data), 4096)])
        writer.start()
        while writer.is_alive():
            self.settle(0.05)
        writer.join()
        self.settle(0.5)

    def end(self) -> list[str]:
        """Ctrl+C; the traced calls, once the program has ended."""
        os.write(self.master, b"\x03")
        self.settle()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        return self.trace.read_text().splitlines()


def run(action) -> list[str]:
    with tempfile.TemporaryDirectory() as folder:
        program = TracedProgram(Path(folder) / "trace")
        program.settle()
        action(program)
        return program.end()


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
        line = b"paris " * 13 + b"\r"
        data = line * (400_000 // len(line))
        calls = run(lambda program: (program.type(b"x\r\r20\r1\r"), program.paste(data)))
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
