"""The screens the program shows, as the process and end-to-end tests expect them: 25 rows of
text, each without the blanks at its end."""

import os
import re
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]

Rows = list[str]


def _project_line(variable: str, pattern: str) -> str:
    if variable in os.environ:
        return os.environ[variable]
    found = re.search(pattern, (SOURCE_DIR / "CMakeLists.txt").read_text())
    assert found is not None, f"set {variable} or keep it in the root CMakeLists.txt"
    return found.group(1)


VERSION = _project_line("COPYSPEED_VERSION", r"project\(copyspeed VERSION (\S+)")
RELEASE_DATE = _project_line("COPYSPEED_RELEASE_DATE", r'COPYSPEED_RELEASE_DATE "([^"]*)"')


def screen_of(lines: dict[int, str], height: int = 25) -> Rows:
    """The rows of a screen from (row, text) pairs, rows counted from 1; every other row empty."""
    rows = [""] * height
    for row, text in lines.items():
        rows[row - 1] = text
    return rows


def with_lines(rows: Rows, lines: dict[int, str]) -> Rows:
    changed = list(rows)
    for row, text in lines.items():
        changed[row - 1] = text
    return changed


def illegal_character(position: int, copy: str) -> Rows:
    """The notice of the first illegal character of the copy, counted from 1."""
    return screen_of({
        9: f"The {position:2} th character is illegal.",
        10: " TEXT IS:",
        11: f" {copy}",
        13: "<CR> to continue.",
    })


TITLE = screen_of({
    8: " " * 15 + "COPYSPEED  -  measures the speed of Morse code copy",
    9: " " * 34 + "Written by",
    10: " " * 30 + "the copyspeed developers",
    11: " " * 30 + "Free software",
    12: " " * 28 + "under the MIT licence",
    13: " " * 33 + "Report problems in its issue tracker",
    14: " " * 28 + f"Version {VERSION} of {RELEASE_DATE}",
    17: " " * 9 + "Push CTRL + BREAK  key combination for immed exit at any time.",
    20: " " * 27 + "Touch any key to proceed:",
})
BITS_PER_WORD = screen_of({
    12: "Enter bits per word. (PARIS = 50) is standard.     <CR> = default = 50",
    14: "<CR> means: Touch CARRIAGE RETURN or ENTER key.",
})
MENU = screen_of({
    12: "Do you wish to produce calculations or exit the program?",
    13: "Enter either <CR> for calculations or 'EXIT'",
})
SPEED = screen_of({
    12: "Enter computer cw program average speed setting - (Alt W speed.)",
    13: "This must be an integer from 5 thru 100.",
})
RATIO = screen_of({
    12: "Enter  ACTUAL / REQUESTED   speed ratio.  Use a decimal point.",
    13: "(No. of times PARIS in 60 seconds.) / Requested computer speed.",
    14: "For example: Actual speed   58.0 wpm",
    15: "                            ----       then ratio = .96666667",
    16: "          Requested speed    60",
    18: "You only have to enter this once per program execution.",
})
COPY_ENTRY = screen_of({
    2: "Enter the contestant's lines of copy, including multiple spaces.",
    3: "Take as many separate lines as necessary.",
    4: "Enter as many as 80 characters per line.",
    5: "For multiple line input, change lines in the MIDDLE of a word.",
    6: "Signify end of input with 1 asterisk on a separate line.",
})
VERIFY_PARIS_PARIS = screen_of({
    2: "Please verify that the copy which appears",
    3: "below is correct in every detail.",
    4: "Enter 'YES' to proceed. Else, start all over.",
    7: "PARIS PARIS",
    9: "Input copy OK?",
})
# "PARIS PARIS" copied at 20 words per minute with a speed ratio of 1.
PARIS_PARIS_RESULTS = screen_of({
    9: "All input is legal.",
    11: "Total bit count= 100  Total Word count= 2  Total character count= 10",
    13: "Time required to copy stated text = 9.999999E-2   minutes.",
    15: "Apparent speed (5 char/word Punct numbers double) WPM =  20.000",
    17: "Actual Speed   (50 bits/word)                     WPM =  20.000",
    19: "Alt W Speed of Keyboard progam                    WPM =  20",
    21: "Touch <CR> to proceed.",
})
# 1490 zeros of copy overflow the tally: fatal error 6.
TALLY_PAST_ITS_LIMIT = screen_of({
    9: "All input is legal.",
    11: "Error 6 at pgm-ctr: 3103",
})
