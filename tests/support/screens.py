"""The screens the program shows, as the process and end-to-end tests expect them: 25 rows of
text, each without the blanks at its end, read from screens.txt beside this file."""

import os
import re
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]

Rows = list[str]
Cursor = tuple[int, int]  # (row, column), both from 1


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


def _read_screens(path: Path) -> tuple[dict[str, dict[int, str]], dict[str, Cursor]]:
    screens: dict[str, dict[int, str]] = {}
    cursors: dict[str, Cursor] = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("[") and line.endswith("]"):
            name = line[1:-1]
            rows = screens.setdefault(name, {})
        elif line and not line.startswith("#"):
            row, text = line.split("|", 1)
            if row == "cursor":
                cursors[name] = tuple(map(int, text.split("|")))
            else:
                rows[int(row)] = text
    return screens, cursors


_SCREENS, _CURSORS = _read_screens(Path(__file__).with_name("screens.txt"))


def cursor(name: str) -> Cursor:
    """Where the cursor waits on the screen of that name in screens.txt."""
    return _CURSORS[name]


def screen(name: str, **values: str) -> Rows:
    """The screen of that name in screens.txt, each {NAME} in it filled in from `values`."""
    lines = {}
    for row, text in _SCREENS[name].items():
        for key, value in values.items():
            text = text.replace("{" + key + "}", value)
        lines[row] = text
    return screen_of(lines)


def with_lines(rows: Rows, lines: dict[int, str]) -> Rows:
    changed = list(rows)
    for row, text in lines.items():
        changed[row - 1] = text
    return changed


def illegal_character(position: int, copy: str) -> Rows:
    """The notice of the first illegal character of the copy, counted from 1."""
    return screen("illegal_character", POSITION=f"{position:2}", COPY=copy)


TITLE = screen("title", VERSION=VERSION, RELEASE_DATE=RELEASE_DATE)
BITS_PER_WORD = screen("bits_per_word")
MENU = screen("menu")
SPEED = screen("speed")
RATIO = screen("ratio")
COPY_ENTRY = screen("copy_entry")
VERIFY_PARIS_PARIS = screen("verify_paris_paris")
PARIS_PARIS_RESULTS = screen("paris_paris_results")
TALLY_PAST_ITS_LIMIT = screen("tally_past_its_limit")
