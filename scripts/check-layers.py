#!/usr/bin/env python3
"""Checks the #include lines and the README's table against the layers the build declares.

Each folder is one library, declared once by its CMakeLists.txt as
`copyspeed_layer(<folder> SOURCES ... LINKS <folder>...)`. A layer may include its own folder and
every folder its links reach, as the build gives a target only the include roots of what it
links (so a wrong include fails to compile there too; this check names the line, for every
platform's folder at once). A declared link that no file of the layer includes is reported, and
so is a README row whose "may include" column says otherwise than the build.
Usage: scripts/check-layers.py   (from anywhere; exits 1 and lists what is wrong)
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Folders that hold code but are no layer: the programs' entries (above every layer), the tests,
# fuzz targets and tools.
NOT_LAYERS = {"programs", "tests", "fuzz", "bench", "scripts", "process_tests", "e2e_tests",
              "cmake", "packaging", "docs", "build", "browser_tests"}

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"/]+)/')
DECLARATION = re.compile(r"copyspeed_layer\(\s*([\w-]+)\s+SOURCES\b([^)]*)\)")
KEYWORDS = {"SOURCES", "LINKS"}
README_ROW = re.compile(r"^\| `([\w-]+)/` \|.*\| ([^|]+) \|$")


def declared_links() -> tuple[dict[str, set[str]], list[str]]:
    """Each layer's direct links, from its folder's copyspeed_layer call."""
    layers: dict[str, set[str]] = {}
    found = []
    for cmake in sorted(ROOT.glob("*/CMakeLists.txt")):
        text = re.sub(r"#.*", "", cmake.read_text())
        for match in DECLARATION.finditer(text):
            folder = match.group(1)
            if folder != cmake.parent.name:
                found.append(f"{cmake.relative_to(ROOT)}: declares the layer {folder}/")
            words = match.group(2).split()
            links = words[words.index("LINKS") + 1:] if "LINKS" in words else []
            if any(word in KEYWORDS or "$" in word for word in links):
                found.append(f"{cmake.relative_to(ROOT)}: LINKS are plain folder names, last")
            layers[folder] = set(links)
    return layers, found


def reach(layers: dict[str, set[str]]) -> dict[str, set[str]]:
    """Each layer with every folder its links reach, itself among them."""
    allowed: dict[str, set[str]] = {}

    def visit(folder: str) -> set[str]:
        if folder not in allowed:
            allowed[folder] = {folder}
            for link in layers.get(folder, set()):
                allowed[folder] |= visit(link)
        return allowed[folder]

    for folder in layers:
        visit(folder)
    return allowed


def unknown_folders(layers: dict[str, set[str]]) -> list[str]:
    found = []
    for path in sorted(ROOT.iterdir()):
        name = path.name
        if not path.is_dir() or name.startswith(".") or name.startswith("build"):
            continue
        if name in layers or name in NOT_LAYERS:
            continue
        if any(path.rglob("*.[ch]pp")):
            found.append(f"{name}/: a folder of code that no copyspeed_layer call declares")
    for folder, links in layers.items():
        for link in sorted(links - layers.keys()):
            found.append(f"{folder}/CMakeLists.txt: links {link}/, which is no layer")
    return found


def crossings(layers: dict[str, set[str]], allowed: dict[str, set[str]]) -> list[str]:
    found = []
    for folder in layers:
        included: set[str] = set()
        for path in sorted((ROOT / folder).rglob("*.[ch]pp")):
            name = path.relative_to(ROOT).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                included.add(target)
                if target not in allowed[folder]:
                    found.append(f"{name}:{number}: includes {target}/, which {folder}/ may not")
        for link in sorted(layers[folder] - included):
            found.append(f"{folder}/CMakeLists.txt: links {link}/, which no file of it includes")
    return found


def readme_table(allowed: dict[str, set[str]]) -> list[str]:
    found = []
    rows: dict[str, set[str]] = {}
    for line in (ROOT / "README.md").read_text().splitlines():
        match = README_ROW.match(line)
        if match:
            cell = match.group(2).strip()
            rows[match.group(1)] = set() if cell == "nothing" else set(
                re.findall(r"`([\w-]+)/`", cell))
    for folder in sorted(allowed.keys() | rows.keys()):
        if folder not in rows:
            found.append(f"README.md: no row for the layer {folder}/")
        elif folder not in allowed:
            found.append(f"README.md: a row for {folder}/, which is no layer")
        elif rows[folder] != allowed[folder] - {folder}:
            may = ", ".join(f"`{name}/`" for name in sorted(allowed[folder] - {folder}))
            found.append(f"README.md: {folder}/ may include {may or 'nothing'}")
    return found


def main() -> int:
    layers, found = declared_links()
    allowed = reach(layers)
    found += unknown_folders(layers)
    found += crossings(layers, allowed)
    found += readme_table(allowed)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
