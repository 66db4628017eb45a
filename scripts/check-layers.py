#!/usr/bin/env python3
"""Checks that every source folder includes only the folders below it.

Each folder is one library; the build gives a target only the include roots of what it links,
so a wrong include fails to compile there too. This check names the line.
Usage: scripts/check-layers.py   (from anywhere; exits 1 and lists the lines that cross)
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Each folder and the folders it may include, itself among them.
ALLOWED = {
    "numbers": {"numbers"},
    "encoding": {"encoding"},
    "console": {"console", "numbers"},
    "terminal": {"terminal", "console", "encoding", "numbers"},
    "posix": {"posix", "terminal", "console", "encoding", "numbers"},
    "windows": {"windows", "terminal", "console", "encoding", "numbers"},
    "web": {"web", "terminal", "console", "encoding", "numbers"},
    "copy": {"copy", "numbers"},
    "speed": {"speed", "copy", "numbers"},
    "messages": {"messages", "speed", "copy", "numbers"},
    "grade": {"grade", "speed", "copy", "numbers"},
    "flow": {"flow", "console", "messages", "copy", "speed", "numbers"},
    "command": {"command", "copy", "encoding", "numbers"},
    "score": {"score", "command", "messages", "grade", "copy", "speed", "encoding", "numbers"},
    # The browser's way into score/, built only by emscripten.
    "score_page": {"score_page", "score"},
}
# Folders that hold code but are no layer of the program: its tests, fuzz targets and tools.
NOT_LAYERS = {"tests", "fuzz", "bench", "scripts", "process_tests", "e2e_tests", "cmake",
              "packaging", "docs", "build", "browser_tests"}
# The program's entry alone chooses the real terminal.
EXCEPTIONS = {("flow/main.cpp", "terminal")}

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"/]+)/')


def unknown_folders() -> list[str]:
    found = []
    for path in sorted(ROOT.iterdir()):
        name = path.name
        if not path.is_dir() or name.startswith(".") or name.startswith("build"):
            continue
        if name in ALLOWED or name in NOT_LAYERS:
            continue
        if any(path.rglob("*.[ch]pp")):
            found.append(f"{name}/: a folder of code that is no known layer; add it to ALLOWED")
    return found


def crossings() -> list[str]:
    found = unknown_folders()
    for folder, allowed in ALLOWED.items():
        for path in sorted((ROOT / folder).rglob("*.[ch]pp")):
            name = path.relative_to(ROOT).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target not in allowed and (name, target) not in EXCEPTIONS:
                    found.append(f"{name}:{number}: includes {target}/, which {folder}/ may not")
    return found


def main() -> int:
    found = crossings()
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
