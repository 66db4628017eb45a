"""The built program in stream mode: keys piped in, the screen printed when it ends.

COPYSPEED names the program: the native build, or build-web/copyspeed-stream.js, the wasm build,
which runs under node and is held to the same screens.
"""

import os
import signal
import subprocess
import sys
import termios
import time
import unittest

from tests.support import pseudo_terminal
from tests.support.programs import command, is_windows_build
# The screens are shared with the end-to-end tests.
from tests.support.screens import (BITS_PER_WORD, MENU, PARIS_PARIS_RESULTS, TALLY_PAST_ITS_LIMIT,
                                   TITLE, Rows, illegal_character, with_lines)

PROGRAM = os.environ.get("COPYSPEED", "build/copyspeed")
# A script is the node build; a .exe the Windows build, run through wine off Windows.
UNDER_NODE = PROGRAM.endswith(".js")
WINDOWS = is_windows_build(PROGRAM)
COMMAND = ["node", PROGRAM] if UNDER_NODE else command(PROGRAM)
# A Windows program knows no SIGTERM or SIGHUP; wine hands it SIGINT as the Ctrl+C event.
TERMINATE_SIGNALS = ((signal.SIGINT,) if WINDOWS else
                     (signal.SIGTERM, signal.SIGHUP, signal.SIGINT))
# Long enough for the program to have started and drawn the screen that a key brings: wine takes
# longer to start a program, the more so beside other tests.
SETTLE_SECONDS = 2.0 if WINDOWS else 0.3
VERSION = os.environ.get("COPYSPEED_VERSION", "1.0.0")
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(keys: bytes, timeout: float = 10.0) -> tuple[int, list[str]]:
    done = subprocess.run(COMMAND, input=keys, capture_output=True, timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8").split("\n")


def dumped(rows: Rows) -> list[str]:
    """The dump of a screen split at line feeds: its 25 lines and the empty text after the last."""
    return rows + [""]


class StreamModeTest(unittest.TestCase):
    def assert_ends_on(self, keys: bytes, screen: Rows) -> None:
        """The keys end the program with status 0 and that screen dumped."""
        status, lines = run(keys)
        self.assertEqual(status, 0)
        self.assertEqual(lines, dumped(screen))

    def test_break_at_the_title_screen(self) -> None:
        self.assert_ends_on(b"\x03x\r\r", TITLE)

    def test_end_of_input_at_the_title_screen(self) -> None:
        self.assert_ends_on(b"", TITLE)

    def test_the_road_of_one_measurement(self) -> None:
        self.assert_ends_on(b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r", PARIS_PARIS_RESULTS)

    def test_line_feeds_work_as_enter(self) -> None:
        for enter in (b"\n", b"\r\n"):
            with self.subTest(enter=enter):
                self.assert_ends_on(b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r".replace(b"\r", enter),
                                    PARIS_PARIS_RESULTS)

    def test_keys_before_a_break_are_handled_first(self) -> None:
        self.assert_ends_on(b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r\x03\r", PARIS_PARIS_RESULTS)

    def test_keys_that_a_break_completes_come_before_it(self) -> None:
        # A Ctrl+C byte right after an unfinished UTF-8 sequence or a lone Esc finishes it first.
        cases = [
            (b"x\rA\xe2\x03", with_lines(MENU, {14: " A\u25a0"})),
            (b"x\rAB\x1b\x03", MENU),
            (b"\x1b\x03", BITS_PER_WORD),
        ]
        for keys, screen in cases:
            with self.subTest(keys=keys):
                self.assert_ends_on(keys, screen)

    def test_an_illegal_copy_returns_to_the_menu(self) -> None:
        self.assert_ends_on(b"x\r\r20\r1\rPA*S\r*\rYES\r", illegal_character(3, "PA*S"))
        self.assert_ends_on(b"x\r\r20\r1\rPA*S\r*\rYES\r\r", MENU)

    def test_a_tilde_sequence_with_marks_in_its_parameters_is_no_key(self) -> None:
        # Any key leaves the title screen; a sequence dropped whole leaves it showing.
        cases = [
            (b"\x1b[3~", BITS_PER_WORD),
            (b"\x1b[3;5~", BITS_PER_WORD),
            (b"\x1b[3?~", TITLE),
            (b"\x1b[3:5~", TITLE),
            (b"\x1b[3<~", TITLE),
            (b"\x1b[2>~", TITLE),
            (b"\x1b[5=~", TITLE),
            (b"\x1b[1?2~", TITLE),
            (b"\x1b[11?~", TITLE),
        ]
        for keys, screen in cases:
            with self.subTest(keys=keys):
                self.assert_ends_on(keys, screen)

    def test_exit_at_the_menu(self) -> None:
        self.assert_ends_on(b"x\rEXIT\r20\r", with_lines(MENU, {14: " EXIT"}))

    def test_a_typed_character_outside_ascii_is_one_illegal_position(self) -> None:
        self.assert_ends_on("x\r\r20\r1\rcaf\u00e9\r*\rYES\r".encode("utf-8"),
                            illegal_character(4, "caf\u00e9"))

    def test_a_ctrl_z_byte_is_a_key_not_the_end(self) -> None:
        self.assert_ends_on(b"x\r\r20\r1\rPA\x1aS\r*\rYES\r", illegal_character(3, "PA\u2192S"))

    def test_the_fatal_error_of_a_tally_past_its_limit(self) -> None:
        copy = b"".join(b"0" * 80 + b"\r" for _ in range(18)) + b"0" * 50 + b"\r"
        self.assert_ends_on(b"x\r\r20\r1\r" + copy + b"*\rYES\r", TALLY_PAST_ITS_LIMIT)

    # Node reads its input synchronously, so no handler of its runs before the input ends.
    @unittest.skipIf(UNDER_NODE, "node ends by these signals itself")
    def test_terminate_signals_end_with_the_screen(self) -> None:
        for signal_number in TERMINATE_SIGNALS:
            with self.subTest(signal=signal_number):
                process = subprocess.Popen(COMMAND, stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE)
                assert process.stdin is not None
                process.stdin.write(b"x")
                process.stdin.flush()
                time.sleep(SETTLE_SECONDS)
                process.send_signal(signal_number)
                # The input stays open and silent: the signal alone ends the program.
                self.assertEqual(process.wait(timeout=10), 0)
                out, _ = process.communicate(timeout=10)
                lines = out.decode("utf-8").split("\n")
                self.assertEqual(lines, dumped(BITS_PER_WORD))

    def test_io_errors_are_reported_and_give_status_1(self) -> None:
        folder = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
        self.addCleanup(os.close, folder)
        gone_reader, gone_writer = os.pipe()
        os.close(gone_reader)
        self.addCleanup(os.close, gone_writer)
        full = os.open("/dev/full", os.O_WRONLY)
        self.addCleanup(os.close, full)
        keys = subprocess.PIPE

        def closing(fd: int):
            """Closes `fd` in the child, before the program starts."""
            return lambda: os.close(fd)

        # (case, standard input, standard output, what the child closes, whether the screen is
        # still printed, the message)
        cases = [
            ("directory_as_input", folder, subprocess.PIPE, None, True,
             "copyspeed: read error: Is a directory\n"),
            ("closed_input", subprocess.DEVNULL, subprocess.PIPE, closing(0), True,
             "copyspeed: read error: Bad file descriptor\n"),
            ("full_output", keys, full, None, False,
             "copyspeed: write error: No space left on device\n"),
            ("closed_output", keys, subprocess.DEVNULL, closing(1), False,
             "copyspeed: write error: Bad file descriptor\n"),
            ("reader_gone", keys, gone_writer, None, False,
             "copyspeed: write error: Broken pipe\n"),
        ]
        if WINDOWS:
            # wine hands a program whose standard input is closed a handle to a folder.
            cases = [case for case in cases if case[0] != "closed_input"]
        for case, stdin, stdout, before, screen_printed, message in cases:
            with self.subTest(case):
                if UNDER_NODE and before is not None:
                    self.skipTest("node opens /dev/null in place of a closed standard descriptor")
                with subprocess.Popen(COMMAND, stdin=stdin, stdout=stdout,
                                      stderr=subprocess.PIPE, preexec_fn=before) as process:
                    out, err = process.communicate(b"x" if stdin == keys else None, timeout=10)
                self.assertEqual((process.returncode, err.decode()), (1, message))
                if screen_printed:
                    self.assertEqual(out.decode("utf-8").split("\n"), dumped(TITLE))


def words(text: str) -> str:
    """The text with its line breaks and runs of blanks as single blanks, as a reader sees it."""
    return " ".join(text.split())


class DocumentsTest(unittest.TestCase):
    """What the README, the manual page and --help say about using the program."""

    def test_each_says_what_it_must(self) -> None:
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as file:
            readme = file.read()
        with open(os.path.join(SOURCE, "docs", "copyspeed.1"), encoding="utf-8") as file:
            manual = file.read()
        help_text = subprocess.run([*COMMAND, "--help"], capture_output=True,
                                   timeout=10).stdout.decode("utf-8")
        enter = ("Enter is a carriage return (byte 13), a line feed (byte 10) or the pair CR LF")
        cases = [
            ("README", readme, enter), ("manual", manual, enter), ("--help", help_text, enter),
            ("README", readme, "The terminal must use UTF-8"),
            ("manual", manual, "The terminal must use UTF-8"),
            ("README", readme, "`TERM` is `dumb`"), ("manual", manual, ".B TERM is .B dumb"),
        ]
        for document, text, said in cases:
            with self.subTest(document=document, said=said):
                self.assertIn(said, words(text))

    def test_the_readme_works_as_root_too(self) -> None:
        # Debian as root has no sudo: a command shown is one that root can type as it stands.
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as file:
            commands = [line.strip() for line in file if line.startswith("    ")]
        for shown in commands:
            with self.subTest(shown=shown):
                self.assertFalse(shown.startswith("sudo "))


class CommandLineTest(unittest.TestCase):
    def test_help_and_version_print_and_exit(self) -> None:
        cases = [
            ("--help", "Usage: copyspeed [--help | --version]\n"),
            ("--version", f"copyspeed {VERSION}\nCopyright "),
        ]
        for option, start in cases:
            with self.subTest(option):
                done = subprocess.run([*COMMAND, option], stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=10)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertTrue(done.stdout.decode("utf-8").startswith(start), done.stdout)
                with open("/dev/full", "wb") as full:
                    lost = subprocess.run([*COMMAND, option], stdout=full,
                                          stderr=subprocess.PIPE, timeout=10)
                self.assertEqual(
                    (lost.returncode, lost.stderr),
                    (1, b"copyspeed: write error: No space left on device\n"))

    @unittest.skipIf(WINDOWS, "a POSIX terminal's modes; wine's console is checked under tmux")
    def test_help_and_version_leave_the_terminal_alone(self) -> None:
        for option in ("--help", "--version"):
            with self.subTest(option):
                text = subprocess.run([*COMMAND, option], capture_output=True,
                                      timeout=10).stdout
                with pseudo_terminal.opened() as (master, slave):
                    modes = termios.tcgetattr(slave)
                    done = subprocess.run([*COMMAND, option], stdin=slave, stdout=slave,
                                          stderr=subprocess.PIPE, timeout=10)
                    self.assertEqual(termios.tcgetattr(slave), modes)
                    shown = pseudo_terminal.read_until_quiet(master, 0.2)[0]
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                # The text and nothing else: no escape sequence, no screen.
                self.assertEqual(shown, text.replace(b"\n", b"\r\n"))

    @unittest.skipIf(WINDOWS or UNDER_NODE, "TERM names a POSIX terminal")
    def test_a_dumb_terminal_is_left_alone_and_told_about_stream_mode(self) -> None:
        # (TERM, keys piped in or typed on the terminal): only the terminal itself is refused.
        cases = [("dumb", None), ("dumb", b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r"),
                 ("xterm", b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r")]
        for term, keys in cases:
            with self.subTest(term=term, piped=keys is not None):
                environment = {**os.environ, "TERM": term}
                if keys is not None:
                    done = subprocess.run(COMMAND, input=keys, capture_output=True, timeout=10,
                                          env=environment)
                    self.assertEqual((done.returncode, done.stderr), (0, b""))
                    self.assertEqual(done.stdout.decode("utf-8").split("\n"),
                                     dumped(PARIS_PARIS_RESULTS))
                    continue
                with pseudo_terminal.opened() as (master, slave):
                    modes = termios.tcgetattr(slave)
                    done = subprocess.run(COMMAND, stdin=slave, stdout=slave,
                                          stderr=subprocess.PIPE, timeout=10, env=environment)
                    self.assertEqual(termios.tcgetattr(slave), modes)
                    shown = pseudo_terminal.read_until_quiet(master, 0.2)[0]
                self.assertEqual((done.returncode, shown), (1, b""))
                self.assertIn(b"cannot show the 80 x 25 screen", done.stderr)
                self.assertIn(b"stream mode", done.stderr)

    def test_any_other_command_line_is_ignored(self) -> None:
        for arguments in (["-h"], ["--help", "x"], ["copy.txt"], ["--version=2"]):
            with self.subTest(arguments=arguments):
                done = subprocess.run([*COMMAND, *arguments], input=b"", capture_output=True,
                                      timeout=10)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(done.stdout.decode("utf-8").split("\n"), dumped(TITLE))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
