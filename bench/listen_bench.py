#!/usr/bin/env python3
"""Prints how long copyspeed-listen takes to hear a 10-minute recording at 48000 samples a
second, beside `sox FILE -n stat` on the same file (one pass over the same samples), and the peak
memory of each, measured in the same run by farm-bench, pinned to one processor.

Usage: python3 bench/listen_bench.py build-release/copyspeed-listen [--runs N] [--pin CPU]
(a Release build: cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tests.support.morse_wav import keyed, wav_bytes  # noqa: E402

RATE = 48000
MINUTES = 10


def recording(folder: str) -> str:
    # One keyed block of some 20 seconds, its samples repeated to the whole length: the program
    # hears a sending of the same speed throughout.
    block = keyed("CQ CQ TEST DE W1AW W1AW K PARIS 73", wpm=20, rate=RATE, tone=650)
    data = wav_bytes(block, rate=RATE)
    samples = data[44:]
    repeats = MINUTES * 60 * RATE * 2 // len(samples)
    body = samples * repeats
    path = os.path.join(folder, "ten-minutes.wav")
    header = bytearray(data[:44])
    header[4:8] = (36 + len(body)).to_bytes(4, "little")
    header[40:44] = len(body).to_bytes(4, "little")
    with open(path, "wb") as file:
        file.write(header)
        file.write(body)
    return path


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pin", type=int, default=0, help="the processor both run on")
    arguments = parser.parse_args()
    program = os.path.abspath(arguments.program)
    with tempfile.TemporaryDirectory() as folder:
        path = recording(folder)
        seconds = (os.path.getsize(path) - 44) / 2 / RATE
        print(f"listen_bench: {path}: {seconds / 60:.2f} minutes at {RATE} a second, "
              f"{os.path.getsize(path) / 1e6:.1f} MB")
        print(subprocess.run([program, "--format=csv", path], capture_output=True,
                             text=True).stdout.strip().splitlines()[-1][:120] + " ...")
        subprocess.run(["farm-bench", "-n", str(arguments.runs), "--pin", str(arguments.pin), "--timeout", "600",
                        "--vs", f"sox {path} -n stat", "--", program, path], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
