"""The built copyspeed-score on files, standard input and bad command lines."""

import csv
import io
import json
import os
import select
import subprocess
import sys
import time
import unittest

from tests.support.examples import RESULTS_LINES, file_blocks
from tests.support.program_test import ProgramTest
from tests.support.programs import command, is_windows_build

PROGRAM_PATH = os.environ.get("COPYSPEED_SCORE", "build/copyspeed-score")
PROGRAM = command(PROGRAM_PATH)
# A Windows file name holds no line feed, and a command line only what its code page holds.
WINDOWS = is_windows_build(PROGRAM_PATH)
VERSION = os.environ.get("COPYSPEED_VERSION", "1.0.0")

# The three copies of the README's example and what the program prints for them.
README_COPIES = {
    "paris.txt": b"PARIS PARIS\n*\n",
    "qsl.txt": b"CQ CQ DE W1AW: QSL?\n*\n",
    "cq.txt": b"CQ CQ DE W1\nAW K\n*\n",
}
README_TEXT = file_blocks({
    "paris.txt": RESULTS_LINES,
    "qsl.txt": ["The  14 th character is illegal."],
    "cq.txt": [
        "All input is legal.",
        "Total bit count= 158  Total Word count= 5  Total character count= 12",
        "Time required to copy stated text = .158   minutes.",
        "Apparent speed (5 char/word Punct numbers double) WPM =  15.190",
        "Actual Speed   (50 bits/word)                     WPM =  20.000",
        "Alt W Speed of Keyboard progam                    WPM =  20",
    ],
})
README_CSV = """\
file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,illegal_positions
paris.txt,legal,100,2,10,0.099999994,20.000,20.000,20,
qsl.txt,illegal,,,,,,,,14
cq.txt,legal,158,5,12,0.15799999,15.190,20.000,20,
"""

TRY_HELP = "Try 'copyspeed-score --help' for more information.\n"
FIELDS = ["file", "status", "bits", "words", "characters", "minutes", "apparent_wpm",
          "actual_wpm", "keyboard_wpm", "illegal_positions"]


class ScoreTest(ProgramTest):
    program = PROGRAM
    run_score = ProgramTest.run_text

    def test_the_worked_example_gives_the_results_screens_lines(self) -> None:
        self.write("paris.txt", b"PARIS PARIS\r*\r")
        status, out, err = self.run_score("--speed", "20", "--ratio", "1", "paris.txt")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "".join(line + "\n" for line in RESULTS_LINES))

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
        expected = "==> a <==\n" + "".join(line + "\n" for line in RESULTS_LINES)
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
        self.assertEqual(blocks[0].splitlines(), ["==> - <=="] + RESULTS_LINES)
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

    @unittest.skipIf(WINDOWS, "a named pipe that waits for its writer is POSIX's")
    def test_each_result_is_written_when_its_file_is_done(self) -> None:
        # The second file is a pipe that no one writes to: while the program waits on it, the
        # first file's result must already be out, and a signal then loses nothing made.
        self.write("paris.txt", README_COPIES["paris.txt"])
        fifo = os.path.join(self.folder.name, "waiting")
        os.mkfifo(fifo)
        first_block = README_TEXT.split("\n\n")[0] + "\n"
        cases = [("text", first_block), ("csv", "".join(README_CSV.splitlines(True)[:2])),
                 ("json", None)]
        for output_format, expected in cases:
            with self.subTest(format=output_format):
                program = subprocess.Popen(
                    [*PROGRAM, "--speed", "20", "--format", output_format, "paris.txt",
                     "waiting"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    cwd=self.folder.name)
                try:
                    out = b""
                    deadline = time.monotonic() + 10
                    while not out.endswith(b"\n") or (expected and len(out) < len(expected)):
                        left = deadline - time.monotonic()
                        if left <= 0 or not select.select([program.stdout], [], [], left)[0]:
                            break
                        piece = os.read(program.stdout.fileno(), 65536)
                        if not piece:
                            break
                        out += piece
                    self.assertIsNone(program.poll())
                finally:
                    program.terminate()
                    program.communicate(timeout=10)
                if expected is None:
                    self.assertEqual(json.loads(out)["file"], "paris.txt")
                else:
                    self.assertEqual(out.decode("utf-8"), expected)

    def test_a_device_is_refused_at_once(self) -> None:
        # Read, a device would pass for an empty legal copy or wait for ever; as a copy it is a
        # file that cannot be read, as the sent text a usage error.
        reason = "Is a device, not a regular file or a pipe"
        if WINDOWS:
            names = ["nul.txt", "NUL", "con", "aux.txt", "com1.txt", "lpt1", "Com9.copy.txt",
                     "CONOUT$"]
        else:
            names = [name for name in ("/dev/null", "/dev/zero", "/dev/tty", "/dev/full")
                     if os.path.exists(name)]
        self.write("paris.txt", b"PARIS\n")
        for name in names:
            with self.subTest(name=name):
                status, out, err = self.run_score("--speed", "20", "--format", "csv", name,
                                                  "paris.txt")
                self.assertEqual(status, 2)
                shown = "'CONOUT$'" if name == "CONOUT$" else name
                self.assertEqual(err, f"copyspeed-score: {shown}: {reason}\n")
                self.assertEqual(out.splitlines()[1:],
                                 [f"{name},unreadable,,,,,,,,", "paris.txt,legal,50,1,5,"
                                  "0.049999997,20.000,20.000,20,"])
                status, out, err = self.run_score("--speed", "20", "--sent", name, "paris.txt")
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, f"copyspeed-score: --sent: {shown}: {reason}\n" + TRY_HELP)

    def test_names_outside_any_code_page(self) -> None:
        names = ["\u65e5\u672c\u8a9e.txt", "\u03a9 \u03c9.txt", "\u0436\u0443\u043a.txt",
                 "emoji \U0001f600.txt", "caf\u00e9.txt"]
        for name in names:
            with self.subTest(name=name):
                self.write(name, b"PARIS\n")
                status, out, err = self.run_score("--speed", "20", "--format", "csv", name)
                self.assertEqual((status, err), (0, ""))
                rows = list(csv.reader(io.StringIO(out, newline="")))
                self.assertEqual(rows[1][:2], [name, "legal"])

    def test_wildcards_are_the_shells_on_posix_and_expanded_on_windows(self) -> None:
        for name in ("a1.txt", "a2.txt", "b.dat"):
            self.write(name, b"PARIS\n")
        # (pattern, the files Windows scores): a pattern that matches nothing stays a name.
        cases = [("*.txt", ["a1.txt", "a2.txt"]), ("a?.txt", ["a1.txt", "a2.txt"]),
                 ("*.dat", ["b.dat"]), ("none*.txt", None)]
        for pattern, matched in cases:
            with self.subTest(pattern=pattern):
                status, out, err = self.run_score("--speed", "20", "--format", "csv", pattern)
                rows = list(csv.reader(io.StringIO(out, newline="")))
                if WINDOWS and matched is not None:
                    self.assertEqual((status, err), (0, ""))
                    self.assertEqual(sorted(row[0] for row in rows[1:]), matched)
                else:
                    self.assertEqual(status, 2)
                    self.assertEqual([row[:2] for row in rows[1:]], [[pattern, "unreadable"]])
                    self.assertIn("No such file or directory", err)

    def test_files_from_lists_further_copies(self) -> None:
        self.write("paris.txt", b"PARIS\n")
        self.write("bad.txt", b"PA*S\n")
        self.write("two words.txt", b"PARIS PARIS\n")
        self.write("list.txt", b"bad.txt\r\n\ntwo words.txt\n")
        self.write("empty.txt", b"")
        # (arguments, standard input, status, the rows' files and statuses or the error line)
        cases = [
            (["--files-from", "list.txt"], b"", 1,
             [["bad.txt", "illegal"], ["two words.txt", "legal"]]),
            (["paris.txt", "--files-from=list.txt"], b"", 1,
             [["paris.txt", "legal"], ["bad.txt", "illegal"], ["two words.txt", "legal"]]),
            (["--files-from", "-", "paris.txt"], b"two words.txt\nparis.txt\n", 0,
             [["paris.txt", "legal"], ["two words.txt", "legal"], ["paris.txt", "legal"]]),
            (["--files-from", "list.txt", "--files-from", "list.txt"], b"", 1,
             [["bad.txt", "illegal"], ["two words.txt", "legal"]] * 2),
            (["--files-from", "missing.txt", "paris.txt"], b"", 2,
             "copyspeed-score: --files-from: missing.txt: No such file or directory\n"),
            (["--files-from", "empty.txt"], b"", 2,
             "copyspeed-score: FILE: none given ('-' is standard input)\n"),
            (["--files-from", "-", "-"], b"paris.txt\n", 2,
             "copyspeed-score: --files-from: -: standard input holds the names, so no copy or "
             "sent text can be read there\n"),
            (["--files-from"], b"", 2,
             "copyspeed-score: --files-from: needs a value, a file of copy names, "
             "one a line\n"),
        ]
        for arguments, stdin, expected_status, expected in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.run_score("--speed", "20", "--format", "csv",
                                                  *arguments, stdin=stdin)
                self.assertEqual(status, expected_status)
                if isinstance(expected, str):
                    self.assertEqual((out, err), ("", expected + TRY_HELP))
                else:
                    self.assertEqual(err, "")
                    rows = list(csv.reader(io.StringIO(out, newline="")))
                    self.assertEqual([row[:2] for row in rows[1:]], expected)

    def test_files_from_takes_a_pile_larger_than_a_command_line(self) -> None:
        # Some 3,000 names of 12 characters are more than a Windows command line holds.
        count = 3000
        names = [f"copy{i:04d}.txt" for i in range(count)]
        for name in names:
            self.write(name, b"PARIS\n")
        self.write("all.txt", "".join(name + "\n" for name in names).encode("utf-8"))
        status, out, err = self.run_score("--speed", "20", "--format", "csv", "--files-from",
                                          "all.txt")
        self.assertEqual((status, err), (0, ""))
        rows = list(csv.reader(io.StringIO(out, newline="")))
        self.assertEqual([row[0] for row in rows[1:]], names)

    def test_no_name_forges_a_line_of_the_text_output(self) -> None:
        # (name, its header): each name's block is two files' first; the copy is illegal, so a
        # forged "PASSED" or legal block would show.
        cases = [
            ("x.txt <==\nAll input is legal.\nPASSED",
             "==> 'x.txt <=='$'\\n''All input is legal.'$'\\n''PASSED' <=="),
            ("\x1b]0;owned\x07.txt", "==> ''$'\\033'']0;owned'$'\\a''.txt' <=="),
            ("txt.\u202eexe", "==> 'txt.'$'\\342\\200\\256''exe' <=="),
            ("my copy.txt", "==> 'my copy.txt' <=="),
            ("plain.txt", "==> plain.txt <=="),
        ]
        if WINDOWS:
            cases = [case for case in cases if all(ord(c) >= 0x20 for c in case[0])]
        self.write("other.txt", b"PARIS\n")
        for name, header in cases:
            with self.subTest(name=name):
                self.write(name, b"PA*S\n")
                status, out, err = self.run_score("--speed", "20", name, "other.txt")
                self.assertEqual((status, err), (1, ""))
                self.assertEqual(out.split("\n")[:3],
                                 [header, "The  3 th character is illegal.", ""])

    def test_csv_names_are_text_to_a_spreadsheet(self) -> None:
        cases = [("=1+2.txt", "'=1+2.txt"), ("+1.txt", "'+1.txt"), ("@A1.txt", "'@A1.txt"),
                 ("-1.txt", "-1.txt"), ("a=b.txt", "a=b.txt"),
                 ("tab\t=.txt", "tab\ufffd=.txt"), ("cr\r.txt", "cr\ufffd.txt"),
                 ("c1\u0085.txt", "c1\ufffd.txt")]
        if WINDOWS:
            cases = [case for case in cases if case[0].isprintable()]
        for name, cell in cases:
            with self.subTest(name=name):
                self.write(name, b"PARIS\n")
                status, out, err = self.run_score("--speed", "20", "--format", "csv", "--",
                                                  name)
                self.assertEqual((status, err), (0, ""))
                rows = list(csv.reader(io.StringIO(out, newline="")))
                self.assertEqual(len(rows), 2)
                self.assertEqual(rows[1][:2], [cell, "legal"])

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
