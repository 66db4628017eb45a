#!/usr/bin/env python3
"""Input and output figures of copyspeed: system calls and bytes per typed key, key echo against
`cat` (interleaved), a large paste into the terminal, stream mode on a large input, and idle
waits. Prints figures; asserts nothing.

Usage: bench/io_bench.py [path/to/copyspeed]   (default build/copyspeed; build it Release)
Needs strace for the system-call count (that figure is skipped without it).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from batch_bench import typed_keys  # noqa: E402
from tests.support.pseudo_terminal import Pty, copy_lines, raw_cat  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/copyspeed")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
ROAD_TO_BITS_ENTRY = b"x"


def interleaved_echo(samples: int) -> tuple[float, float]:
    app = Pty([PROGRAM])
    app.drain()
    app.write(ROAD_TO_BITS_ENTRY)
    app.drain()
    cat = raw_cat()
    app_times, cat_times = [], []
    for i in range(samples):
        key = b"a" if i % 200 != 199 else b"\x1b"
        app_times.append(app.first_byte_after(key, 0.005))
        cat_times.append(cat.first_byte_after(b"a", 0.005))
    app.close()
    cat.close()
    app_times.sort()
    cat_times.sort()
    return app_times[samples // 2] * 1e6, cat_times[samples // 2] * 1e6


def paste(size: int) -> tuple[float, int]:
    """Seconds until a paste of `size` bytes of copy lines has been taken and the screen has
    settled, and the program's peak resident memory in KiB."""
    app = Pty([PROGRAM])
    app.drain()
    app.write(b"x\r\r20\r1\r")
    app.drain()
    data = copy_lines(size)
    start = time.perf_counter()
    app.paste(data)
    # Done when the program has used no processor time for a while and written nothing more.
    elapsed = app.until_idle(0.5) - start
    peak = app.status_value("VmHWM")
    app.close()
    return elapsed, peak


def stream(size: int) -> tuple[float, int]:
    """Seconds and peak resident memory (KiB) for `size` bytes of copy lines in stream mode."""
    line = b"paris " * 13 + b"\r"
    data = b"x\r\r20\r1\r" + line * (size // len(line))
    with tempfile.NamedTemporaryFile() as keys:
        keys.write(data)
        keys.flush()
        keys.seek(0)
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", PROGRAM], stdin=keys,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
        elapsed = time.perf_counter() - start
    return elapsed, int(done.stderr.split()[-1])


def idle(keys: bytes, seconds: float) -> tuple[float, int]:
    app = Pty([PROGRAM])
    app.drain()
    app.write(keys)
    app.drain()
    ticks, wakeups = app.cpu_ticks(), app.wakeups()
    time.sleep(seconds)
    cpu = (app.cpu_ticks() - ticks) * 1000 / CLOCK_TICKS
    woken = app.wakeups() - wakeups
    app.close()
    return cpu, woken


def main() -> None:
    print(f"program: {PROGRAM}")
    if shutil.which("strace"):
        calls, sent = typed_keys(PROGRAM, 500)
        print(f"typed keys, one at a time into an entry: {calls:.2f} system calls and "
              f"{sent:.2f} bytes of output per key")
    app_echo, cat_echo = interleaved_echo(400)
    print(f"key echo, median of 400 interleaved: copyspeed {app_echo:.0f} us, "
          f"cat {cat_echo:.0f} us, ratio {app_echo / cat_echo:.2f}")
    elapsed, peak = paste(5 * 1000 * 1000)
    print(f"5 MB paste into the copy entry: {elapsed:.2f} s, peak memory {peak / 1024:.1f} MiB")
    elapsed, peak = stream(10 * 1000 * 1000)
    print(f"10 MB of copy lines in stream mode: {elapsed:.2f} s, peak memory {peak / 1024:.1f} MiB")
    for name, keys in (("title screen", b""), ("bits-per-word entry", ROAD_TO_BITS_ENTRY)):
        cpu, woken = idle(keys, 5)
        print(f"{name}, 5 s of waiting: {cpu:.0f} ms CPU, {woken} wake-ups")


if __name__ == "__main__":
    main()
