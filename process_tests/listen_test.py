"""The built copyspeed-listen on recordings the tests make themselves: the outputs, the statuses,
standard input, names that need quoting, files that are no recording, and the same results from
every build (Linux, the Windows build under wine, the node build)."""

import json
import os
import shutil
import subprocess
import unittest

from tests.support.morse_wav import PATTERNS, keyed, wav_bytes
from tests.support.program_test import ProgramTest
from tests.support.programs import command, is_windows_build

PROGRAM_PATH = os.environ.get("COPYSPEED_LISTEN", "build/copyspeed-listen")
# A script is the node build; a .exe the Windows build, run through wine off Windows.
PROGRAM = command(PROGRAM_PATH)
WINDOWS = is_windows_build(PROGRAM_PATH)
VERSION = os.environ.get("COPYSPEED_VERSION", "1.0.0")
# copyspeed-send, when given: its recordings are heard back at their exact speeds.
SEND_PATH = os.environ.get("COPYSPEED_SEND")
if SEND_PATH:
    SEND = command(SEND_PATH)
TRY_HELP = "Try 'copyspeed-listen --help' for more information.\n"

PARIS_TEXT = """\
Text = PARIS PARIS
Units = 100
Tone = 600 Hz
Character speed = 20.000 WPM
Overall speed = 20.000 WPM
"""
CSV_HEADER = "file,status,text,units,tone_hz,character_wpm,overall_wpm,ratio\n"


class ListenTest(ProgramTest):
    program = PROGRAM
    timeout = 60
    listen = ProgramTest.run_text

    @classmethod
    def setUpClass(cls) -> None:
        cls.paris = wav_bytes(keyed("PARIS PARIS"))
        # 25 WPM at 48000 a second, 24 bits in two channels, with a chunk before the format.
        cls.cq = wav_bytes(keyed("CQ CQ DE W1AW K", wpm=25, rate=48000, tone=700), rate=48000,
                           form="pcm24", channels=2, extra_chunk=True)
        cls.silence = wav_bytes([0.0] * 16000)

    def test_a_recording_gives_its_text_and_speeds(self) -> None:
        self.write("paris.wav", self.paris)
        self.assertEqual(self.listen("paris.wav"), (0, PARIS_TEXT, ""))
        self.assertEqual(self.listen("--speed", "20", "paris.wav"),
                         (0, PARIS_TEXT + "Ratio to 20 WPM = 1.000\n", ""))
        # The keyer set to 22 sent at 20: the ratio to type is 20/22.
        self.assertEqual(self.listen("--spe=22", "paris.wav"),
                         (0, PARIS_TEXT + "Ratio to 22 WPM = 0.909\n", ""))

    def test_several_files_in_blocks_and_in_csv_and_json(self) -> None:
        self.write("paris.wav", self.paris)
        self.write("cq.wav", self.cq)
        self.write("quiet.wav", self.silence)
        files = ("paris.wav", "cq.wav", "quiet.wav")
        status, out, err = self.listen("--speed", "20", *files)
        self.assertEqual((status, err), (1, ""))
        self.assertEqual(out, "==> paris.wav <==\n" + PARIS_TEXT + "Ratio to 20 WPM = 1.000\n\n"
                         "==> cq.wav <==\nText = CQ CQ DE W1AW K\nUnits = 158\nTone = 700 Hz\n"
                         "Character speed = 25.000 WPM\nOverall speed = 25.000 WPM\n"
                         "Ratio to 20 WPM = 1.250\n\n"
                         "==> quiet.wav <==\nStatus = no-morse\n")
        status, out, err = self.listen("--format", "csv", *files)
        self.assertEqual((status, err), (1, ""))
        self.assertEqual(out, CSV_HEADER + "paris.wav,decoded,PARIS PARIS,100,600,20.000,20.000,\n"
                         "cq.wav,decoded,CQ CQ DE W1AW K,158,700,25.000,25.000,\n"
                         "quiet.wav,no-morse,,,,,,\n")
        status, out, err = self.listen("--format", "json", "--speed", "10", *files)
        self.assertEqual((status, err), (1, ""))
        rows = [json.loads(line) for line in out.splitlines()]
        self.assertEqual(rows[0], {"file": "paris.wav", "status": "ratio-out-of-range",
                                   "text": "PARIS PARIS",
                                   "units": 100, "tone_hz": 600, "character_wpm": 20.0,
                                   "overall_wpm": 20.0, "ratio": 2.0})
        self.assertEqual([row["status"] for row in rows],
                         ["ratio-out-of-range", "ratio-out-of-range", "no-morse"])
        self.assertIn('"ratio":2.000}', out.splitlines()[0])

    def test_standard_input_and_the_sample_forms(self) -> None:
        samples = keyed("TEST DE K1ABC", wpm=18, rate=16000, tone=550)
        for form, channels in (("pcm8", 1), ("pcm16", 2), ("pcm24", 1), ("pcm32", 1),
                               ("float32", 3)):
            with self.subTest(form=form, channels=channels):
                data = wav_bytes(samples, rate=16000, form=form, channels=channels,
                                 extensible=channels > 2)
                status, out, err = self.listen("--format=csv", "-", stdin=data)
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(out, CSV_HEADER +
                                 "-,decoded,TEST DE K1ABC,116,550,18.000,18.000,\n")

    def test_files_that_cannot_be_read_are_said_and_the_rest_still_heard(self) -> None:
        self.write("paris.wav", self.paris)
        self.write("notes.txt", b"PARIS PARIS\n")
        self.write("cut.wav", self.paris[:30])
        self.write("odd.wav", self.paris[:34] + b"\x0c\x00" + self.paris[36:])
        status, out, err = self.listen("--format", "csv", "missing.wav", "notes.txt", "cut.wav",
                                       "odd.wav", "paris.wav")
        self.assertEqual(status, 2)
        self.assertEqual(out, CSV_HEADER + "missing.wav,unreadable,,,,,,\n"
                         "notes.txt,unreadable,,,,,,\ncut.wav,unreadable,,,,,,\n"
                         "odd.wav,unreadable,,,,,,\n"
                         "paris.wav,decoded,PARIS PARIS,100,600,20.000,20.000,\n")
        self.assertEqual(err.splitlines(), [
            "copyspeed-listen: missing.wav: No such file or directory",
            "copyspeed-listen: notes.txt: not a recording in a format this program reads",
            "copyspeed-listen: cut.wav: a malformed WAV file",
            "copyspeed-listen: odd.wav: a WAV encoding, sample size or rate this program does "
            "not read",
        ])

    @unittest.skipIf(WINDOWS, "a Windows file name holds no line feed")
    def test_names_are_quoted_in_headers_and_messages(self) -> None:
        self.write("a\nb.wav", self.paris)
        self.write("it's.wav", self.silence)
        status, out, err = self.listen("a\nb.wav", "it's.wav", "gone\t.wav")
        self.assertEqual(status, 2)
        self.assertTrue(out.startswith("==> 'a'$'\\n''b.wav' <==\nText = PARIS PARIS\n"), out)
        self.assertIn("\n==> \"it's.wav\" <==\nStatus = no-morse\n", out)
        self.assertEqual(err, "copyspeed-listen: 'gone'$'\\t''.wav': No such file or directory\n")

    def test_names_outside_any_code_page_and_devices(self) -> None:
        for name in ("\u65e5\u672c\u8a9e.wav", "\u03a9 \u03c9.wav", "caf\u00e9.wav"):
            with self.subTest(name=name):
                self.write(name, self.paris)
                self.assertEqual(self.listen(name), (0, PARIS_TEXT, ""))
        device = "nul.wav" if WINDOWS else "/dev/null"
        self.assertEqual(self.listen(device), (2, "", f"copyspeed-listen: {device}: Is a device, "
                                                      "not a regular file or a pipe\n"))

    def test_usage_errors_help_and_version(self) -> None:
        cases = [
            ((), "copyspeed-listen: no recording given\n"),
            (("--speed", "4", "a.wav"),
             "copyspeed-listen: --speed: '4' is not a keyer speed setting from 5 to 100\n"),
            (("--format", "html", "a.wav"),
             "copyspeed-listen: --format: 'html' is not one of text, csv and json\n"),
            (("--rise", "5", "a.wav"), "copyspeed-listen: --rise: unknown option\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.listen(*arguments), (2, "", message + TRY_HELP))
        status, out, err = self.listen("--help")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith("Usage: copyspeed-listen [--speed S] [--format "
                                       "text|csv|json] FILE...\n"))
        status, out, err = self.listen("--version")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.splitlines()[0], "copyspeed-listen " + VERSION)

    @unittest.skipIf(not SEND_PATH, "no copyspeed-send given (COPYSPEED_SEND)")
    def test_what_copyspeed_send_sends_is_heard_at_its_exact_speed(self) -> None:
        text = "CQ CQ DE W1AW/3 TEST 73, QRL? 5NN 0123456789 K"
        self.write("text.txt", text.encode() + b"\n")
        cases = [("5", None, "8000"), ("13", None, "8000"), ("20", None, "48000"),
                 ("35", None, "22050"), ("60", None, "48000"), ("20", "5", "8000"),
                 ("25", "13", "44100")]
        for speed, farnsworth, rate in cases:
            with self.subTest(speed=speed, farnsworth=farnsworth, rate=rate):
                options = ["--speed", speed, "--rate", rate, "--tone", "650", "--quiet",
                           "--output", "sent.wav"]
                if farnsworth:
                    options += ["--farnsworth", farnsworth]
                subprocess.run([*SEND, *options, "text.txt"], cwd=self.folder.name, check=True,
                               timeout=60)
                status, out, err = self.listen("--format=csv", "--speed", speed, "sent.wav")
                self.assertEqual((status, err), (0, ""))
                row = out.splitlines()[1]
                self.assertTrue(row.startswith(f'sent.wav,decoded,"{text}",542,650,'), row)
                character, overall, ratio = row.split(",")[-3:]
                self.assertEqual(character, f"{int(speed)}.000")
                if not farnsworth:
                    self.assertEqual((overall, ratio), (f"{int(speed)}.000", "1.000"))
                else:
                    # The spacing's units at the gap unit of the ARRL formula: exactly F for
                    # PARIS, and for this text what its own units and times give.
                    s, f = float(speed), float(farnsworth)
                    inside = sum(len(p) - 1 + sum(1 if e == "." else 3 for e in p)
                                 for p in (PATTERNS[c] for c in text if c != " "))
                    seconds = inside * 1.2 / s + (542 - inside) * (60 * s - 37.2 * f) / (19 * s * f)
                    self.assertAlmostEqual(float(overall), 1.2 * 542 / seconds,
                                           delta=0.0015)

    @unittest.skipIf(not SEND_PATH, "no copyspeed-send to make a long recording")
    def test_a_recording_longer_than_memory_would_hold_is_heard_from_a_file_and_a_pipe(self) -> None:
        # 12 minutes at 48000 a second: 34,560,000 samples, more than the 2^25 that a recording
        # held in memory may have; a file is heard in plays, a pipe's bytes copied first.
        self.write("long.txt", b" ".join([b"PARIS"] * 240) + b"\n")
        subprocess.run([*SEND, "--speed", "20", "--quiet", "--output", "long.wav", "long.txt"],
                       cwd=self.folder.name, check=True, timeout=120)
        row = ",decoded," + " ".join(["PARIS"] * 240) + ",12000,600,20.000,20.000,1.000\n"
        self.assertEqual(self.listen("--format=csv", "--speed=20", "long.wav"),
                         (0, CSV_HEADER + "long.wav" + row, ""))
        with open(self.path("long.wav"), "rb") as file:
            data = file.read()
        self.assertEqual(self.listen("--format=csv", "--speed=20", "-", stdin=data),
                         (0, CSV_HEADER + "-" + row, ""))

    @unittest.skipIf(shutil.which("sox") is None, "no sox to write the other formats")
    def test_other_formats_where_the_build_reads_them(self) -> None:
        if "FLAC" not in self.listen("--help")[1]:
            self.skipTest("this build reads WAV alone")
        self.write("paris.wav", self.paris)
        for extension in ("flac", "ogg"):
            with self.subTest(extension=extension):
                name = "paris." + extension
                subprocess.run(["sox", "paris.wav", name], cwd=self.folder.name, check=True)
                status, out, err = self.listen("--format=json", name)
                self.assertEqual((status, err), (0, ""))
                row = json.loads(out)
                self.assertEqual((row["text"], row["units"], row["tone_hz"]),
                                 ("PARIS PARIS", 100, 600))
                self.assertAlmostEqual(row["overall_wpm"], 20.0, delta=0.2)


if __name__ == "__main__":
    unittest.main()
