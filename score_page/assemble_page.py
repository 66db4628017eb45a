#!/usr/bin/env python3
"""Makes the page one self-contained file: the style, the compiled program and the page's script
written into the template, so that it works opened from disk, offline.

Usage: assemble_page.py TEMPLATE STYLE MODULE SCRIPT OUTPUT
"""

import sys
from pathlib import Path


def main() -> int:
    template, style, module, script, output = (Path(name) for name in sys.argv[1:6])
    page = template.read_text(encoding="utf-8")
    for mark, path in (("@STYLE@", style), ("@MODULE@", module), ("@SCRIPT@", script)):
        text = path.read_text(encoding="utf-8")
        # Inside a <script> or <style> element only its own end tag ends it.
        if "</script" in text.lower() or "</style" in text.lower():
            print(f"assemble_page: {path} holds an end tag", file=sys.stderr)
            return 1
        if page.count(mark) != 1:
            print(f"assemble_page: {template} must hold {mark} once", file=sys.stderr)
            return 1
        page = page.replace(mark, text.rstrip("\n"))
    output.write_text(page, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
