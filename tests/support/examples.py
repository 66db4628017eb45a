"""The worked examples that the README and the manual pages show, as the process tests run them:
the copies, the sent text, and what copyspeed-score prints for them."""

from tests.support.screens import PARIS_PARIS_RESULTS, SOURCE_DIR

# "PARIS PARIS" at 20 words per minute: the lines of its ResultsScreen, without the blank rows
# between them and the prompt under them.
RESULTS_LINES = [row for row in PARIS_PARIS_RESULTS[8:19] if row]

# The grading example: a sent text and three copies, one that passes on solid copy, one that
# passes only under a limit on the errors, and one that fails.
SENT = b"CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 579 NAME ANN QTH BOSTON MA K\n"
COPIES = {
    "solid.txt": b"CQ CQ DE W1AW W1AW K\nW1AW DE K2XYZ RST 579 NAME AN\n",
    "errors.txt": b"CQ CQ DE W1AV W1AW K\nW1AW DE K2XYS RST 578 NAME ANN QTH BOSTEN MA K\n",
    "failed.txt": b"CQ CQ DE W1AW\nW1AW DE K2XY RST 559 NAME JAN QTH BOSTON\n",
}
# Each copy graded at 5 words per minute against SENT: its results and its grade.
GRADED = {
    "solid.txt": [
        "All input is legal.",
        "Total bit count= 496  Total Word count= 12  Total character count= 45",
        "Time required to copy stated text = 1.984   minutes.",
        "Apparent speed (5 char/word Punct numbers double) WPM =   4.536",
        "Actual Speed   (50 bits/word)                     WPM =   5.000",
        "Alt W Speed of Keyboard progam                    WPM =   5",
        "Errors against the sent text = 13",
        "Solid copy = 45 characters, 25 needed",
        "PASSED",
    ],
    "errors.txt": [
        "All input is legal.",
        "Total bit count= 626  Total Word count= 16  Total character count= 58",
        "Time required to copy stated text = 2.504   minutes.",
        "Apparent speed (5 char/word Punct numbers double) WPM =   4.633",
        "Actual Speed   (50 bits/word)                     WPM =   5.000",
        "Alt W Speed of Keyboard progam                    WPM =   5",
        "Errors against the sent text = 4",
        "Solid copy = 18 characters, 25 needed",
        "NOT PASSED",
    ],
    "failed.txt": [
        "All input is legal.",
        "Total bit count= 524  Total Word count= 12  Total character count= 48",
        "Time required to copy stated text = 2.096   minutes.",
        "Apparent speed (5 char/word Punct numbers double) WPM =   4.580",
        "Actual Speed   (50 bits/word)                     WPM =   5.000",
        "Alt W Speed of Keyboard progam                    WPM =   5",
        "Errors against the sent text = 12",
        "Solid copy = 16 characters, 25 needed",
        "NOT PASSED",
    ],
}
# What --details adds after the grade: the aligned view, the errors by minute, the confusions.
DETAILS = {
    "errors.txt": [
        "Sent  : CQ CQ DE W1AW W1AW K W1AW DE K2XYZ RST 579 NAME ANN QTH BOSTON MA K",
        "Copy  : CQ CQ DE W1AV W1AW K W1AW DE K2XYS RST 578 NAME ANN QTH BOSTEN MA K",
        "Marks :             R ==== = ==== == ====R       R                  R",
        "Errors by minute = 1 2 1",
        "Confusions = 9>8 1, O>E 1, W>V 1, Z>S 1",
    ],
    "failed.txt": [
        "Sent  : CQ CQ DE W1AW W1AW K W1AW DE K2XYZ RST 579 NAME ANN QTH BOSTON MA K",
        "Copy  : CQ CQ DE ---- W1AW - W1AW DE K2XY- RST 559 NAME JAN QTH BOSTON -- -",
        "Marks : == == == MMMM ==== M             M      R       RR             MM M",
        "Errors by minute = 5 4 3",
        "Confusions = 7>5 1, A>J 1, N>A 1",
    ],
}


def file_blocks(lines_by_file: dict[str, list[str]]) -> str:
    """The text output for several files: each file's lines under its `==> NAME <==` header, a
    blank line between files."""
    return "\n".join(f"==> {name} <==\n" + "".join(line + "\n" for line in lines)
                     for name, lines in lines_by_file.items())


def readme() -> str:
    return (SOURCE_DIR / "README.md").read_text(encoding="utf-8")


def manual(name: str) -> str:
    """A manual page in docs/, its roff escapes for a minus and a backslash read as those."""
    text = (SOURCE_DIR / "docs" / name).read_text(encoding="utf-8")
    return text.replace("\\-", "-").replace("\\e", "\\")


def indented(block: str) -> str:
    """A block as the README shows it: each line indented by four blanks, blank lines empty."""
    return "".join(f"    {line}\n" if line else "\n" for line in block.splitlines())
