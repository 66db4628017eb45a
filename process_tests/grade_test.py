"""The built copyspeed-score grading copies against the sent text: the worked example of the
README and the manual page, the sent text as it is read, the outputs and the refusals."""

import csv
import io
import json
import os
import sys
import unittest

from tests.support.examples import COPIES, GRADED, SENT, file_blocks, indented, manual, readme
from tests.support.program_test import ProgramTest
from tests.support.programs import command

PROGRAM = command(os.environ.get("COPYSPEED_SCORE", "build/copyspeed-score"))
TRY_HELP = "Try 'copyspeed-score --help' for more information.\n"

EXAMPLE_TEXT = file_blocks(GRADED)
HEADER = ("file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
          "illegal_positions,errors,solid_characters,needed_characters,passed")
EXAMPLE_CSV = HEADER + """
solid.txt,legal,496,12,45,1.984,4.536,5.000,5,,13,45,0,no
errors.txt,legal,626,16,58,2.504,4.633,5.000,5,,4,18,0,yes
failed.txt,legal,524,12,48,2.096,4.580,5.000,5,,12,16,0,no
"""
GRADE_FIELDS = ["errors", "solid_characters", "needed_characters", "passed"]


class GradeTest(ProgramTest):
    program = PROGRAM
    timeout = 20
    run_score = ProgramTest.run_text

    def grade(self, sent: bytes, copy: bytes, *options: str) -> dict:
        """The JSON object of one copy graded at 5 words per minute."""
        self.write("sent.txt", sent)
        self.write("copy.txt", copy)
        status, out, err = self.run_score("--speed", "5", "--format", "json", "--sent",
                                          "sent.txt", *options, "copy.txt")
        self.assertEqual(err, "")
        record = json.loads(out)
        self.assertEqual(status, 0 if record["passed"] else 1)
        return record

    def test_the_worked_example(self) -> None:
        self.write("sent.txt", SENT)
        for name, data in COPIES.items():
            self.write(name, data)
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", *COPIES)
        self.assertEqual((status, out, err), (1, EXAMPLE_TEXT, ""))
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt",
                                          "--solid-minutes", "0", "--max-errors", "4",
                                          "--format", "csv", *COPIES)
        self.assertEqual((status, out, err), (1, EXAMPLE_CSV, ""))
        # The README shows both outputs as they are, and the copies and the sent text.
        blocks = (EXAMPLE_TEXT, EXAMPLE_CSV, SENT.decode(), *map(bytes.decode, COPIES.values()))
        for block in blocks:
            self.assertIn(indented(block), readme())
        # So does the manual page, in its examples.
        for block in blocks:
            self.assertIn(block, manual("copyspeed-score.1"))

    def test_what_is_compared(self) -> None:
        # Word gaps, Tabs, case and line breaks are not graded.
        sent = b"CQ DE\tW1AW\r\nQTH  BOSTON\r\n"
        cases = [
            ("same_lines", b"CQ DE W1AW\nQTH BOSTON\n", 0, 18),
            ("other_breaks_and_case", b"cq d\ne w1aw qth\nboston", 0, 18),
            ("one_wrong", b"CQ DE W1AW QTH BOSTEN\n", 1, 16),
            ("empty_copy", b"", 17, 0),
            # What follows the end-marker line is not the copy.
            ("end_marker", b"CQ DE W1AW\n*\nQTH BOSTON\n", 9, 9),
        ]
        for name, copy, errors, solid in cases:
            with self.subTest(copy=name):
                record = self.grade(sent, copy, "--solid-minutes", "0")
                self.assertEqual((record["errors"], record["solid_characters"]), (errors, solid))

    def test_the_sent_text_as_it_is_read(self) -> None:
        copy = b"PARIS PARIS\n"
        cases = [
            ("end_marker_ends_it", b"PARIS\nPARIS\n*\nMORE TEXT\n", 0),
            ("crlf_and_lower_case", b"paris\r\nparis\r\n", 0),
            ("cr_alone", b"PARIS\rPARIS", 0),
            # A character that no copy may hold: an error that no legal copy can avoid.
            ("utf8_character", "PARIS PARÉS\n".encode(), 1),
            ("invalid_byte", b"PARIS PAR\xffS\n", 1),
            ("empty", b"", 10),
        ]
        for name, sent, errors in cases:
            with self.subTest(sent=name):
                record = self.grade(sent, copy, "--solid-minutes", "0")
                self.assertEqual(record["errors"], errors)

    def test_the_rules_of_a_pass(self) -> None:
        sent = b"PARIS " * 10 + b"\n"
        copy = b"PARIS " * 5 + b"PARIZ " + b"PARIS " * 4 + b"\n"
        # 5 x 5 wpm x M characters of solid copy; the longest run here is five PARIS and PARI,
        # 29.
        cases = [
            ((), 25, True),
            (("--solid-minutes", "2"), 50, False),
            (("--solid-minutes", "0"), 0, True),
            (("--max-errors", "1"), 25, True),
            (("--max-errors", "0"), 25, False),
            (("--ratio", "1.2"), 30, False),
        ]
        for options, needed, passed in cases:
            with self.subTest(options=options):
                record = self.grade(sent, copy, *options)
                self.assertEqual(record["errors"], 1)
                self.assertEqual(record["solid_characters"], 29)
                self.assertEqual((record["needed_characters"], record["passed"]), (needed, passed))

    def test_csv_and_json_of_copies_that_are_not_graded(self) -> None:
        self.write("sent.txt", b"PARIS\n")
        self.write("good.txt", b"PARIS\n")
        self.write("illegal.txt", b"PA*S\n")
        self.write("long.txt", b"E" * 2001 + b"\n")
        names = ["good.txt", "illegal.txt", "long.txt", "missing.txt"]
        base = ["--speed", "5", "--sent", "sent.txt", "--solid-minutes", "1"]
        status, out, err = self.run_score(*base, "--format", "csv", *names)
        self.assertEqual(status, 2)
        self.assertEqual(err, "copyspeed-score: missing.txt: No such file or directory\n")
        rows = list(csv.DictReader(io.StringIO(out)))
        self.assertEqual(out.splitlines()[0], HEADER)
        self.assertEqual([[row[field] for field in GRADE_FIELDS] for row in rows],
                         [["0", "5", "25", "no"], ["", "", "", ""], ["", "", "", ""],
                          ["", "", "", ""]])
        status, out, err = self.run_score(*base, "--format", "json", *names)
        records = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([[record[field] for field in GRADE_FIELDS] for record in records],
                         [[0, 5, 25, False], [None] * 4, [None] * 4, [None] * 4])
        # Without --sent there are no grade fields at all.
        status, out, err = self.run_score("--speed", "5", "--format", "json", "good.txt")
        self.assertNotIn("errors", json.loads(out))
        status, out, err = self.run_score("--speed", "5", "--format", "csv", "good.txt")
        self.assertTrue(out.splitlines()[0].endswith(",illegal_positions"))

    def test_exit_status(self) -> None:
        self.write("sent.txt", b"PARIS\n")
        self.write("good.txt", b"PARIS\n")
        self.write("wrong.txt", b"PARIZ\n")
        self.write("illegal.txt", b"PA*S\n")
        base = ["--speed", "5", "--sent", "sent.txt", "--solid-minutes", "0"]
        cases = [
            (["good.txt"], 0),
            (["good.txt", "wrong.txt"], 0),
            (["--max-errors", "0", "good.txt", "wrong.txt"], 1),
            (["good.txt", "illegal.txt"], 1),
            (["--max-errors", "0", "wrong.txt", "missing.txt"], 2),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.run_score(*base, *arguments)[0], expected)

    def test_the_sent_text_from_standard_input(self) -> None:
        self.write("copy.txt", b"PARIS\n")
        status, out, err = self.run_score("--speed", "5", "--sent", "-", "--solid-minutes", "0",
                                          "copy.txt", stdin=b"PARIS\n")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.endswith("Errors against the sent text = 0\n"
                                     "Solid copy = 5 characters, 0 needed\nPASSED\n"))
        # Both from standard input: the sent text first, up to its end-marker line.
        status, out, err = self.run_score("--speed", "5", "--format", "csv", "--sent", "-",
                                          "--solid-minutes", "0", "-",
                                          stdin=b"PARIS\n*\nPARIZ\n*\n")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.splitlines()[1].split(",")[-4:], ["1", "4", "0", "yes"])

    def test_sent_texts_that_cannot_be_used(self) -> None:
        self.write("copy.txt", b"PARIS\n")
        self.write("largest.txt", (b"E" * 1000 + b"\n") * 100)
        self.write("too long.txt", (b"E" * 1000 + b"\n") * 100 + b"E\n")
        os.mkdir(self.path("folder"))
        cases = [
            ("missing.txt", "--sent: missing.txt: No such file or directory"),
            ("folder", "--sent: folder: Is a directory"),
            ("too long.txt", "--sent: 'too long.txt': longer than 100000 characters"),
        ]
        for name, message in cases:
            with self.subTest(sent=name):
                status, out, err = self.run_score("--speed", "5", "--sent", name, "copy.txt")
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, f"copyspeed-score: {message}\n{TRY_HELP}")
        status, out, err = self.run_score("--speed", "5", "--sent", "largest.txt",
                                          "--solid-minutes", "0", "copy.txt")
        self.assertEqual((status, err), (0, ""))
        # No letter of PARIS is an E: five replaced, 99,995 inserted.
        self.assertIn("Errors against the sent text = 100000\n", out)

    def test_refused_options(self) -> None:
        cases = [
            (["--solid-minutes", "1"], "--solid-minutes: only with --sent"),
            (["--max-errors=4"], "--max-errors: only with --sent"),
            (["--sent", "s", "--solid-minutes", "61"],
             "--solid-minutes: '61' is not a whole number from 0 to 60"),
            (["--sent", "s", "--solid-minutes", "1.0"],
             "--solid-minutes: '1.0' is not a whole number from 0 to 60"),
            (["--sent", "s", "--max-errors", "2001"],
             "--max-errors: '2001' is not a whole number from 0 to 2000"),
            (["--sent", "s", "--max-errors", "-1"],
             "--max-errors: '-1' is not a whole number from 0 to 2000"),
            (["--sent", "s", "--max-errors", "4x"],
             "--max-errors: '4x' is not a whole number from 0 to 2000"),
            (["copy.txt", "--sent"], "--sent: needs a value, a file of at most 100000 characters"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.run_score("--speed", "5", "copy.txt", *arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, f"copyspeed-score: {message}\n{TRY_HELP}")

    def test_unique_prefixes_and_the_help(self) -> None:
        self.write("sent.txt", b"PARIS\n")
        self.write("copy.txt", b"PARIS\n")
        status, out, err = self.run_score("--spe", "5", "--se", "sent.txt", "--so=0", "--m", "0",
                                          "--format=csv", "copy.txt")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.splitlines()[1].split(",")[-4:], ["0", "5", "0", "yes"])
        status, out, err = self.run_score("--speed", "5", "--s", "5", "copy.txt")
        self.assertEqual(status, 2)
        self.assertIn("ambiguous", err)
        status, out, err = self.run_score("--help")
        self.assertIn("[--sent FILE [--solid-minutes M] [--max-errors E] [--details]]\n", out)
        for option in ("--sent FILE", "--solid-minutes M", "--max-errors E"):
            self.assertIn(f"\n  {option}\n", out)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] if "-v" in sys.argv else [sys.argv[0]])
