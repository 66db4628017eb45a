"""The built program in terminal mode under job control and the signals that end a process: the
terminal as the shell gets it while the program is stopped and once it has ended, and the
screen once it goes on."""

import os
import signal
import sys
import time
from pathlib import Path

from e2e_tests.tmux_pane import ENTER, PROGRAM, PROMPT, Pane, colours_before, wait_until
from e2e_tests.tmux_test import Cursor, PaneTest, main, stream_dump
from tests.support.screens import BITS_PER_WORD, MENU, Rows, with_lines

TYPED = ["x", "12"]
WAITING = with_lines(BITS_PER_WORD, {15: " 12"})
WAITING_CURSOR: Cursor = (15, 4)


def file_text(path: Path) -> str:
    wait_until(path.exists, bool)
    return path.read_text().strip() if path.exists() else ""


def stopped_with_prompt(rows: Rows) -> bool:
    """The shell's stop notice, and its prompt on the line after it: it reads keys again."""
    notices = [i for i, row in enumerate(rows) if "Stopped" in row]
    return bool(notices) and rows[notices[-1] + 1:notices[-1] + 2] == [PROMPT.rstrip()]


def process_state(pid: int) -> str:
    """The state letter of /proc/PID/stat: S sleeping, R running, T stopped."""
    stat = Path(f"/proc/{pid}/stat").read_text()
    return stat[stat.rindex(")") + 2]


def program_pid(pane: Pane) -> int:
    """The program's process, however deep below the pane's shell it runs."""
    (shell_pid,) = pane.formats("pane_pid")

    def descendants() -> list[int]:
        parents: dict[int, int] = {}
        for entry in Path("/proc").iterdir():
            try:
                stat = (entry / "stat").read_text()
                parents[int(entry.name)] = int(stat[stat.rindex(")") + 2:].split()[1])
            except (OSError, ValueError):
                continue  # gone meanwhile, or not a process
        found = []
        for pid in parents:
            ancestor = parents.get(pid)
            while ancestor is not None and ancestor != shell_pid:
                ancestor = parents.get(ancestor)
            try:
                if ancestor == shell_pid and Path(f"/proc/{pid}/exe").samefile(PROGRAM):
                    found.append(pid)
            except OSError:
                continue
        return found

    pids = wait_until(descendants, lambda seen: len(seen) == 1)
    assert len(pids) == 1, f"the shell {shell_pid} runs {len(pids)} copies of {PROGRAM}"
    return pids[0]


class JobControlTest(PaneTest):
    def run_line(self, pane: Pane, line: str) -> None:
        pane.send(line, ENTER)

    def record(self, pane: Pane, command: str, name: str) -> str:
        """What `command` prints, written by the shell into `name` whole, then read."""
        self.run_line(pane, f"{command} >{name}.part && mv {name}.part {name}")
        return file_text(pane.dir / name)

    def assert_terminal_as_the_shell_had_it(self, pane: Pane, before: str, modes: str) -> None:
        self.assertEqual(modes, before)
        cursor_shown, autowrap = pane.formats("cursor_flag", "wrap_flag")
        self.assertEqual((cursor_shown, autowrap), (1, 1))
        self.assertEqual(colours_before(pane.coloured_text(), PROMPT.rstrip()), ("39", "49"))

    def start_and_stop(self, pane: Pane, signal_number: signal.Signals) -> None:
        """The program at the bits-per-word entry with 12 typed, then stopped by the signal."""
        self.run_line(pane, '"$copyspeed"')
        pane.send(*TYPED)
        self.assert_screen(pane, WAITING, WAITING_CURSOR)
        pane.signal_program(signal_number)
        rows = wait_until(pane.rows, stopped_with_prompt)
        self.assertTrue(stopped_with_prompt(rows), rows)

    def continue_with_fg(self, pane: Pane) -> None:
        """Raw again, the whole screen drawn as the stream mode shows the same keys, the entry
        where it was, and a typed key taken at once."""
        self.run_line(pane, "fg")
        self.assert_screen(pane, stream_dump(TYPED), WAITING_CURSOR)
        pane.send("3")
        self.assert_screen(pane, with_lines(BITS_PER_WORD, {15: " 123"}), (15, 5))

    def test_stop_and_fg(self) -> None:
        pane = self.open_pane()
        before = self.record(pane, "stty -g", "before")
        # Stopped: the shell has the terminal back as it was, its prompt below the stop notice.
        self.start_and_stop(pane, signal.SIGTSTP)
        self.assert_terminal_as_the_shell_had_it(pane, before, self.record(pane, "stty -g", "stopped"))
        self.continue_with_fg(pane)
        pane.send(ENTER, "EXIT", ENTER)
        rows = wait_until(pane.rows, lambda seen: seen[13] == " EXIT")
        self.assertEqual(rows[:14], with_lines(MENU, {14: " EXIT"})[:14])
        self.assertEqual(self.record(pane, "echo $?", "status"), "0")
        self.assert_terminal_as_the_shell_had_it(pane, before, self.record(pane, "stty -g", "after"))

    def test_a_stop_that_cannot_be_caught(self) -> None:
        pane = self.open_pane()
        self.start_and_stop(pane, signal.SIGSTOP)
        self.continue_with_fg(pane)

    def test_a_continue_while_the_shell_holds_the_terminal(self) -> None:
        # SIGSTOP leaves the program no chance to hand the terminal back; a SIGCONT from outside
        # while the shell holds it makes it do so, and wait for fg without stopping again.
        pane = self.open_pane()
        before = self.record(pane, "stty -g", "before")
        self.start_and_stop(pane, signal.SIGSTOP)
        pid = program_pid(pane)
        os.kill(pid, signal.SIGCONT)
        wait_until(lambda: pane.formats("wrap_flag"), lambda flags: flags == (1,))
        self.assertEqual(self.record(pane, "stty -g", "continued"), before)
        self.assertEqual(pane.formats("cursor_flag", "wrap_flag"), (1, 1))
        # The prompt printed at the stop has the program's colours, past mending; the next one
        # has the terminal's own.
        self.assertEqual(colours_before(pane.coloured_text(), PROMPT.rstrip(), last=True),
                         ("39", "49"))
        self.assertNotEqual(process_state(pid), "T")  # waiting, not stopped again
        self.assertEqual(sum("Stopped" in row for row in pane.rows()), 1)
        self.continue_with_fg(pane)

    def test_bg_then_fg(self) -> None:
        # Continued in the background by bg: the terminal stays the shell's, and the program
        # waits for fg instead of stopping a second time on taking it.
        pane = self.open_pane()
        self.start_and_stop(pane, signal.SIGTSTP)
        pid = program_pid(pane)
        self.run_line(pane, "bg")
        time.sleep(0.5)
        self.assertNotEqual(process_state(pid), "T")  # waiting, not stopped again
        self.assertEqual(sum("Stopped" in row for row in pane.rows()), 1)
        self.continue_with_fg(pane)

    def test_quit_under_a_shell_that_restores_nothing(self) -> None:
        pane = self.open_pane()
        # sh records the modes right after the program, before bash could mend them.
        self.run_line(pane, "ulimit -c 0; sh -c 'stty -g >before; \"$0\"; echo $? >status; "
                            "stty -g >after.part; mv after.part after' \"$copyspeed\"")
        pane.send(*TYPED)
        self.assert_screen(pane, WAITING, WAITING_CURSOR)
        os.kill(program_pid(pane), signal.SIGQUIT)
        modes_after = file_text(pane.dir / "after")
        self.assertEqual(file_text(pane.dir / "status"), str(128 + signal.SIGQUIT))
        self.assert_terminal_as_the_shell_had_it(pane, file_text(pane.dir / "before"), modes_after)
        rows = pane.rows()
        self.assertEqual(rows[:14], WAITING[:14])

    def test_the_end_in_a_terminal_too_small(self) -> None:
        pane = self.open_pane()
        pane.start_program()
        pane.send(*TYPED)
        self.assert_screen(pane, WAITING, WAITING_CURSOR)
        pane.resize(60, 20)
        wait_until(pane.rows, lambda seen: "80 x 24" in " ".join(seen))
        pane.signal_program(signal.SIGTERM)
        record = pane.record()
        self.assertEqual(record.status, "0")
        self.assertEqual(record.stty_after, record.stty_before)
        # The notice is gone; what fits of the screen stands above the prompt's own line.
        expected: Rows = [row[:60] for row in WAITING[:19]] + [PROMPT.rstrip()]
        self.assertEqual(pane.wait_rows(expected), expected)


if __name__ == "__main__":
    sys.exit(main())
