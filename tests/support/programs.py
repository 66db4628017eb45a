"""How the tests start a built program: a Windows build (a .exe) goes through wine off Windows,
and a node build (a .js) through node, so that the same expected output is checked against it."""

import os


def is_windows_build(path: str) -> bool:
    return path.lower().endswith(".exe")


def command(path: str) -> list[str]:
    # Absolute, as some tests run the program in a folder of their own (and wine would look a
    # relative path up in its own folders).
    path = os.path.abspath(path)
    if is_windows_build(path) and os.name != "nt":
        return [os.environ.get("WINE", "wine"), path]
    if path.endswith(".js"):
        return ["node", path]
    return [path]
