"""A shell in a pane of a private tmux server, for running the program in a real terminal."""

import itertools
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Optional, TypeVar

SOURCE_DIR = Path(__file__).resolve().parent.parent
PROGRAM = os.path.abspath(os.environ.get("COPYSPEED", SOURCE_DIR / "build" / "copyspeed"))
TMUX = shutil.which("tmux")
BASH = shutil.which("bash")
MISSING_TOOL = ("tmux is not installed: the end-to-end tests need it" if TMUX is None else
                "bash is not installed: the end-to-end tests need it" if BASH is None else None)

PROMPT = "E2E$ "
DEADLINE = 5.0  # seconds a screen may take to appear
POLL_INTERVAL = 0.05

# The program line in the shell: the terminal state before and after and the exit status go to
# files, so that nothing but the program writes on the screen until the next prompt. The last
# file appears whole (by mv), so its presence means that all three are written.
RUN_LINE = ('stty -g >before; "$copyspeed"; echo $? >status; '
            'stty -g >after.part; mv after.part after')

_server_numbers = itertools.count()

T = TypeVar("T")


class Key(str):
    """A tmux key name (Enter, C-c, BSpace, ...), sent as that key rather than as its letters."""


ENTER = Key("Enter")
CTRL_C = Key("C-c")


def wait_until(probe: Callable[[], T], done: Callable[[T], bool]) -> T:
    """Probes until `done` holds or the deadline passes; the last observation either way."""
    deadline = time.monotonic() + DEADLINE
    seen = probe()
    while not done(seen) and time.monotonic() < deadline:
        time.sleep(POLL_INTERVAL)
        seen = probe()
    return seen


@dataclass
class ShellRecord:
    status: Optional[str]
    stty_before: Optional[str]
    stty_after: Optional[str]


def _tmux_environment() -> dict[str, str]:
    env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE")}
    # Keys and screens hold UTF-8 text; the client must take its arguments as such.
    env.setdefault("LC_ALL", "C.UTF-8")
    return env


class Pane:
    """An interactive bash in a detached tmux session of `width` x `height`, on its own socket."""

    def __init__(self, width: int = 80, height: int = 25) -> None:
        assert TMUX is not None and BASH is not None, MISSING_TOOL
        self._tmux = TMUX
        self._env = _tmux_environment()
        self._temporary = tempfile.TemporaryDirectory(prefix="copyspeed-e2e-")
        self.dir = Path(self._temporary.name)
        self.socket = f"copyspeed-e2e-{os.getpid()}-{next(_server_numbers)}"
        self.width = width
        self.height = height
        self._socket_path: Optional[str] = None
        try:
            self._start_shell()
        except BaseException:
            self.close()
            raise

    def _start_shell(self) -> None:
        config = self.dir / "tmux.conf"
        config.write_text(f"set -g default-size {self.width}x{self.height}\n"
                          "set -g status off\n"
                          "set -g default-terminal tmux-256color\n")
        self._config = str(config)
        rc = self.dir / "bashrc"
        # No history file: the history stays in memory for the leak check, and no home is touched.
        rc.write_text(f"PS1={shlex.quote(PROMPT)}\n"
                      "unset HISTFILE\n"
                      f"copyspeed={shlex.quote(PROGRAM)}\n")
        assert BASH is not None
        self.tmux("new-session", "-d", "-s", "e2e", "-x", str(self.width), "-y", str(self.height),
                  "-c", str(self.dir),
                  f"{shlex.quote(BASH)} --rcfile {shlex.quote(str(rc))} --noprofile")
        self._socket_path = self.tmux("display", "-p", "#{socket_path}").strip()
        first_prompt = PROMPT.rstrip()
        rows = wait_until(self.rows, lambda seen: seen[0] == first_prompt)
        if rows[0] != first_prompt:
            raise AssertionError(f"the shell never showed its prompt; the pane shows {rows}")

    def close(self) -> None:
        subprocess.run([self._tmux, "-L", self.socket, "kill-server"], env=self._env,
                       capture_output=True, check=False)
        # The server leaves its socket file behind.
        if self._socket_path is not None:
            Path(self._socket_path).unlink(missing_ok=True)
        self._temporary.cleanup()

    def tmux(self, *args: str) -> str:
        done = subprocess.run([self._tmux, "-L", self.socket, "-f", self._config, *args],
                              env=self._env, capture_output=True, check=False)
        if done.returncode != 0:
            raise AssertionError(f"tmux {' '.join(args)} failed: {done.stderr.decode()}")
        return done.stdout.decode("utf-8")

    def send(self, *parts: str) -> None:
        """All the parts in one tmux command, so that they reach the terminal as one burst."""
        args: list[str] = []
        for part in parts:
            if args:
                args.append(";")
            args += ["send-keys", "-t", "e2e", part] if isinstance(part, Key) else \
                ["send-keys", "-t", "e2e", "-l", part]
        self.tmux(*args)

    def rows(self) -> list[str]:
        """Every row of the pane with its trailing blanks removed."""
        lines = self.tmux("capture-pane", "-p", "-t", "e2e").split("\n")[:self.height]
        return [line.rstrip() for line in lines] + [""] * (self.height - len(lines))

    def coloured_text(self) -> str:
        return self.tmux("capture-pane", "-p", "-e", "-t", "e2e")

    def formats(self, *names: str) -> tuple[int, ...]:
        shown = self.tmux("display", "-p", "-t", "e2e", " ".join(f"#{{{n}}}" for n in names))
        return tuple(int(value) for value in shown.split())

    def cursor(self) -> tuple[int, int]:
        """The cursor as (row, column) counted from 1, as the program's screen counts."""
        x, y = self.formats("cursor_x", "cursor_y")
        return y + 1, x + 1

    def screen(self) -> tuple[list[str], tuple[int, int]]:
        return self.rows(), self.cursor()

    def wait_rows(self, expected: list[str]) -> list[str]:
        return wait_until(self.rows, lambda seen: seen == expected)

    def wait_screen(self, rows: list[str],
                    cursor: tuple[int, int]) -> tuple[list[str], tuple[int, int]]:
        return wait_until(self.screen, lambda seen: seen == (rows, cursor))

    def resize(self, width: int, height: int) -> None:
        self.tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))
        self.width = width
        self.height = height

    def start_program(self) -> None:
        self.send(RUN_LINE, ENTER)

    def record(self) -> ShellRecord:
        """What the shell wrote about the program's run, once it has ended."""
        wait_until((self.dir / "after").exists, bool)
        status, before, after = (
            (self.dir / name).read_text().strip() if (self.dir / name).exists() else None
            for name in ("status", "before", "after"))
        return ShellRecord(status, before, after)

    def shell_history(self) -> str:
        """The shell's history, read after every key typed so far has reached the shell."""
        self.send("history >history.part && mv history.part history.txt", ENTER)
        path = self.dir / "history.txt"
        wait_until(path.exists, bool)
        return path.read_text() if path.exists() else ""

    def program_pid(self) -> int:
        """The program's process: the child of the pane's shell that runs PROGRAM."""
        (shell_pid,) = self.formats("pane_pid")

        def children() -> list[int]:
            found = []
            for entry in Path("/proc").iterdir():
                if not entry.name.isdigit():
                    continue
                try:
                    stat = (entry / "stat").read_text()
                    # The fields after the name, which ends with the last ")".
                    parent = int(stat[stat.rindex(")") + 2:].split()[1])
                    if parent == shell_pid and os.path.samefile(entry / "exe", PROGRAM):
                        found.append(int(entry.name))
                except (OSError, ValueError):
                    continue  # gone meanwhile, or not ours to look at
            return found

        pids = wait_until(children, lambda seen: len(seen) == 1)
        if len(pids) != 1:
            raise AssertionError(f"the shell {shell_pid} runs {len(pids)} copies of {PROGRAM}")
        return pids[0]

    def signal_program(self, signal_number: signal.Signals) -> None:
        os.kill(self.program_pid(), signal_number)


_SGR = re.compile(r"\x1b\[([0-9;]*)m")


def colours_before(coloured: str, text: str, last: bool = False) -> tuple[str, str]:
    """The foreground and background SGR codes in force where `text` first (or last) stands in a
    capture-pane -e dump: "39" and "49" are the terminal's default colours."""
    end = coloured.rindex(text) if last else coloured.index(text)
    foreground, background = "39", "49"
    for match in _SGR.finditer(coloured, 0, end):
        for code in (match.group(1) or "0").split(";"):
            if code == "0":
                foreground, background = "39", "49"
            elif code.isdigit() and (30 <= int(code) <= 39 or 90 <= int(code) <= 97):
                foreground = code
            elif code.isdigit() and (40 <= int(code) <= 49 or 100 <= int(code) <= 107):
                background = code
    return foreground, background
