"""The built program in terminal mode, in a shell inside tmux: its screens, the cursor, the
terminal as the shell gets it back, resizes, and agreement with the stream-mode dump."""

import os
import signal
import subprocess
import sys
import unittest
from typing import Optional, Sequence

from e2e_tests.tmux_pane import (CTRL_C, ENTER, MISSING_TOOL, PROGRAM, PROMPT, Key, Pane,
                                 colours_before, wait_until)
# The screens are shared with the process tests.
from tests.support.screens import (BITS_PER_WORD, COPY_ENTRY, MENU, PARIS_PARIS_RESULTS, RATIO,
                                   SPEED, TALLY_PAST_ITS_LIMIT, TITLE, VERIFY_PARIS_PARIS, Rows,
                                   cursor, illegal_character, with_lines)

# The exit status that CTest counts as a skipped test.
SKIPPED_STATUS = 77

Cursor = tuple[int, int]  # (row, column), both from 1


def with_prompt(rows: Rows, at: Cursor) -> Rows:
    """The rows with the shell's prompt written from the cursor on, as bash writes it."""
    row, column = at
    line = rows[row - 1].ljust(column - 1)
    return with_lines(rows, {row: (line[:column - 1] + PROMPT).rstrip()})


def grown(rows: Rows, height: int) -> Rows:
    return rows + [""] * (height - len(rows))


# The keys of each step from the TitleScreen on, and the screen and cursor they lead to.
ROAD_OF_ONE_MEASUREMENT: list[tuple[Sequence[str], Rows, Cursor]] = [
    (["x"], BITS_PER_WORD, cursor("bits_per_word")),
    ([ENTER], MENU, cursor("menu")),
    ([ENTER], SPEED, cursor("speed")),
    (["20", ENTER], RATIO, cursor("ratio")),
    (["1", ENTER], COPY_ENTRY, cursor("copy_entry")),
    (["PARIS PARIS", ENTER], with_lines(COPY_ENTRY, {7: "PARIS PARIS"}), (8, 1)),
    (["*", ENTER], VERIFY_PARIS_PARIS, cursor("verify_paris_paris")),
    (["YES", ENTER], PARIS_PARIS_RESULTS, cursor("paris_paris_results")),
    ([ENTER], TITLE, cursor("title")),
]

UNTIL_COPY_ENTRY = ["x", ENTER, ENTER, "20", ENTER, "1", ENTER]

LEAK = ["echo LEAKED", ENTER]

SEVENTEEN_LINES = [part for n in range(17) for part in (f"LINE {n:02}", ENTER)]


@unittest.skipIf(MISSING_TOOL is not None, MISSING_TOOL or "")
class PaneTest(unittest.TestCase):
    maxDiff = None

    def open_pane(self, width: int = 80, height: int = 25) -> Pane:
        self.assertTrue(os.access(PROGRAM, os.X_OK), f"no program at {PROGRAM}; set COPYSPEED")
        pane = Pane(width, height)
        self.addCleanup(pane.close)
        return pane

    def assert_screen(self, pane: Pane, rows: Rows, cursor: Optional[Cursor] = None) -> None:
        if cursor is None:
            self.assertEqual(pane.wait_rows(rows), rows)
        else:
            self.assertEqual(pane.wait_screen(rows, cursor), (rows, cursor))

    def start_at_title(self, pane: Pane) -> None:
        pane.start_program()
        self.assert_screen(pane, TITLE[:pane.height], cursor("title"))


class MeasurementTest(PaneTest):
    def walk_the_road(self, height: int) -> None:
        pane = self.open_pane(height=height)
        self.start_at_title(pane)
        for keys, rows, cursor in ROAD_OF_ONE_MEASUREMENT:
            with self.subTest(keys=keys):
                pane.send(*keys)
                self.assert_screen(pane, rows[:height], cursor)

    def test_the_road_of_one_measurement(self) -> None:
        self.walk_the_road(25)

    def test_the_road_in_a_terminal_of_24_rows(self) -> None:
        self.walk_the_road(24)

    def test_the_screen_is_light_grey_on_black(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        coloured = pane.coloured_text()
        self.assertEqual(colours_before(coloured, "COPYSPEED"), ("37", "40"))
        self.assertEqual(colours_before(coloured, "Touch any key"), ("37", "40"))

    def test_a_lone_escape_erases_the_entry_once_its_wait_is_over(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send("x", "123")
        self.assert_screen(pane, with_lines(BITS_PER_WORD, {15: " 123"}), (15, 5))
        pane.send(Key("Escape"))
        self.assert_screen(pane, BITS_PER_WORD, cursor("bits_per_word"))
        pane.send("45")
        self.assert_screen(pane, with_lines(BITS_PER_WORD, {15: " 45"}), (15, 4))

    def test_a_typed_e_acute_is_one_illegal_character(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send(*UNTIL_COPY_ENTRY, "caf\u00e9")
        self.assert_screen(pane, with_lines(COPY_ENTRY, {7: "caf\u00e9"}), (7, 5))
        pane.send(ENTER, "*", ENTER, "YES", ENTER)
        self.assert_screen(pane, illegal_character(4, "caf\u00e9"))


class WayOutTest(PaneTest):
    """Each way out leaves the last screen, the prompt at the start of the row under the last row
    that shows anything, and the terminal as the shell had it."""

    def assert_handed_back(self, pane: Pane, last_screen: Rows, cursor: Cursor) -> None:
        expected = with_prompt(last_screen, cursor)
        self.assertEqual(pane.wait_rows(expected), expected)
        record = pane.record()
        self.assertEqual(record.status, "0")
        self.assertIsNotNone(record.stty_before)
        self.assertEqual(record.stty_after, record.stty_before)
        cursor_shown, autowrap, region_top, region_bottom = pane.formats(
            "cursor_flag", "wrap_flag", "scroll_region_upper", "scroll_region_lower")
        self.assertEqual((cursor_shown, autowrap), (1, 1))
        self.assertEqual((region_top, region_bottom), (0, pane.height - 1))
        self.assertEqual(colours_before(pane.coloured_text(), PROMPT.rstrip()), ("39", "49"))
        history = pane.shell_history()
        self.assertIn("history >history.part", history)
        self.assertNotIn("LEAKED", history)
        self.assertFalse([row for row in pane.rows() if "LEAKED" in row])

    def at_bits_per_word_with_12_typed(self) -> Pane:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send("x")
        self.assert_screen(pane, BITS_PER_WORD, cursor("bits_per_word"))
        pane.send("12")
        self.assert_screen(pane, with_lines(BITS_PER_WORD, {15: " 12"}), (15, 4))
        return pane

    def test_exit_at_the_menu(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send("x", ENTER)
        self.assert_screen(pane, MENU, cursor("menu"))
        pane.send("EXIT", ENTER, *LEAK)
        self.assert_handed_back(pane, with_lines(MENU, {14: " EXIT"}), (15, 1))

    def test_a_full_last_row_is_scrolled_up_for_the_prompt(self) -> None:
        # Row 24 filled on a terminal of 24 rows: one line is scrolled, the prompt gets row 24.
        keys = UNTIL_COPY_ENTRY + SEVENTEEN_LINES + ["Q" * 80]
        pane = self.open_pane(height=24)
        self.start_at_title(pane)
        pane.send(*keys)
        dump = stream_dump(keys)
        self.assert_screen(pane, dump[:24], (24, 80))
        pane.send(CTRL_C, *LEAK)
        self.assert_handed_back(pane, dump[1:24] + [""], (24, 1))

    def test_break_at_the_title_screen(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send(CTRL_C, *LEAK)
        self.assert_handed_back(pane, TITLE, cursor("title"))

    def test_break_in_an_entry_with_keys_typed_ahead(self) -> None:
        # The keys that wait before a break in the same burst are dropped with those after it.
        cases = [
            ("12 shown first", ["12"], [CTRL_C], " 12", (15, 4), (16, 1)),
            ("12 in the burst", [], ["12", CTRL_C], "", (15, 2), (15, 1)),
        ]
        for name, typed, burst, entry_row, cursor, prompt in cases:
            with self.subTest(name):
                pane = self.open_pane()
                self.start_at_title(pane)
                pane.send("x", *typed)
                waiting = with_lines(BITS_PER_WORD, {15: entry_row})
                self.assert_screen(pane, waiting, cursor)
                pane.send(*burst, *LEAK)
                self.assert_handed_back(pane, waiting, prompt)

    def test_terminate_signals(self) -> None:
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number.name):
                pane = self.at_bits_per_word_with_12_typed()
                pane.signal_program(signal_number)
                self.assert_handed_back(pane, with_lines(BITS_PER_WORD, {15: " 12"}), (16, 1))

    def test_fatal_error_of_a_tally_past_its_limit(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send(*UNTIL_COPY_ENTRY)
        self.assert_screen(pane, COPY_ENTRY, cursor("copy_entry"))
        zeros = [part for _ in range(18) for part in ("0" * 80, ENTER)] + ["0" * 50, ENTER]
        pane.send(*zeros, "*", ENTER)
        rows = wait_until(pane.rows, lambda seen: "Input copy OK?" in seen)
        self.assertIn("Input copy OK?", rows)
        pane.send("YES", ENTER, *LEAK)
        # The error line ends without a line end: the prompt still gets a line of its own.
        self.assert_handed_back(pane, TALLY_PAST_ITS_LIMIT, (12, 1))


class ResizeTest(PaneTest):
    def test_resizes_while_the_program_waits(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send("x", "12")
        waiting = with_lines(BITS_PER_WORD, {15: " 12"})
        self.assert_screen(pane, waiting, (15, 4))
        for width, height in ((100, 30), (80, 25), (60, 20), (80, 25)):
            with self.subTest(size=f"{width}x{height}"):
                pane.resize(width, height)
                if width >= 80 and height >= 24:
                    self.assert_screen(pane, grown(waiting, height), (15, 4))
                    continue
                rows = wait_until(pane.rows, lambda seen: "80 x 24" in " ".join(seen))
                notice = " ".join(row.strip() for row in rows if row.strip())
                self.assertIn("80 x 24", notice)
                self.assertNotIn("Enter bits per word", notice)
        pane.send(ENTER)
        self.assert_screen(pane, MENU, cursor("menu"))


# Key scripts from the start of the program, each ending where the program waits for a key: the
# bursts of keys, each sent once the screen has shown the one before; a row that shows that the
# script got where it was meant to; where the cursor then stands.
SCRIPTS: list[tuple[str, list[list[str]], tuple[int, str], Cursor]] = [
    ("measurement", [UNTIL_COPY_ENTRY + ["PARIS PARIS", ENTER, "*", ENTER, "YES", ENTER]],
     (9, "All input is legal."), (21, 24)),
    ("menu notice", [["x", ENTER, "no", ENTER]],
     (10, "You must enter either a carriage return or the word 'EXIT'."), (14, 2)),
    ("back-moves", [["x", "1234", Key("BSpace"), Key("Left"), "9", ENTER, ENTER, "20", ENTER,
                     "ABC", Key("Escape"), "DEF"]],
     (19, " DEF"), (19, 5)),
    ("code page", [UNTIL_COPY_ENTRY + ["caf\u00e9 \u00bd\u00df\u00a3", Key("Tab"), Key("C-a"),
                                       "\u263a", ENTER]],
     (7, "caf\u00e9 \u00bd\u00df\u00a3\u25cb\u263a\u25a0"), (8, 1)),
    # Row 24 filled to column 80: the terminal's cursor stays on that last cell while the scroll
    # is pending.
    ("row 24 full", [UNTIL_COPY_ENTRY + SEVENTEEN_LINES + ["Q" * 80]],
     (24, "Q" * 80), (24, 80)),
    # The same, then a Backspace that drops the pending scroll, and lines that scroll the screen
    # one frame at a time.
    ("scrolling copy", [UNTIL_COPY_ENTRY + SEVENTEEN_LINES + ["Q" * 80, Key("BSpace")],
                        ["Z", ENTER]] + [[f"MORE {n}", ENTER] for n in range(6)],
     (16, "Q" * 79 + "Z"), (24, 1)),
    ("overflow", [UNTIL_COPY_ENTRY + [part for _ in range(26) for part in ("e" * 80, ENTER)]],
     (8, "Copy has exceeded 2000 chars. Abend."), (9, 31)),
]

KEY_BYTES = {"Enter": b"\r", "BSpace": b"\x7f", "Left": b"\x1b[D", "Escape": b"\x1b",
             "Tab": b"\t", "C-a": b"\x01"}


def stream_dump(keys: Sequence[str]) -> Rows:
    data = b"".join(KEY_BYTES[k] if isinstance(k, Key) else k.encode("utf-8") for k in keys)
    done = subprocess.run([PROGRAM], input=data, capture_output=True, timeout=10, check=True)
    lines = done.stdout.decode("utf-8").split("\n")
    assert len(lines) == 26 and lines[25] == "", f"not a 25-line dump: {lines}"
    return lines[:25]


class StreamParityTest(PaneTest):
    """The terminal shows what the stream mode dumps for the same keys, on 25 rows and on 24."""

    def test_scripts(self) -> None:
        for name, bursts, (row, text), cursor in SCRIPTS:
            dump = stream_dump([key for burst in bursts for key in burst])
            with self.subTest(script=name):
                self.assertEqual(dump[row - 1], text)
            for height in (25, 24):
                with self.subTest(script=name, height=height):
                    pane = self.open_pane(height=height)
                    self.start_at_title(pane)
                    for burst in bursts:
                        shown = pane.rows()
                        pane.send(*burst)
                        wait_until(pane.rows, lambda seen, shown=shown: seen != shown)
                    self.assert_screen(pane, dump[:height], cursor)


def main() -> int:
    result = unittest.main(argv=sys.argv, verbosity=2, exit=False).result
    if not result.wasSuccessful():
        return 1
    if result.testsRun > 0 and len(result.skipped) == result.testsRun:
        print(f"SKIPPED: {result.skipped[0][1]}")
        return SKIPPED_STATUS
    return 0


if __name__ == "__main__":
    sys.exit(main())
