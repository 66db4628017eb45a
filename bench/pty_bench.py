#!/usr/bin/env python3
"""Figures of copyspeed on a pseudo-terminal: processor time while it waits, key echo time against
`stty raw -echo; cat`, the bytes it writes for characters typed one at a time, for pastes and for a
long copy check.

Usage: bench/pty_bench.py [path/to/copyspeed]   (default build/copyspeed)
"""

import os
import select
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tests.support.pseudo_terminal import Pty, raw_cat  # noqa: E402

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else "build/copyspeed"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def step(pty: Pty, keys: bytes) -> bytes:
    pty.write(keys)
    return pty.read_until_quiet()[0]


def idle(pty: Pty, seconds: float) -> tuple[float, int]:
    ticks, wakeups = pty.cpu_ticks(), pty.wakeups()
    time.sleep(seconds)
    return (pty.cpu_ticks() - ticks) * 1000 / CLOCK_TICKS, pty.wakeups() - wakeups


def median_echo(pty: Pty, count: int = 200) -> float:
    times = []
    for i in range(count):
        times.append(pty.first_byte_after(b"a"))
        if i % 100 == 99:
            pty.write(b"\x1b")  # Esc empties the entry so it never fills
            pty.read_until_quiet(0.1)
    times.sort()
    return times[len(times) // 2] * 1e6


def from_bits_per_word_to_copy(pty: Pty) -> None:
    """From the bits-per-word entry to the copy entry, a screen at a time: the entry emptied and
    the standard 50, the menu, speed 20, ratio 1."""
    for keys in (b"\x1b\r", b"\r", b"20\r", b"1\r"):
        step(pty, keys)


def typed_one_at_a_time(pty: Pty, text: bytes) -> int:
    """The bytes written while `text` is typed a character at a time, each shown before the next
    is typed, so that every character costs a frame of its own."""
    written = 0
    for character in text:
        pty.write(bytes([character]))
        select.select([pty.master], [], [], 5)
        written += len(pty.read_until_quiet(0.01)[0])
    return written + len(pty.read_until_quiet()[0])


def typing_figures() -> None:
    app = Pty([PROGRAM])
    app.read_until_quiet()
    step(app, b"x")
    entry = bytes(b"1234567890"[i % 10] for i in range(255))
    written = typed_one_at_a_time(app, entry)
    print(f"255-character entry typed one at a time: {written} bytes, "
          f"{written / len(entry):.2f} bytes per character")
    from_bits_per_word_to_copy(app)
    line = bytes(b"PARIS "[i % 6] for i in range(80))
    written = typed_one_at_a_time(app, line)
    print(f"80-character line of copy typed one at a time: {written} bytes, "
          f"{written / len(line):.2f} bytes per character")
    app.close()


def main() -> None:
    app = Pty([PROGRAM])
    app.read_until_quiet()
    cpu, wakeups = idle(app, 10)
    print(f"title screen, 10 s of waiting: {cpu:.0f} ms CPU, {wakeups} wake-ups")
    step(app, b"x")
    cpu, wakeups = idle(app, 10)
    print(f"bits-per-word entry, 10 s of waiting: {cpu:.0f} ms CPU, {wakeups} wake-ups")

    app_echo = median_echo(app)
    cat = raw_cat()
    cat_echo = median_echo(cat)
    cat.close()
    print(f"key echo, median of 200: copyspeed {app_echo:.0f} us, cat {cat_echo:.0f} us, "
          f"ratio {app_echo / cat_echo:.2f}")

    step(app, b"\x1b")
    out = step(app, b"7" * 250)
    print(f"250-character paste into one entry: {len(out)} bytes, "
          f"{len(out) / 250:.2f} bytes per character")

    from_bits_per_word_to_copy(app)
    paste = b"".join(b"*" * 80 + b"\r" for _ in range(25))
    out = step(app, paste)
    print(f"25 lines of 80 characters pasted into the copy: {len(out)} bytes, "
          f"{len(out) / 2000:.2f} bytes per character")
    step(app, b"*\r")
    app.write(b"YES")
    app.read_until_quiet()
    start = time.monotonic()
    app.write(b"\r")
    out, last = app.read_until_quiet()
    print(f"2000 illegal characters, confirming Enter to settled screen: "
          f"{(last - start) * 1000:.1f} ms, {len(out)} bytes")
    app.close()
    typing_figures()


if __name__ == "__main__":
    main()
