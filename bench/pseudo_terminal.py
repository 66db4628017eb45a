"""A program on a pseudo-terminal of 80 x 25, for the benchmarks beside this file."""

import fcntl
import os
import select
import struct
import subprocess
import termios
import time

QUIET_S = 0.3  # output has settled when nothing came for this long


class Pty:
    """The program runs in a session of its own, with the pseudo-terminal as its standard input,
    output and error."""

    def __init__(self, argv: list[str]) -> None:
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.process = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave,
                                        start_new_session=True,
                                        env={"TERM": "xterm-256color", "PATH": os.environ["PATH"]})
        os.close(slave)
        self.received = 0  # bytes read so far

    def write(self, data: bytes) -> None:
        os.write(self.master, data)

    def read_until_quiet(self, quiet: float = QUIET_S) -> tuple[bytes, float]:
        """Everything written until nothing comes for `quiet` seconds, and when its last byte
        came (time.monotonic)."""
        data, last = b"", time.monotonic()
        while select.select([self.master], [], [], quiet)[0]:
            try:
                chunk = os.read(self.master, 1 << 16)
            except OSError:
                break
            if not chunk:
                break
            data, last = data + chunk, time.monotonic()
        self.received += len(data)
        return data, last

    def drain(self, quiet: float = QUIET_S) -> bytes:
        """Everything written until nothing comes for `quiet` seconds."""
        return self.read_until_quiet(quiet)[0]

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

    def end(self) -> None:
        """Ctrl+C, then the program's own end."""
        self.write(b"\x03")
        self.drain()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.master)

    def close(self) -> None:
        self.process.kill()
        self.process.wait()
        os.close(self.master)
