"""Morse recordings made by the tests' own arithmetic, written as WAV files of any sample form:
the elements at whole samples of a unit, raised-cosine ramps inside them, and the figures the
recording should give from those same times."""

import math
import random
import struct

# The patterns of the characters the tests send, as the Morse table holds them.
PATTERNS = {
    "A": ".-", "B": "-...", "C": "-.-.", "D": "-..", "E": ".", "F": "..-.", "G": "--.",
    "H": "....", "I": "..", "J": ".---", "K": "-.-", "L": ".-..", "M": "--", "N": "-.",
    "O": "---", "P": ".--.", "Q": "--.-", "R": ".-.", "S": "...", "T": "-", "U": "..-",
    "V": "...-", "W": ".--", "X": "-..-", "Y": "-.--", "Z": "--..", "0": "-----",
    "1": ".----", "2": "..---", "3": "...--", "4": "....-", "5": ".....", "6": "-....",
    "7": "--...", "8": "---..", "9": "----.", ".": ".-.-.-", ",": "--..--", "?": "..--..",
    "/": "-..-.",
}


def keyed(text, wpm=20.0, rate=8000, tone=600.0, ramp_ms=5.0, amplitude=0.5, lead=0.25,
          seed=None, hand=0.0):
    """The samples (floats of full scale 1) of the text keyed at wpm."""
    unit = 1.2 / wpm
    draw = random.Random(seed)
    stretch = (lambda: 1.0 + hand * (2.0 * draw.random() - 1.0)) if hand else (lambda: 1.0)
    elements = []
    time = lead
    for place, character in enumerate(text):
        if character == " ":
            continue
        pattern = PATTERNS[character]
        for index, element in enumerate(pattern):
            length = (3 if element == "-" else 1) * unit * stretch()
            elements.append((time, time + length))
            time += length
            if index + 1 < len(pattern):
                time += unit * stretch()
        if place + 1 < len(text):
            time += (7 if text[place + 1] == " " else 3) * unit * stretch()
    count = int((elements[-1][1] + 0.5) * rate)
    samples = [0.0] * count
    ramp = ramp_ms / 1000.0
    for start, end in elements:
        rise = min(ramp, (end - start) / 2)
        for n in range(math.ceil(start * rate), min(count, math.ceil(end * rate))):
            t = n / rate
            shape = 1.0
            for since in (t - start, end - t):
                if rise > 0 and since < rise:
                    shape = min(shape, (1 - math.cos(math.pi * since / rise)) / 2)
            samples[n] = amplitude * shape * math.sin(2 * math.pi * tone * (t - start))
    return samples


def wav_bytes(samples, rate=8000, form="pcm16", channels=1, extra_chunk=False, extensible=False):
    """A WAV file of the samples in one of the forms pcm8, pcm16, pcm24, pcm32, float32."""
    bits = {"pcm8": 8, "pcm16": 16, "pcm24": 24, "pcm32": 32, "float32": 32}[form]
    tag = 3 if form == "float32" else 1
    data = bytearray()
    for value in samples:
        for channel in range(channels):
            # A second channel carries the sending at half the level: the mean still holds it.
            v = value if channel == 0 else value / 2
            if form == "pcm8":
                data += bytes([max(0, min(255, round(v * 128) + 128))])
            elif form == "pcm16":
                data += struct.pack("<h", max(-32768, min(32767, round(v * 32768))))
            elif form == "pcm24":
                data += struct.pack("<i", max(-(1 << 23), min((1 << 23) - 1, round(v * (1 << 23)))))[:3]
            elif form == "pcm32":
                data += struct.pack("<i", max(-(1 << 31), min((1 << 31) - 1, round(v * (1 << 31)))))
            else:
                data += struct.pack("<f", v)
    block = channels * bits // 8
    if extensible:
        fmt = struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * block, block, bits, 22, bits,
                          0) + struct.pack("<H", tag) + bytes.fromhex("000000001000800000aa00389b71")
    else:
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if extra_chunk:
        info = b"INFOISFT\x05\x00\x00\x00test\x00\x00"
        chunks = b"LIST" + struct.pack("<I", len(info)) + info + chunks
    chunks += b"data" + struct.pack("<I", len(data)) + bytes(data)
    if len(data) % 2:
        chunks += b"\x00"
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks
