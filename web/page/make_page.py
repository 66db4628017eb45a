#!/usr/bin/env python3
"""Makes one self-contained HTML page: a template whose @NAME@ placeholders are replaced by files.

Usage: make_page.py TEMPLATE OUTPUT NAME=FILE...   (each @NAME@ of the template becomes FILE)
The page then needs nothing beside it, so it works opened from disk as well as served.
"""

import re
import sys
from pathlib import Path


def inlined(name: str, text: str) -> str:
    # Inside <script> and <style> only their own end tag ends them; "<!--" would change how a
    # script is parsed. Neither occurs in what is inlined now; stop rather than make a broken page.
    if re.search(r"<!--|</(script|style)", text, re.IGNORECASE):
        raise SystemExit(f"make_page: {name} holds text that would end its element early")
    return text


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    template = Path(sys.argv[1]).read_text(encoding="utf-8")
    files = dict(argument.partition("=")[::2] for argument in sys.argv[3:])
    wanted = set(re.findall(r"@([A-Z_]+)@", template))
    if wanted != set(files):
        raise SystemExit(f"make_page: the template wants {sorted(wanted)}, given {sorted(files)}")
    # One pass over the template, so that nothing inlined is taken for a placeholder.
    page = re.sub(r"@([A-Z_]+)@",
                  lambda match: inlined(match[1], Path(files[match[1]]).read_text(encoding="utf-8")),
                  template)
    Path(sys.argv[2]).write_text(page, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
