"""The built copyspeed-score on files, standard input and bad command lines."""

import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

from tests.support.programs import command, is_windows_build

PROGRAM_PATH = os.environ.get("COPYSPEED_SCORE", "build/copyspeed-score")
PROGRAM = command(PROGRAM_PATH)
# A Windows file name holds no line feed, and a command line only what its code page holds.
WINDOWS = is_windows_build(PROGRAM_PATH)
VERSION = os.environ.get("COPYSPEED_VERSION", "1.0.0")

WORKED_EXAMPLE = [
    "All input is legal.",
    "Total bit count= 100  Total Word count= 2  Total character count= 10",
    "Time required to copy stated text = 9.999999E-2   minutes.",
    "Apparent speed (5 char/word Punct numbers double) WPM =  20.000",
    "Actual Speed   (50 bits/word)                     WPM =  20.000",
    "Alt W Speed of Keyboard progam                    WPM =  20",
]

# The three copies of the README's example and what the program prints for them.
README_COPIES = {
    "paris.txt": b"PARIS PARIS\n*\n",
    "qsl.txt": b"CQ CQ DE W1AW: QSL?\n*\n",
    "cq.txt": b"CQ CQ DE W1\nAW K\n*\n",
}
README_TEXT = """\
==> paris.txt <==
All input is legal.
Total bit count= 100  Total Word count= 2  Total character count= 10
Time required to copy stated text = 9.999999E-2   minutes.
Apparent speed (5 char/word Punct numbers double) WPM =  20.000
Actual Speed   (50 bits/word)                     WPM =  20.000
Alt W Speed of Keyboard progam                    WPM =  20

==> qsl.txt <==
The  14 th character is illegal.

==> cq.txt <==
All input is legal.
Total bit count= 158  Total Word count= 5  Total character count= 12
Time required to copy stated text = .158   minutes.
Apparent speed (5 char/word Punct numbers double) WPM =  15.190
Actual Speed   (50 bits/word)                     WPM =  20.000
Alt W Speed of Keyboard progam                    WPM =  20
"""
README_CSV = """\
file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,illegal_positions
paris.txt,legal,100,2,10,0.099999994,20.000,20.000,20,
qsl.txt,illegal,,,,,,,,14
cq.txt,legal,158,5,12,0.15799999,15.190,20.000,20,
"""

TRY_HELP = "Try 'copyspeed-score --help' for more information.\n"
FIELDS = ["file", "status", "bits", "words", "characters", "minutes", "apparent_wpm",
          "actual_wpm", "keyboard_wpm", "illegal_positions"]


class ScoreTest(unittest.TestCase):
    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name: str, data: bytes) -> str:
        with open(os.path.join(self.folder.name, name), "wb") as file:
            file.write(data)
        return name

    def run_score(self, *arguments: str, stdin: bytes = b"") -> tuple[int, str, str]:
        done = subprocess.run([*PROGRAM, *arguments], input=stdin, capture_output=True,
                              cwd=self.folder.name, timeout=10)
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    def test_the_worked_example_gives_the_results_screens_lines(self) -> None:
        self.write("paris.txt", b"PARIS PARIS\r*\r")
        status, out, err = self.run_score("--speed", "20", "--ratio", "1", "paris.txt")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "".join(line + "\n" for line in WORKED_EXAMPLE))

    def test_the_readme_example(self) -> None:
        for name, data in README_COPIES.items():
            self.write(name, data)
        status, out, err = self.run_score("--speed", "20", *README_COPIES)
        self.assertEqual((status, out, err), (1, README_TEXT, ""))
        status, out, err = self.run_score("--speed", "20", "--format", "csv", *README_COPIES)
        self.assertEqual((status, out, err), (1, README_CSV, ""))

    def test_each_kind_of_copy(self) -> None:
        cases = [
            ("illegal", b"PA*S caf\xc3\xa9\tx\r\n*\r\n", 1,
             ["The  3 th character is illegal.", "The  9 th character is illegal.",
              "The  10 th character is illegal."]),
            ("overflow", b"0" * 1490 + b"\n", 1,
             ["All input is legal.", "Error 6 at pgm-ctr: 3103"]),
            ("too_long", (b"e" * 80 + b"\n") * 25 + b"x\n*\n", 1,
             ["Copy has exceeded 2000 chars. Abend."]),
            ("ctrl_z", b"PARIS\x1aPARIS\r\n*\r\n", 1, ["The  6 th character is illegal."]),
            ("largest_legal", b"0" * 1489, 0,
             ["All input is legal.",
              "Total bit count= 32762  Total Word count= 1  Total character count= 2978"]),
        ]
        for name, data, expected_status, expected_lines in cases:
            with self.subTest(copy=name):
                self.write(name, data)
                status, out, err = self.run_score("--speed", "20", name)
                self.assertEqual((status, err), (expected_status, ""))
                self.assertEqual(out.splitlines()[:len(expected_lines)], expected_lines)

    def test_a_missing_file_among_good_ones(self) -> None:
        self.write("a", b"PARIS PARIS\n")
        self.write("b", b"PA*S\n")
        status, out, err = self.run_score("--speed", "20", "a", "missing", "b")
        self.assertEqual(status, 2)
        self.assertEqual(err, "copyspeed-score: missing: No such file or directory\n")
        expected = "==> a <==\n" + "".join(line + "\n" for line in WORKED_EXAMPLE)
        expected += "\n==> b <==\nThe  3 th character is illegal.\n"
        self.assertEqual(out, expected)
        status, out, err = self.run_score("--speed", "20", "--format", "csv", "a", ".", "b")
        self.assertEqual(status, 2)
        self.assertEqual(err, "copyspeed-score: .: Is a directory\n")
        self.assertEqual([row["status"] for row in csv.DictReader(io.StringIO(out))],
                         ["legal", "unreadable", "illegal"])

    def test_csv_and_json_carry_the_same_fields(self) -> None:
        self.write("a,1", b"PARIS\n")
        self.write("b", b"*A-B\n")
        self.write("c", b"0" * 1490)
        arguments = ["--speed=60", "--ratio=.96666667", "--bits-per-word", "-50", "a,1", "b",
                     "c", "gone"]
        status, csv_out, _ = self.run_score(*arguments, "--format", "csv")
        self.assertEqual(status, 2)
        rows = list(csv.reader(io.StringIO(csv_out, newline="")))
        self.assertEqual(rows[0], FIELDS)
        self.assertEqual(rows[1], ["a,1", "legal", "50", "1", "5", "-0.01724138", "-58.000",
                                   "58.000", "60", ""])
        self.assertEqual(rows[2], ["b", "illegal"] + [""] * 7 + ["1 3"])
        self.assertEqual(rows[3], ["c", "overflow"] + [""] * 8)
        self.assertEqual(rows[4], ["gone", "unreadable"] + [""] * 8)
        self.assertNotIn("\r", csv_out)

        status, json_out, _ = self.run_score(*arguments, "--format", "json")
        self.assertEqual(status, 2)
        objects = [json.loads(line) for line in json_out.splitlines()]
        self.assertEqual([list(item) for item in objects], [FIELDS] * 4)
        self.assertEqual(objects[0]["minutes"], -0.01724138)
        self.assertEqual(objects[0]["apparent_wpm"], -58.0)
        self.assertEqual(objects[0]["keyboard_wpm"], 60)
        self.assertEqual(objects[0]["illegal_positions"], [])
        self.assertEqual(objects[1]["illegal_positions"], [1, 3])
        self.assertIsNone(objects[1]["bits"])
        self.assertEqual((objects[2]["status"], objects[2]["illegal_positions"]), ("overflow", []))
        self.assertEqual(objects[3]["illegal_positions"], [])
        # Every figure is the CSV's, digit for digit.
        self.assertIn('"apparent_wpm":-58.000,"actual_wpm":58.000,', json_out)

    def test_standard_input_and_a_file_named_like_an_option(self) -> None:
        self.write("-x", b"PA*S\n")
        status, out, err = self.run_score("--speed", "20", "-", "-", "--", "-x",
                                          stdin=b"PARIS PARIS\r\n*\r\nE\r\n")
        self.assertEqual((status, err), (1, ""))
        blocks = out.split("\n\n")
        self.assertEqual(blocks[0].splitlines(), ["==> - <=="] + WORKED_EXAMPLE)
        self.assertEqual(blocks[1].splitlines()[:3], [
            "==> - <==", "All input is legal.",
            "Total bit count= 8  Total Word count= 1  Total character count= 1"])
        self.assertEqual(blocks[2], "==> -x <==\nThe  3 th character is illegal.\n")

    def test_standard_input_is_read_and_written_as_bytes(self) -> None:
        # No end of input at a Ctrl+Z byte, no CR LF for a line feed.
        status, out, err = self.run_score("--speed", "20", "-", stdin=b"PA\x1aS\n")
        self.assertEqual((status, out, err), (1, "The  3 th character is illegal.\n", ""))

    def test_exit_statuses(self) -> None:
        self.write("legal", b"PARIS\n")
        self.write("illegal", b"PA*S\n")
        cases = [(["legal"], 0), (["legal", "legal"], 0), (["legal", "illegal"], 1),
                 (["illegal", "missing"], 2), (["missing", "legal"], 2)]
        for files, expected in cases:
            with self.subTest(files=files):
                self.assertEqual(self.run_score("--speed", "20", *files)[0], expected)

    def test_a_write_error_is_reported(self) -> None:
        self.write("legal", b"PARIS\n")
        with open("/dev/full", "wb") as full:
            done = subprocess.run([*PROGRAM, "--speed", "20", "legal"], stdout=full,
                                  stderr=subprocess.PIPE, cwd=self.folder.name, timeout=10)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr, b"copyspeed-score: write error: No space left on device\n")

    def test_usage_errors_stop_before_any_file_is_read(self) -> None:
        cases = [
            (["--speed", "101", "missing"],
             "--speed: '101' is not a keyer speed setting from 5 to 100"),
            (["missing"], "--speed: required, a keyer speed setting from 5 to 100"),
            (["--speed", "20"], "FILE: none given ('-' is standard input)"),
            (["--speed", "20", "--ratio=2", "missing"],
             "--ratio: '2' is not a speed ratio from 0.1 to 1.9"),
            (["--speed", "20", "--bits-per-word", "40000", "missing"],
             "--bits-per-word: '40000' is not a bits-per-word setting from -32768 to 32767"),
            (["--speed", "20", "--format", "xml", "missing"],
             "--format: 'xml' is not one of text, csv, json and html"),
            (["--speed", "20", "-q", "missing"], "-q: unknown option"),
            (["--s", "20", "missing"],
             "--s: ambiguous option, could be --speed, --sent or --solid-minutes"),
            # A value is a number and nothing else, never a shorter one.
            (["--speed", "20", "--ratio", "1,5", "missing"],
             "--ratio: '1,5' is not a speed ratio from 0.1 to 1.9"),
            (["--speed", "20abc", "missing"],
             "--speed: '20abc' is not a keyer speed setting from 5 to 100"),
            (["--speed", "201\b", "missing"],
             "--speed: '201'$'\\b' is not a keyer speed setting from 5 to 100"),
            (["--speed", "20", "--bits-per-word=50\x1b", "missing"],
             "--bits-per-word: '50'$'\\033' is not a bits-per-word setting from -32768 to 32767"),
            (["--speed", "20", "--bits-per-word", "", "missing"],
             "--bits-per-word: '' is not a bits-per-word setting from -32768 to 32767"),
            (["missing", "--speed"], "--speed: needs a value, a keyer speed setting from 5 to 100"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.run_score(*arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, f"copyspeed-score: {message}\n{TRY_HELP}")

    def test_help_and_version(self) -> None:
        status, out, err = self.run_score("--help")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith("Usage: copyspeed-score [--bits-per-word N] --speed N"))
        for option in ("--bits-per-word", "--speed", "--ratio", "--format", "-h, --help",
                       "--version"):
            self.assertIn(f"\n  {option}", out)
        self.assertEqual(self.run_score("-h"), (0, out, ""))
        self.assertEqual(self.run_score("--he"), (0, out, ""))
        version = (f"copyspeed-score {VERSION}\n"
                   "Copyright (c) 2026 the copyspeed developers\n"
                   "Free software under the MIT licence: free to change and share, with no "
                   "warranty.\n")
        for option in ("--version", "--vers"):
            with self.subTest(option=option):
                self.assertEqual(self.run_score(option), (0, version, ""))

    def test_unique_prefixes_name_their_options(self) -> None:
        self.write("paris.txt", b"PARIS PARIS\n")
        status, out, err = self.run_score("--spe", "20", "--rat=1", "--bits", "50", "--form",
                                          "csv", "paris.txt")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.splitlines()[1], README_CSV.splitlines()[1])

    def test_file_names_in_messages_are_quoted_as_coreutils_quotes_them(self) -> None:
        cases = [
            ("", "''"),
            ("no such", "'no such'"),
            ("two\nlines", "'two'$'\\n''lines'"),
            ("it's", "\"it's\""),
            ("bad\udcff", "'bad'$'\\377'"),
        ]
        if WINDOWS:
            cases = [(name, quoted) for name, quoted in cases if name.isprintable()]
        for name, quoted in cases:
            with self.subTest(name=name):
                status, out, err = self.run_score("--speed", "20", name)
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, f"copyspeed-score: {quoted}: No such file or directory\n")

    @unittest.skipIf(WINDOWS, "a byte that is no UTF-8 cannot be in a Windows file name")
    def test_csv_is_utf8_whatever_the_file_names_hold(self) -> None:
        name = os.fsdecode(b"caf\xc3\xa9\xff.txt")
        self.write(name, b"PARIS\n")
        status, out, err = self.run_score("--speed", "20", "--format", "csv", name)
        self.assertEqual((status, err), (0, ""))
        rows = list(csv.reader(io.StringIO(out, newline="")))
        self.assertEqual(rows[1][:2], ["caf\u00e9\ufffd.txt", "legal"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
