"""The Windows program's console mode under wine, in tmux: wine draws its console on the pane and
turns the pane's keys into console input events. What wine cannot show here (Ctrl+Break typed, a
console resized while the program runs, the close button) is checked in the unit tests of windows/.

Skipped (status 77) without tmux or wine.
"""

import os
import shlex
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

WINE = shutil.which(os.environ.get("WINE", "wine"))
EXE = os.path.abspath(os.environ.get("COPYSPEED", "build-windows/copyspeed.exe"))
# The pane's shell runs one program by its path: a script that hands the .exe to wine.
_wrapper_folder = tempfile.TemporaryDirectory(prefix="copyspeed-wine-")
WRAPPER = Path(_wrapper_folder.name) / "copyspeed"
WRAPPER.write_text(f"#!/bin/sh\nexec {shlex.quote(WINE or 'wine')} {shlex.quote(EXE)} \"$@\"\n")
WRAPPER.chmod(0o755)
os.environ["COPYSPEED"] = str(WRAPPER)

# After the wrapper is named: the pane helper reads the program from the environment.
from e2e_tests.tmux_pane import CTRL_C, ENTER, MISSING_TOOL, Key, wait_until  # noqa: E402
from e2e_tests.tmux_test import (ROAD_OF_ONE_MEASUREMENT, UNTIL_COPY_ENTRY,  # noqa: E402
                                 PaneTest, with_prompt)
from tests.support.screens import (BITS_PER_WORD, COPY_ENTRY, TITLE,  # noqa: E402
                                   cursor, illegal_character, with_lines)

SKIPPED_STATUS = 77


class WineConsoleTest(PaneTest):
    def test_the_road_of_one_measurement(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        for keys, rows, cursor in ROAD_OF_ONE_MEASUREMENT:
            with self.subTest(keys=keys):
                pane.send(*keys)
                self.assert_screen(pane, rows, cursor)

    def test_function_and_cursor_keys_and_an_e_acute(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        # Any key leaves the title screen, F1 too; the left arrow is a back-move.
        pane.send(Key("F1"))
        self.assert_screen(pane, BITS_PER_WORD, cursor("bits_per_word"))
        pane.send("1234", Key("Left"))
        self.assert_screen(pane, with_lines(BITS_PER_WORD, {15: " 123"}), (15, 5))
        pane.send(Key("BSpace"), Key("BSpace"), Key("BSpace"), *UNTIL_COPY_ENTRY[1:])
        pane.send("caf\u00e9")
        self.assert_screen(pane, with_lines(COPY_ENTRY, {7: "caf\u00e9"}), (7, 5))
        pane.send(ENTER, "*", ENTER, "YES", ENTER)
        self.assert_screen(pane, illegal_character(4, "caf\u00e9"))

    def test_ctrl_c_ends_with_status_0_and_the_terminal_as_it_was(self) -> None:
        pane = self.open_pane()
        self.start_at_title(pane)
        pane.send("x")
        self.assert_screen(pane, BITS_PER_WORD, cursor("bits_per_word"))
        pane.send(CTRL_C)
        record = pane.record()
        self.assertEqual(record.status, "0")
        self.assertIsNotNone(record.stty_before)
        self.assertEqual(record.stty_after, record.stty_before)
        (cursor_shown,) = pane.formats("cursor_flag")
        self.assertEqual(cursor_shown, 1)

    def test_a_console_too_small_shows_the_notice_and_is_left_with_what_fits(self) -> None:
        pane = self.open_pane(60, 20)
        pane.start_program()
        notice = ["copyspeed needs a terminal of at least 80 x 24 (this one is",
                  "60 x 20). Please enlarge it."]
        # wine leaves a cell of the pane's last column that the shell wrote as it was.
        shown = wait_until(pane.rows, lambda rows: [row[:59] for row in rows[:2]] == notice)
        self.assertEqual([row[:59] for row in shown[:2]], notice)
        self.assertEqual(shown[2:], [""] * 18)
        pane.send(CTRL_C)
        self.assertEqual(pane.record().status, "0")
        cropped = [row[:60].rstrip() for row in TITLE[:19]] + [""]
        expected = with_prompt(cropped, (20, 1))
        self.assertEqual(pane.wait_rows(expected), expected)


if __name__ == "__main__":
    missing = MISSING_TOOL or (None if WINE else "wine is not installed")
    if missing is not None:
        print(f"skipped: {missing}")
        sys.exit(SKIPPED_STATUS)
    unittest.main(argv=sys.argv[:1], verbosity=2)
