"""A program on a pseudo-terminal of 80 x 25, for the process tests and the benchmarks."""

import contextlib
import fcntl
import os
import select
import struct
import subprocess
import termios
import threading
import time
from collections.abc import Iterator

QUIET_S = 0.3  # output has settled when nothing came for this long
BLOCK = 4096  # a paste reaches the terminal in blocks of this size


def copy_lines(size: int) -> bytes:
    """Lines of copy, each ended by Enter, as many as fit in `size` bytes: a paste whose every
    line the program takes and redraws."""
    line = b"paris " * 13 + b"\r"
    return line * (size // len(line))


def open_pair() -> tuple[int, int]:
    """A pseudo-terminal of 25 rows and 80 columns: its master and slave ends."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return master, slave


@contextlib.contextmanager
def opened() -> Iterator[tuple[int, int]]:
    """The same, both ends closed after."""
    master, slave = open_pair()
    try:
        yield master, slave
    finally:
        for end in (master, slave):
            with contextlib.suppress(OSError):
                os.close(end)


def read_until_quiet(master: int, quiet: float = QUIET_S) -> tuple[bytes, float]:
    """Everything the terminal shows until nothing comes for `quiet` seconds, and when its last
    byte came (time.monotonic)."""
    chunks, last = [], time.monotonic()
    while select.select([master], [], [], quiet)[0]:
        try:
            chunk = os.read(master, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        chunks.append(chunk)
        last = time.monotonic()
    return b"".join(chunks), last


class Pty:
    """The program runs in a session of its own, with the pseudo-terminal as its standard input,
    output and error."""

    def __init__(self, argv: list[str]) -> None:
        self.master, slave = open_pair()
        self.process = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave,
                                        start_new_session=True,
                                        env={"TERM": "xterm-256color",
                                             "PATH": os.environ.get("PATH", "")})
        os.close(slave)
        self.received = 0  # bytes read so far

    def write(self, data: bytes) -> None:
        os.write(self.master, data)

    def read_until_quiet(self, quiet: float = QUIET_S) -> tuple[bytes, float]:
        data, last = read_until_quiet(self.master, quiet)
        self.received += len(data)
        return data, last

    def drain(self, quiet: float = QUIET_S) -> bytes:
        """Everything written until nothing comes for `quiet` seconds."""
        return self.read_until_quiet(quiet)[0]

    def type(self, keys: bytes, settle: float = 0.05) -> None:
        """The keys one at a time, each answer read until it settles for `settle` seconds."""
        for key in keys:
            self.write(bytes([key]))
            self.drain(settle)

    def paste(self, data: bytes) -> None:
        """The data in blocks, as a terminal passes on a paste, read from meanwhile so that the
        program never waits on its output."""
        writer = threading.Thread(target=lambda: [self.write(data[i:i + BLOCK])
                                                  for i in range(0, len(data), BLOCK)])
        writer.start()
        while writer.is_alive():
            self.drain(0.05)
        writer.join()

    def until_idle(self, quiet: float) -> float:
        """Waits until the program has used no processor time and written nothing for `quiet`
        seconds; when it last did either (time.perf_counter)."""
        last_change, ticks = time.perf_counter(), self.cpu_ticks()
        while time.perf_counter() - last_change < quiet:
            if self.drain(0.05) or self.cpu_ticks() != ticks:
                last_change, ticks = time.perf_counter(), self.cpu_ticks()
        return last_change

    def first_byte_after(self, data: bytes, settle: float = 0.01) -> float:
        """Seconds from writing `data` to the first byte of the answer; the rest of the answer is
        read until it settles for `settle` seconds."""
        start = time.perf_counter()
        self.write(data)
        select.select([self.master], [], [], 5)
        elapsed = time.perf_counter() - start
        self.drain(settle)
        return elapsed

    def status_value(self, name: str) -> int:
        """A field of /proc/PID/status, -1 when it has none of that name."""
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
        return -1

    def wakeups(self) -> int:
        return self.status_value("voluntary_ctxt_switches")

    def cpu_ticks(self) -> int:
        """User and system time, in clock ticks."""
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def end(self, timeout: float = 20) -> None:
        """Ctrl+C, then the program's own end."""
        self.write(b"\x03")
        self.drain()
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.master)

    def close(self) -> None:
        self.process.kill()
        self.process.wait()
        os.close(self.master)


def raw_cat() -> Pty:
    """`cat` on a raw terminal that echoes nothing: every key comes back as it is, the anchor that
    the benchmarks time the program's echo against."""
    cat = Pty(["sh", "-c", "stty raw -echo; exec cat"])
    time.sleep(0.3)
    cat.drain(0.1)
    return cat
