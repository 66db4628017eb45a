"""The built copyspeed-score showing where the errors of graded copies are (--details): the
README's and the manual page's example in every format, the pieces of a long aligned view, the
copies that are not graded and the refusal without a sent text."""

import csv
import io
import json
import os
import unittest

from tests.support.examples import (COPIES, DETAILS, GRADED, SENT, file_blocks, indented, manual,
                                    readme)
from tests.support.program_test import ProgramTest
from tests.support.programs import command

PROGRAM = command(os.environ.get("COPYSPEED_SCORE", "build/copyspeed-score"))
# What the README and the manual page show for the last two copies.
EXAMPLE_TEXT = file_blocks({name: GRADED[name] + DETAILS[name] for name in DETAILS})
# The details' CSV cells of the three copies, and their JSON.
EXAMPLE_CELLS = {
    "solid.txt": ("0 2 11", "", "1"),
    "errors.txt": ("1 2 1", "9>8:1 O>E:1 W>V:1 Z>S:1", "11"),
    "failed.txt": ("5 4 3", "7>5:1 A>J:1 N>A:1", "1"),
}


def view_rows(lines: list[str]) -> dict[str, str]:
    """The three rows of a text view, its pieces joined again at the gaps they were cut at."""
    rows = {"Sent  : ": [], "Copy  : ": [], "Marks : ": []}
    for line in lines:
        for label, pieces in rows.items():
            if line.startswith(label) or line == label.rstrip():
                pieces.append(line[len(label):])
    width = [max(len(s), len(c), len(m)) for s, c, m in zip(*rows.values())]
    return {label: " ".join(piece.ljust(size) for piece, size in zip(pieces, width)).rstrip()
            for label, pieces in rows.items()}


class DetailsTest(ProgramTest):
    program = PROGRAM
    timeout = 20
    run_score = ProgramTest.run_text

    def setUp(self) -> None:
        super().setUp()
        self.write("sent.txt", SENT)
        self.write_all(COPIES)

    def test_the_example_in_every_format(self) -> None:
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", "--details",
                                          "errors.txt", "failed.txt")
        self.assertEqual((status, out, err), (1, EXAMPLE_TEXT, ""))
        self.assertIn(indented(EXAMPLE_TEXT), readme())
        self.assertIn(EXAMPLE_TEXT, manual("copyspeed-score.1"))

        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", "--details",
                                          "--format", "csv", *COPIES)
        self.assertEqual((status, err), (1, ""))
        rows = list(csv.DictReader(io.StringIO(out)))
        self.assertEqual(list(rows[0])[-3:], ["errors_by_minute", "confusions", "solid_from"])
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", "--details",
                                          "--format", "json", *COPIES)
        self.assertEqual((status, err), (1, ""))
        records = [json.loads(line) for line in out.splitlines()]
        _, text, _ = self.run_score("--speed", "5", "--sent", "sent.txt", "--details", *COPIES)
        blocks = text.split("\n\n")
        for row, record, block in zip(rows, records, blocks):
            cells = EXAMPLE_CELLS[row["file"]]
            self.assertEqual((row["errors_by_minute"], row["confusions"], row["solid_from"]),
                             cells)
            # The JSON holds the same, and the view's rows whole.
            self.assertEqual(" ".join(map(str, record["errors_by_minute"])), cells[0])
            self.assertEqual(" ".join(f"{c['sent']}>{c['copied']}:{c['count']}"
                                      for c in record["confusions"]), cells[1])
            self.assertEqual(str(record["solid_from"]), cells[2])
            alignment = record["alignment"]
            self.assertEqual(len(alignment["sent"]), len(alignment["marks"]))
            self.assertEqual(len(alignment["copy"]), len(alignment["marks"]))
            shown = view_rows(block.splitlines())
            self.assertEqual(shown["Sent  : "], alignment["sent"].rstrip())
            self.assertEqual(shown["Copy  : "], alignment["copy"].rstrip())
            self.assertEqual(shown["Marks : "], alignment["marks"].rstrip())
            # The marks count the errors.
            self.assertEqual(sum(alignment["marks"].count(m) for m in "RMX"), record["errors"])
            self.assertEqual(sum(record["errors_by_minute"]), record["errors"])

    def test_a_long_view_comes_in_pieces(self) -> None:
        words = [f"W{n}AB" for n in range(60)]
        sent = " ".join(words)
        copy = " ".join(words[:30] + ["XYZ"] + words[31:]).replace("W7AB", "W7A")
        self.write("long-sent.txt", sent.encode() + b"\n")
        self.write("long.txt", copy.encode() + b"\n")
        status, out, err = self.run_score("--speed", "20", "--sent", "long-sent.txt",
                                          "--details", "long.txt")
        self.assertEqual(err, "")
        lines = out.splitlines()
        start = lines.index("NOT PASSED") + 1 if "NOT PASSED" in lines else lines.index("PASSED") + 1
        view = lines[start:-2]
        pieces = "\n".join(view).split("\n\n")
        self.assertGreater(len(pieces), 3)
        for piece in pieces:
            sent_row, copy_row, marks_row = piece.split("\n")
            self.assertTrue(sent_row.startswith("Sent  : "))
            self.assertTrue(copy_row.startswith("Copy  : "))
            self.assertTrue(marks_row.startswith("Marks :"))
            for row in (sent_row, copy_row, marks_row):
                self.assertLessEqual(len(row) - 8, 72)
                self.assertEqual(row, row.rstrip())
            # Cut at a gap: no word of the sent text is split between pieces.
            for word in sent_row[8:].split():
                self.assertIn(word.replace("-", ""), sent.split() + [""])
        _, out, _ = self.run_score("--speed", "20", "--sent", "long-sent.txt", "--details",
                                   "--format", "json", "long.txt")
        alignment = json.loads(out)["alignment"]
        shown = view_rows(view)
        self.assertEqual(shown["Sent  : "], alignment["sent"].rstrip())
        self.assertEqual(shown["Marks : "], alignment["marks"].rstrip())
        self.assertIn("XXX", alignment["marks"].replace("R", "X"))
        self.assertIn("M", alignment["marks"])

    def test_copies_that_are_not_graded_have_no_details(self) -> None:
        self.write("illegal.txt", b"CQ CQ # DE\n")
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", "--details",
                                          "illegal.txt")
        self.assertEqual((status, out, err), (1, "The  7 th character is illegal.\n", ""))
        _, out, _ = self.run_score("--speed", "5", "--sent", "sent.txt", "--details",
                                   "--format", "csv", "illegal.txt", "missing.txt")
        rows = list(csv.DictReader(io.StringIO(out)))
        for row in rows:
            self.assertEqual((row["errors_by_minute"], row["confusions"], row["solid_from"]),
                             ("", "", ""))
        _, out, _ = self.run_score("--speed", "5", "--sent", "sent.txt", "--details",
                                   "--format", "json", "illegal.txt", "missing.txt")
        for line in out.splitlines():
            record = json.loads(line)
            for field in ("errors_by_minute", "confusions", "solid_from", "alignment"):
                self.assertIsNone(record[field])

    def test_line_ends_of_the_sent_text_are_timed_as_word_gaps(self) -> None:
        # At 5 words per minute a minute is 250 units: PARIS and its gap are 50, so the sixth
        # word starts the second minute whether a blank or a line end stands before it.
        for between in (b" ", b"\n", b"\r\n", b"\t"):
            self.write("sent5.txt", between.join([b"PARIS"] * 8) + b"\n")
            self.write("copy5.txt", b"PARIS PARIS PARIS PARIS PARIS PARIX PARIS PARIS\n")
            _, out, err = self.run_score("--speed", "5", "--sent", "sent5.txt", "--details",
                                         "--format", "json", "copy5.txt")
            self.assertEqual(err, "")
            record = json.loads(out)
            self.assertEqual(record["errors_by_minute"], [0, 1], between)
            self.assertEqual(record["alignment"]["sent"], " ".join(["PARIS"] * 8), between)

    def test_details_need_the_sent_text(self) -> None:
        status, out, err = self.run_score("--speed", "5", "--details", "errors.txt")
        self.assertEqual((status, out), (2, ""))
        self.assertEqual(err, "copyspeed-score: --details: only with --sent\n"
                              "Try 'copyspeed-score --help' for more information.\n")


if __name__ == "__main__":
    unittest.main()
