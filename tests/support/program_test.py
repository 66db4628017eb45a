"""What the process tests of the command-line programs share: each test in a scratch folder of its
own, the files it needs written there, and the program under test run in it."""

import os
import subprocess
import tempfile
import unittest


class ProgramTest(unittest.TestCase):
    """A test case whose `program` (a command line, as tests.support.programs.command gives it)
    runs in the test's own scratch folder."""

    program: list[str] = []
    # Seconds one run may take before the test fails.
    timeout = 10

    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name: str) -> str:
        return os.path.join(self.folder.name, name)

    def write(self, name: str, data: bytes) -> str:
        with open(self.path(name), "wb") as file:
            file.write(data)
        return name

    def write_all(self, files: dict[str, bytes]) -> list[str]:
        return [self.write(name, data) for name, data in files.items()]

    def run_bytes(self, *arguments: str, stdin: bytes = b"", **options) -> tuple[int, bytes, bytes]:
        """The exit status, standard output and standard error of one run; `options` go to
        subprocess.run."""
        done = subprocess.run([*self.program, *arguments], input=stdin, capture_output=True,
                              cwd=self.folder.name, timeout=self.timeout, **options)
        return done.returncode, done.stdout, done.stderr

    def run_text(self, *arguments: str, stdin: bytes = b"", **options) -> tuple[int, str, str]:
        """The same, its output and errors read as UTF-8."""
        status, out, err = self.run_bytes(*arguments, stdin=stdin, **options)
        return status, out.decode("utf-8"), err.decode("utf-8")
