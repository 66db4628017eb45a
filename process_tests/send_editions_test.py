"""copyspeed-send's editions write the same bytes: the one named by COPYSPEED_SEND (the Windows
build under wine, or the node build) against the native build named by COPYSPEED_SEND_REFERENCE,
for random texts and options drawn with a fixed seed."""

import os
import random
import subprocess
import sys
import tempfile
import unittest

from tests.support.programs import command

EDITION = command(os.environ.get("COPYSPEED_SEND", "build-web/copyspeed-send.js"))
REFERENCE = command(os.environ.get("COPYSPEED_SEND_REFERENCE", "build/copyspeed-send"))
LEGAL = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/"
CASES = 24


def random_case(draw: random.Random) -> tuple[list[str], bytes]:
    words = ["".join(draw.choice(LEGAL) for _ in range(draw.randint(1, 6)))
             for _ in range(draw.randint(1, 5))]
    text = " ".join(words)
    if draw.random() < 0.3:
        text = " " * draw.randint(1, 2) + text.replace(" ", "\r\n", 1)
    speed = draw.randint(5, 100)
    rate = draw.choice([8000, 11025, 22050, 44100, 48000, 96000, 192000,
                        draw.randint(8000, 192000)])
    arguments = [f"--speed={speed}", "--farnsworth", str(draw.randint(5, speed)),
                 "--tone", str(draw.randint(100, min(4000, (rate - 1) // 2))),
                 "--rise", str(draw.randint(0, 20)), "--rate", str(rate)]
    return arguments, text.encode()


class SendEditionsTest(unittest.TestCase):
    def test_random_texts_and_options_give_the_same_bytes(self) -> None:
        draw = random.Random(29)
        with tempfile.TemporaryDirectory() as folder:
            for case in range(CASES):
                arguments, text = random_case(draw)
                with self.subTest(case=case, arguments=arguments, text=text):
                    path = os.path.join(folder, f"text{case}.txt")
                    with open(path, "wb") as file:
                        file.write(text)
                    runs = [subprocess.run([*program, *arguments, path], capture_output=True,
                                           timeout=60) for program in (REFERENCE, EDITION)]
                    self.assertEqual(runs[0].returncode, 0, runs[0].stderr)
                    self.assertEqual((runs[1].returncode, runs[1].stderr),
                                     (0, runs[0].stderr))
                    self.assertEqual(len(runs[1].stdout), len(runs[0].stdout))
                    self.assertTrue(runs[1].stdout == runs[0].stdout,
                                    "the samples differ")

    def test_refusals_are_the_same(self) -> None:
        for arguments, text in ((["--speed", "20"], b"PAR#S"), (["--speed", "101"], b"E"),
                                (["--speed", "20"], b"  ")):
            runs = [subprocess.run([*program, *arguments], input=text, capture_output=True,
                                   timeout=60) for program in (REFERENCE, EDITION)]
            self.assertEqual((runs[1].returncode, runs[1].stdout, runs[1].stderr),
                             (runs[0].returncode, runs[0].stdout, runs[0].stderr))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
