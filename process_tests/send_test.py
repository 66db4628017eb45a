"""The built copyspeed-send on texts, files and bad command lines."""

import os
import resource
import signal
import stat
import struct
import subprocess
import sys
import threading
import unittest

from tests.support import pseudo_terminal
from tests.support.program_test import ProgramTest
from tests.support.programs import command, is_windows_build

PROGRAM_PATH = os.environ.get("COPYSPEED_SEND", "build/copyspeed-send")
PROGRAM = command(PROGRAM_PATH)
WINDOWS = is_windows_build(PROGRAM_PATH)
VERSION = os.environ.get("COPYSPEED_VERSION", "1.0.0")
TRY_HELP = b"Try 'copyspeed-send --help' for more information.\n"


def wav_fields(data: bytes) -> tuple:
    """The header's fields and the count of the samples after it."""
    fields = struct.unpack("<4sI4s4sIHHIIHH4sI", data[:44])
    return fields + ((len(data) - 44) // 2,)


class SendTest(ProgramTest):
    program = PROGRAM
    timeout = 60
    run_send = ProgramTest.run_bytes

    def test_the_worked_example(self) -> None:
        status, out, err = self.run_send("--speed", "20", stdin=b"PARIS PARIS\n")
        self.assertEqual((status, err), (0, b"100 units, 0.1 minutes at 20 WPM\n"))
        self.assertEqual(wav_fields(out), (b"RIFF", 36 + 576000, b"WAVE", b"fmt ", 16, 1, 1, 48000,
                                           96000, 2, 16, b"data", 576000, 288000))
        # The first element starts at sample 0 and the last sample is silent.
        samples = struct.unpack(f"<{len(out[44:]) // 2}h", out[44:])
        self.assertEqual((samples[0], max(samples[:2880]) > 16000, samples[2880]), (0, True, 0))
        self.assertEqual(set(samples[-7 * 2880:]), {0})

    def test_farnsworth_and_the_other_options(self) -> None:
        cases = [
            (["--speed", "25", "--farnsworth", "10"], b"PARIS PARIS",
             b"100 units, 0.2 minutes at 10 WPM (characters at 25 WPM)\n", 48000, 576000),
            (["--speed", "20", "--rate", "8000", "--tone", "3999", "--rise", "0"], b"PARIS\r\n",
             b"50 units, 0.05 minutes at 20 WPM\n", 8000, 24000),
            (["--speed=20.5", "--rate=44100"], b"PARIS\n*\nignored\n",
             b"50 units, 0.05 minutes at 20 WPM\n", 44100, 132300),
        ]
        for arguments, text, figures, rate, samples in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.run_send(*arguments, stdin=text)
                self.assertEqual((status, err), (0, figures))
                fields = wav_fields(out)
                self.assertEqual((fields[7], fields[12], fields[13]), (rate, 2 * samples, samples))

    def test_quiet_says_nothing(self) -> None:
        status, out, err = self.run_send("--speed", "20", "--quiet", stdin=b"E")
        self.assertEqual((status, err, len(out)), (0, b"", 44 + 2 * 23040))

    def test_a_text_file_and_the_output_file(self) -> None:
        self.write("test.txt", b"CQ CQ DE W1AW\nK\n")
        status, piped, err = self.run_send("--speed", "20", "test.txt")
        self.assertEqual(status, 0)
        self.write("test.wav", b"an older file")
        for arguments in (["-o", "test.wav"], ["--output=test.wav"], ["-otest.wav"]):
            with self.subTest(arguments=arguments):
                status, out, err = self.run_send("--speed", "20", *arguments, "test.txt")
                self.assertEqual((status, out), (0, b""))
                self.assertEqual(err, b"158 units, 0.158 minutes at 20 WPM\n")
                with open(self.path("test.wav"), "rb") as file:
                    self.assertEqual(file.read(), piped)
                self.assertEqual(sorted(os.listdir(self.folder.name)), ["test.txt", "test.wav"])

    def test_names_outside_any_code_page(self) -> None:
        self.write("plain.txt", b"PARIS\n")
        status, piped, err = self.run_send("--speed", "20", "plain.txt")
        self.assertEqual(status, 0)
        for stem in ("\u65e5\u672c\u8a9e", "\u03a9 \u03c9", "caf\u00e9"):
            with self.subTest(stem=stem):
                self.write(stem + ".txt", b"PARIS\n")
                status, out, err = self.run_send("--speed", "20", "-o", stem + ".wav",
                                                 stem + ".txt")
                self.assertEqual((status, out), (0, b""))
                with open(self.path(stem + ".wav"), "rb") as file:
                    self.assertEqual(file.read(), piped)

    def test_illegal_characters_are_placed_and_nothing_is_written(self) -> None:
        cases = [
            (b"PAR#S ~\n", b"The  4 th character is illegal.\nThe  7 th character is illegal.\n"),
            (b"AB\nC\xc3\xa9\n", b"The  5 th character is illegal.\n"),
            (b"   \n \n", b"copyspeed-send: nothing to send\n"),
            (b"", b"copyspeed-send: nothing to send\n"),
        ]
        for text, err_expected in cases:
            with self.subTest(text=text):
                status, out, err = self.run_send("--speed", "20", "-o", "out.wav", stdin=text)
                self.assertEqual((status, out, err), (1, b"", err_expected))
                self.assertEqual(os.listdir(self.folder.name), [])

    def test_texts_that_cannot_be_read_or_are_too_long(self) -> None:
        os.mkdir(self.path("folder"))
        cases = [
            (["missing.txt"], b"", b"copyspeed-send: missing.txt: No such file or directory\n"),
            (["folder"], b"", b"copyspeed-send: folder: Is a directory\n"),
            ([], b"E" * 100001, b"copyspeed-send: the text is longer than 100000 characters\n"),
            ([], b"E" * 50000 + b"\n" + b"E" * 50000,
             b"copyspeed-send: the text is longer than 100000 characters\n"),
        ]
        for arguments, text, err_expected in cases:
            with self.subTest(arguments=arguments, size=len(text)):
                status, out, err = self.run_send("--speed", "20", *arguments, stdin=text)
                self.assertEqual((status, out, err), (2, b"", err_expected))

    def test_the_longest_text(self) -> None:
        # 100000 characters, their line end the blank at 50000: 400004 units, 4800.048 s at
        # 100 WPM, 38400384 samples at 8000 a second.
        text = b"E" * 49999 + b"\n" + b"E" * 50000 + b"\n"
        status, out, err = self.run_send("--speed", "100", "--rate", "8000", stdin=text)
        self.assertEqual((status, err), (0, b"400004 units, 80.0008 minutes at 100 WPM\n"))
        self.assertEqual(len(out), 44 + 2 * 38400384)

    def test_usage_errors(self) -> None:
        cases = [
            ([], b"--speed: required, a speed from 5 to 100"),
            (["--speed", "101"], b"--speed: '101' is not a speed from 5 to 100"),
            (["--speed", "20", "--farnsworth", "21"],
             b"--farnsworth: '21' is not an overall speed from 5 to the --speed 20"),
            (["--speed", "20", "--tone", "2000", "--rate", "4000"],
             b"--rate: '4000' is not a sample rate from 8000 to 192000"),
            (["--speed", "20", "--tone", "4000", "--rate", "8000"],
             b"--tone: '4000' is not a tone from 100 to 4000 Hz below half the --rate 8000"),
            (["--speed", "20", "--r=5"], b"--r: ambiguous option, could be --rise or --rate"),
            (["--speed", "20", "a", "b"], b"b: a second TEXT; one only"),
            (["--speed", "20", "--loud"], b"--loud: unknown option"),
            # 3000 zeros at 5 WPM: 15840 s, 3041280000 samples at 192000 a second.
            (["--speed", "5", "--rate", "192000", "zeros.txt"],
             b"the WAV file would pass the format's limit of 4294967295 bytes"),
        ]
        self.write("zeros.txt", b"0" * 3000)
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.run_send(*arguments, stdin=b"E")
                self.assertEqual((status, out), (2, b""))
                self.assertEqual(err, b"copyspeed-send: " + message + b"\n" + TRY_HELP)

    def test_help_and_version(self) -> None:
        status, out, err = self.run_send("--help")
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(out.startswith(b"Usage: copyspeed-send --speed S"))
        status, out, err = self.run_send("--version")
        self.assertEqual((status, err), (0, b""))
        self.assertTrue(out.startswith(b"copyspeed-send " + VERSION.encode() + b"\n"))

    def test_a_write_error_is_reported(self) -> None:
        with open("/dev/full", "wb") as full:
            done = subprocess.run([*PROGRAM, "--speed", "20"], input=b"PARIS", stdout=full,
                                  stderr=subprocess.PIPE, cwd=self.folder.name, timeout=10)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b"copyspeed-send: write error: No space left on device\n")

    @unittest.skipIf(WINDOWS, "a FIFO is POSIX's")
    def test_a_pipe_is_written_in_place(self) -> None:
        # A FIFO of the scratch folder, not /dev/null: a program that renamed over its output
        # would replace only this.
        fifo = self.path("audio.fifo")
        os.mkfifo(fifo)
        received = []
        reader = threading.Thread(target=lambda: received.append(open(fifo, "rb").read()),
                                  daemon=True)
        reader.start()
        status, out, err = self.run_send("--speed", "20", "--quiet", "-o", "audio.fifo",
                                         stdin=b"PARIS")
        reader.join(timeout=30)
        self.assertEqual((status, out, err), (0, b"", b""))
        self.assertEqual(received, [self.run_send("--speed", "20", "--quiet", stdin=b"PARIS")[1]])
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        self.assertEqual(os.listdir(self.folder.name), ["audio.fifo"])

    def test_an_output_that_cannot_be_made(self) -> None:
        status, out, err = self.run_send("--speed", "20", "-o", "no/such/folder.wav", stdin=b"E")
        self.assertEqual((status, out), (1, b""))
        self.assertEqual(err, b"copyspeed-send: no/such/folder.wav: No such file or directory\n")

    @unittest.skipIf(WINDOWS, "no file size limit to run into under wine")
    def test_a_failed_output_leaves_no_file(self) -> None:
        def limit_files() -> None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))

        status, out, err = self.run_send("--speed", "20", "-o", "out.wav", stdin=b"PARIS",
                                         preexec_fn=limit_files)
        self.assertEqual((status, out), (1, b""))
        self.assertEqual(err, b"copyspeed-send: write error: File too large\n")
        self.assertEqual(os.listdir(self.folder.name), [])

    @unittest.skipIf(WINDOWS, "a pipe's end and SIGPIPE are POSIX's")
    def test_a_reader_that_has_gone(self) -> None:
        reader, writer = os.pipe()
        os.close(reader)
        done = subprocess.run([*PROGRAM, "--speed", "20"], input=b"PARIS", stdout=writer,
                              stderr=subprocess.PIPE, timeout=10)
        os.close(writer)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b"copyspeed-send: write error: Broken pipe\n")

    @unittest.skipIf(WINDOWS, "a pseudo-terminal is POSIX's")
    def test_a_terminal_is_refused(self) -> None:
        with pseudo_terminal.opened() as (_, terminal):
            done = subprocess.run([*PROGRAM, "--speed", "20"], input=b"PARIS", stdout=terminal,
                                  stderr=subprocess.PIPE, timeout=10)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr, b"copyspeed-send: standard output is a terminal: give "
                                      b"--output FILE or redirect it\n" + TRY_HELP)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
