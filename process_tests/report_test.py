"""The built copyspeed-score's examiner's report (--format html): one self-contained, valid
document with the roster first and a section per file, the digests of the files, the date from
SOURCE_DATE_EPOCH, names and titles that never become markup, and a pile of 10,000 files."""

import base64
import hashlib
import html.parser
import os
import re
import shutil
import subprocess
import time
import unittest

from tests.support.examples import COPIES, SENT
from tests.support.program_test import ProgramTest
from tests.support.programs import command, is_windows_build

PROGRAM = command(os.environ.get("COPYSPEED_SCORE", "build/copyspeed-score"))
# Windows takes no < > " or control character in a file name, and a command line only in its code
# page.
WINDOWS = is_windows_build(os.environ.get("COPYSPEED_SCORE", ""))

# 2026-01-01T00:00:00Z
EPOCH = "1767225600"
# Elements that HTML writes without an end tag.
VOID = {"meta", "br", "hr", "img", "input", "link", "col", "wbr"}
# The SVG elements the chart draws, each closed as XML closes it.
SVG_EMPTY = {"line", "rect"}


class StrictReader(html.parser.HTMLParser):
    """Every element closed in order, and what the report must never hold."""

    def __init__(self) -> None:
        super().__init__(convert_charrefs=True)
        self.open: list[str] = []
        self.tags: list[tuple[str, dict]] = []
        self.problems: list[str] = []
        self.style = ""
        self.text: list[str] = []
        self._in_style = False

    def handle_starttag(self, tag: str, attrs: list) -> None:
        attributes = dict(attrs)
        self.tags.append((tag, attributes))
        for name in attributes:
            if name.startswith("on") or name == "style":
                self.problems.append(f"attribute {name} on {tag}")
        if tag in ("script", "iframe", "object", "embed", "link", "img", "base", "form"):
            self.problems.append(f"element {tag}")
        for name in ("href", "src"):
            if name in attributes and not attributes[name].startswith("#"):
                self.problems.append(f"{name}={attributes[name]}")
        if tag == "style":
            self._in_style = True
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag: str, attrs: list) -> None:
        self.tags.append((tag, dict(attrs)))
        if tag not in VOID and tag not in SVG_EMPTY:
            self.problems.append(f"self-closed {tag}")

    def handle_endtag(self, tag: str) -> None:
        if not self.open or self.open[-1] != tag:
            self.problems.append(f"end of {tag} inside {self.open[-1:]}")
            return
        self.open.pop()
        self._in_style = False

    def handle_data(self, data: str) -> None:
        if self._in_style:
            self.style += data
        self.text.append(data)


class ReportTest(ProgramTest):
    program = PROGRAM
    timeout = 120

    def setUp(self) -> None:
        super().setUp()
        self.write("sent.txt", SENT)
        self.write_all(COPIES)

    def run_score(self, *arguments: str, epoch: str | None = EPOCH,
                  stdin: bytes = b"") -> tuple[int, str, str]:
        environment = dict(os.environ)
        environment.pop("SOURCE_DATE_EPOCH", None)
        if epoch is not None:
            environment["SOURCE_DATE_EPOCH"] = epoch
        return self.run_text(*arguments, stdin=stdin, env=environment)

    def read(self, document: str) -> StrictReader:
        reader = StrictReader()
        reader.feed(document)
        reader.close()
        self.assertEqual(reader.problems, [])
        self.assertEqual(reader.open, [])
        self.assertTrue(document.startswith("<!DOCTYPE html>\n"))
        return reader

    def validate(self, document: str) -> None:
        """Debian's tidy, where it is installed, finds nothing to warn of."""
        tidy = shutil.which("tidy")
        if tidy is None:
            return
        done = subprocess.run([tidy, "-q", "-e", "--show-warnings", "yes"], capture_output=True,
                              input=document.encode("utf-8"), timeout=60)
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))

    def test_the_example_as_a_report(self) -> None:
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", "--format",
                                          "html", *COPIES)
        self.assertEqual((status, err), (1, ""))
        self.validate(out)
        reader = self.read(out)
        # Its one style is what the policy allows, by its digest, and nothing else is.
        policies = [a["content"] for tag, a in reader.tags
                    if tag == "meta" and a.get("http-equiv") == "Content-Security-Policy"]
        digest = base64.b64encode(hashlib.sha256(reader.style.encode()).digest()).decode()
        self.assertEqual(policies, [f"default-src 'none'; style-src 'sha256-{digest}'"])
        self.assertIn("<title>copyspeed-score report</title>", out)
        self.assertIn('<time datetime="2026-01-01">2026-01-01</time>', out)
        # The roster first, then the sections in order, each linked from its row.
        roster = out.index('<h2 id="roster">')
        places = [out.index(f'<section class="file" id="file-{n}"') for n in (1, 2, 3)]
        self.assertLess(roster, places[0])
        self.assertEqual(places, sorted(places))
        for n, name in enumerate(COPIES, 1):
            self.assertIn(f'<a href="#file-{n}">{name}</a>', out)
        # The digests of every copy and of the sent text, whole.
        text = "".join(reader.text)
        for data in (SENT, *COPIES.values()):
            self.assertIn(hashlib.sha256(data).hexdigest(), text)
        # The view and its marks, the chart and the confusions of the copy with four errors.
        section = out[places[1]:places[2]]
        self.assertIn('<span class="r">R</span>', section)
        self.assertIn("Errors by minute = 1 2 1", section)
        self.assertIn('aria-label="Errors by minute: 1 2 1"', section)
        self.assertEqual(section.count('<rect class="bar"'), 3)
        self.assertIn("<td>9</td><td>8</td><td>1</td>", section)
        self.assertIn('<p class="failed">NOT PASSED</p>', section)
        # The same bytes on every run.
        self.assertEqual(self.run_score("--speed", "5", "--sent", "sent.txt", "--format",
                                        "html", *COPIES)[1], out)

    def test_without_a_sent_text_and_with_files_that_cannot_be_scored(self) -> None:
        self.write("illegal.txt", b"CQ # DE\n")
        status, out, err = self.run_score("--speed", "20", "--format", "html", "solid.txt",
                                          "illegal.txt", "missing.txt", "-", stdin=b"PARIS\n")
        self.assertEqual(status, 2)
        self.assertIn("missing.txt", err)
        self.validate(out)
        self.read(out)
        self.assertEqual(out.count('<section class="file"'), 4)
        self.assertIn("The  4 th character is illegal.", out)
        self.assertIn("The file could not be read.", out)
        # Standard input: the digest of the bytes read.
        self.assertIn(hashlib.sha256(b"PARIS\n").hexdigest(), out)
        self.assertNotIn("Aligned view", out)

    def test_names_and_titles_never_become_markup(self) -> None:
        if WINDOWS:
            names = {"a&b 'r'.txt": "a&amp;b &#39;r&#39;.txt",
                     "[x] &lt;y&gt;.txt": "[x] &amp;lt;y&amp;gt;.txt"}
            title, shown = ("<script>alert(1)</script> & more",
                            "&lt;script&gt;alert(1)&lt;/script&gt; &amp; more")
        else:
            names = {"<img src=x onerror=alert(1)>.txt": "&lt;img src=x onerror=alert(1)&gt;.txt",
                     "a&b \"q\" 'r'.txt": "a&amp;b &quot;q&quot; &#39;r&#39;.txt",
                     "abc\u202etxt.exe": "abc\\u202Etxt.exe",
                     "tab\tand\nline.txt": "tab\\u0009and\\u000Aline.txt"}
            title, shown = ("<script>alert(1)</script> \u2067evil\x07",
                            "&lt;script&gt;alert(1)&lt;/script&gt; \\u2067evil\\u0007")
        for name in names:
            self.write(name, b"PARIS\n")
        status, out, err = self.run_score("--speed", "20", "--format", "html", "--title", title,
                                          *names)
        self.assertEqual((status, err), (0, ""))
        self.validate(out)
        reader = self.read(out)
        self.assertIn(f"<title>{shown}</title>", out)
        for escaped in names.values():
            self.assertIn(f">{escaped}</h2>", out)
        for control in ("\u202e", "\u2067", "\x07", "\t"):
            self.assertNotIn(control, "".join(reader.text))

    def test_the_date(self) -> None:
        for epoch, date in (("0", "1970-01-01"), ("951868799", "2000-02-29")):
            _, out, _ = self.run_score("--speed", "20", "--format", "html", "solid.txt",
                                       epoch=epoch)
            self.assertIn(f'<time datetime="{date}">{date}</time>', out)
        status, out, err = self.run_score("--speed", "20", "--format", "html", "solid.txt",
                                          epoch="yesterday")
        self.assertEqual((status, out), (2, ""))
        self.assertIn("SOURCE_DATE_EPOCH", err)
        # Without it, today's date.
        _, out, _ = self.run_score("--speed", "20", "--format", "html", "solid.txt", epoch=None)
        self.assertRegex(out, r'<time datetime="\d{4}-\d{2}-\d{2}">')

    def test_the_title_only_for_the_report(self) -> None:
        status, out, err = self.run_score("--speed", "20", "--title", "T", "solid.txt")
        self.assertEqual((status, out), (2, ""))
        self.assertTrue(err.startswith("copyspeed-score: --title: only with --format html\n"))

    def test_a_pile_of_10000_files(self) -> None:
        # From standard input, one copy after another, so that the command line fits Windows'.
        copies = b"".join(b"CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST %03d\n*\n" % (n % 1000)
                          for n in range(10000))
        started = time.monotonic()
        status, out, err = self.run_score("--speed", "5", "--sent", "sent.txt", "--format",
                                          "html", *["-"] * 10000, stdin=copies)
        elapsed = time.monotonic() - started
        # Each holds the first two thirds of the sent text whole: they all pass.
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.count('<section class="file"'), 10000)
        self.assertEqual(out.count("<tr><th scope=\"row\">"), 10000)
        self.assertEqual(out.count(hashlib.sha256(b"CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 007\n*\n")
                                   .hexdigest()), 10)
        self.assertTrue(out.endswith("</html>\n"))
        self.assertLess(elapsed, 100, "the report of 10,000 files took too long")


if __name__ == "__main__":
    unittest.main()
