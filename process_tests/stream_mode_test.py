"""The built program in stream mode: keys piped in, the screen printed when it ends."""

import os
import signal
import subprocess
import sys
import time
import unittest

PROGRAM = os.environ.get("COPYSPEED", "build/copyspeed")


def run(keys: bytes, timeout: float = 10.0) -> tuple[int, list[str]]:
    done = subprocess.run([PROGRAM], input=keys, capture_output=True, timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8").split("\n")


def screen_of(lines: dict[int, str]) -> list[str]:
    """The 25 dumped lines and the empty string after the last line feed."""
    rows = [""] * 25
    for row, text in lines.items():
        rows[row - 1] = text
    return rows + [""]


TITLE_ROW_17 = "         Push CTRL + BREAK  key combination for immed exit at any time."
TITLE_ROW_20 = "                           Touch any key to proceed:"

RESULTS = screen_of({
    9: "All input is legal.",
    11: "Total bit count= 100  Total Word count= 2  Total character count= 10",
    13: "Time required to copy stated text = 9.999999E-2   minutes.",
    15: "Apparent speed (5 char/word Punct numbers double) WPM =  20.000",
    17: "Actual Speed   (50 bits/word)                     WPM =  20.000",
    19: "Alt W Speed of Keyboard progam                    WPM =  20",
    21: "Touch <CR> to proceed.",
})

MENU = screen_of({
    12: "Do you wish to produce calculations or exit the program?",
    13: "Enter either <CR> for calculations or 'EXIT'",
})


class StreamModeTest(unittest.TestCase):
    def assert_title(self, lines: list[str]) -> None:
        self.assertEqual(len(lines), 26)
        self.assertEqual(lines[16], TITLE_ROW_17)
        self.assertEqual(lines[19], TITLE_ROW_20)
        self.assertEqual(lines[20:], ["", "", "", "", "", ""])

    def test_break_at_the_title_screen(self) -> None:
        status, lines = run(b"\x03x\r\r")
        self.assertEqual(status, 0)
        self.assert_title(lines)

    def test_end_of_input_at_the_title_screen(self) -> None:
        status, lines = run(b"")
        self.assertEqual(status, 0)
        self.assert_title(lines)

    def test_the_road_of_one_measurement(self) -> None:
        status, lines = run(b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r")
        self.assertEqual(status, 0)
        self.assertEqual(lines, RESULTS)

    def test_line_feeds_work_as_enter(self) -> None:
        status, lines = run(b"x\n\n20\n1\nPARIS PARIS\n*\nYES\n")
        self.assertEqual(status, 0)
        self.assertEqual(lines, RESULTS)

    def test_keys_before_a_break_are_handled_first(self) -> None:
        status, lines = run(b"x\r\r20\r1\rPARIS PARIS\r*\rYES\r\x03\r")
        self.assertEqual(status, 0)
        self.assertEqual(lines, RESULTS)

    def test_an_illegal_copy_returns_to_the_menu(self) -> None:
        status, lines = run(b"x\r\r20\r1\rPA*S\r*\rYES\r")
        self.assertEqual(status, 0)
        self.assertEqual(lines, screen_of({
            9: "The  3 th character is illegal.",
            10: " TEXT IS:",
            11: " PA*S",
            13: "<CR> to continue.",
        }))
        status, lines = run(b"x\r\r20\r1\rPA*S\r*\rYES\r\r")
        self.assertEqual(status, 0)
        self.assertEqual(lines, MENU)

    def test_exit_at_the_menu(self) -> None:
        status, lines = run(b"x\rEXIT\r20\r")
        self.assertEqual(status, 0)
        self.assertEqual(lines, MENU[:13] + [" EXIT"] + MENU[14:])

    def test_a_typed_character_outside_ascii_is_one_illegal_position(self) -> None:
        status, lines = run("x\r\r20\r1\rcaf\u00e9\r*\rYES\r".encode("utf-8"))
        self.assertEqual(status, 0)
        self.assertEqual(lines[8], "The  4 th character is illegal.")
        self.assertEqual(lines[10], " caf\u00e9")

    def test_the_fatal_error_of_a_tally_past_its_limit(self) -> None:
        copy = b"".join(b"0" * 80 + b"\r" for _ in range(18)) + b"0" * 50 + b"\r"
        status, lines = run(b"x\r\r20\r1\r" + copy + b"*\rYES\r")
        self.assertEqual(status, 0)
        self.assertEqual(lines, screen_of({
            9: "All input is legal.",
            11: "Error 6 at pgm-ctr: 3103",
        }))

    def test_terminate_signals_end_with_the_screen(self) -> None:
        for signal_number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=signal_number):
                process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE)
                assert process.stdin is not None
                process.stdin.write(b"x")
                process.stdin.flush()
                time.sleep(0.3)
                process.send_signal(signal_number)
                out, _ = process.communicate(timeout=10)
                self.assertEqual(process.returncode, 0)
                lines = out.decode("utf-8").split("\n")
                self.assertEqual(lines[11], "Enter bits per word. (PARIS = 50) is standard."
                                 "     <CR> = default = 50")
                self.assertEqual(len(lines), 26)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
