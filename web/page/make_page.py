#!/usr/bin/env python3
"""Makes one self-contained HTML page: a template whose @NAME@ placeholders are replaced by files.

Usage: make_page.py [--policy POLICY] TEMPLATE OUTPUT NAME=FILE...
  Each @NAME@ of the template becomes FILE. With --policy the page gets a Content-Security-Policy
  <meta> right after its charset: POLICY, with {scripts} and {styles} replaced by the hashes of
  the page's inline scripts and style sheets, computed from the page as written.
The page then needs nothing beside it, so it works opened from disk as well as served.
"""

import argparse
import base64
import hashlib
import re
import sys
from pathlib import Path

# The script types a browser runs; any other (a worker's source kept as text) is data.
RUN_TYPES = {"", "text/javascript", "module"}
ELEMENT = re.compile(r"<(script|style)(\s[^>]*)?>(.*?)</\1>", re.IGNORECASE | re.DOTALL)
TYPE = re.compile(r"""\stype\s*=\s*["']?([^"'\s>]*)""", re.IGNORECASE)


def inlined(name: str, text: str) -> str:
    # Inside <script> and <style> only their own end tag ends them; "<!--" would change how a
    # script is parsed. Neither occurs in what is inlined now; stop rather than make a broken page.
    if re.search(r"<!--|</(script|style)", text, re.IGNORECASE):
        raise SystemExit(f"make_page: {name} holds text that would end its element early")
    return text


def hashes(page: str, element: str) -> str:
    """The CSP sources of the inline elements of one kind: 'sha256-...' of each one's content."""
    found = []
    for match in ELEMENT.finditer(page):
        attributes = match[2] or ""
        if match[1].lower() != element or re.search(r"\ssrc\s*=", attributes, re.IGNORECASE):
            continue
        kind = TYPE.search(attributes)
        if element == "script" and kind and kind[1].lower() not in RUN_TYPES:
            continue
        digest = base64.b64encode(hashlib.sha256(match[3].encode("utf-8")).digest()).decode()
        found.append(f"'sha256-{digest}'")
    return " ".join(dict.fromkeys(found)) or "'none'"


def with_policy(page: str, policy: str) -> str:
    content = policy.replace("{scripts}", hashes(page, "script")).replace(
        "{styles}", hashes(page, "style"))
    meta = f'<meta http-equiv="Content-Security-Policy" content="{content}">'
    charset = re.search(r"<meta charset=[^>]*>\n?", page, re.IGNORECASE)
    if not charset:
        raise SystemExit("make_page: the template has no <meta charset> to put the policy after")
    return page[:charset.end()] + meta + "\n" + page[charset.end():]


def main() -> int:
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[2].removeprefix("Usage: "))
    parser.add_argument("--policy")
    parser.add_argument("template", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("files", nargs="*")
    arguments = parser.parse_args()
    template = arguments.template.read_text(encoding="utf-8")
    files = dict(argument.partition("=")[::2] for argument in arguments.files)
    wanted = set(re.findall(r"@([A-Z_]+)@", template))
    if wanted != set(files):
        raise SystemExit(f"make_page: the template wants {sorted(wanted)}, given {sorted(files)}")
    # One pass over the template, so that nothing inlined is taken for a placeholder.
    page = re.sub(r"@([A-Z_]+)@",
                  lambda match: inlined(match[1], Path(files[match[1]]).read_text(encoding="utf-8")),
                  template)
    if arguments.policy:
        page = with_policy(page, arguments.policy)
    arguments.output.write_text(page, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
