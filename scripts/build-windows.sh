#!/usr/bin/env bash
# Cross-builds copyspeed, copyspeed-score, copyspeed-listen and copyspeed-send for 64-bit Windows
# with Debian's mingw-w64, statically (the .exe files need nothing but the system's own DLLs), and
# packs them with the README and its images, the licence, the manual pages as HTML
# (copyspeed.1.html, ...) and the two browser pages (copyspeed.html, copyspeed-score.html, made by
# scripts/build-web.sh) into copyspeed-VERSION-windows-x86_64.zip, so that a Windows user gets
# both editions.
#
# Usage, from the repository's root: scripts/build-windows.sh [cmake-option ...]
# Leaves build-windows/copyspeed.exe, build-windows/copyspeed-score.exe and the zip in
# build-windows; any options go to cmake's configure step (scripts/test-windows.sh adds the
# tests that way). Missing tools are installed with apt-get, which needs root. Quiet on success
# apart from a short summary.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-windows
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script="build-windows"
# shellcheck source=scripts/common.sh
source "$repo/scripts/common.sh"

# The browser pages that go in the zip too.
require_tools x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix mandoc:mandoc zip:zip \
    em++:emscripten node:nodejs npm:npm

# Warnings are errors.
quietly "configuring" cmake -S "$repo" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/x86_64-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DCOPYSPEED_WERROR=ON "$@"
quietly "building" cmake --build "$build" -j "$jobs"
for program in copyspeed copyspeed-score copyspeed-listen copyspeed-send; do
    [ -f "$build/$program.exe" ] || fail "$build/$program.exe was not built"
    # Static: the only DLLs named are the system's own.
    dlls=$(x86_64-w64-mingw32-objdump -p "$build/$program.exe" | sed -n 's/^\s*DLL Name: //p' |
        grep -viE '^(kernel32|msvcrt|user32|advapi32|ntdll|ws2_32|shell32|ucrtbase|api-ms-.*)\.dll$' ||
        true)
    [ -z "$dlls" ] || fail "$program.exe needs DLLs that Windows lacks: $dlls"
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
name=copyspeed-$version-windows-x86_64
stage=$work/$name
mkdir -p "$stage"
cp "$build/copyspeed.exe" "$build/copyspeed-score.exe" "$build/copyspeed-listen.exe" \
    "$build/copyspeed-send.exe" "$stage/"
cp "$repo/README.md" "$stage/README.md"
mapfile -t images < <(readme_images "$repo/README.md")
for image in "${images[@]}"; do
    mkdir -p "$stage/$(dirname "$image")"
    cp "$repo/$image" "$stage/$image"
done
cp "$repo/LICENSE" "$stage/LICENSE.txt"
# The browser pages as the sources make them now (an up-to-date build-web is only checked).
(cd "$repo" && bash scripts/build-web.sh) >"$work/web.log" 2>&1 || {
    cat "$work/web.log" >&2
    fail "the browser pages (scripts/build-web.sh)"
}
cp "$repo/build-web/copyspeed.html" "$repo/build-web/copyspeed-score.html" "$stage/"
for page in copyspeed copyspeed-score copyspeed-listen copyspeed-send; do
    mandoc -Thtml "$repo/docs/$page.1" >"$stage/$page.1.html" 2>"$work/mandoc.log" || {
        cat "$work/mandoc.log" >&2
        fail "the manual page $page.1 as HTML"
    }
done
rm -f "$build/$name.zip"
(cd "$work" && quietly "packing $name.zip" zip -q -r -X "$build/$name.zip" "$name")
# The package holds exactly what it should, each file whole.
python3 - "$build/$name.zip" "$name" "${images[@]}" <<'CHECK' || fail "$name.zip is not as it should be"
import sys
import zipfile

archive, folder, *images = sys.argv[1:]
expected = {f"{folder}/{file}" for file in ("copyspeed.exe", "copyspeed-score.exe",
                                            "copyspeed-listen.exe", "copyspeed-send.exe",
                                            "README.md", "LICENSE.txt", "copyspeed.1.html",
                                            "copyspeed-score.1.html", "copyspeed-listen.1.html",
                                            "copyspeed-send.1.html", "copyspeed.html",
                                            "copyspeed-score.html", *images)}
with zipfile.ZipFile(archive) as package:
    files = {entry.filename for entry in package.infolist() if not entry.is_dir()}
    if files != expected or package.testzip() is not None:
        sys.exit(f"holds {sorted(files)}")
CHECK
echo "build-windows: $build/copyspeed.exe, $build/copyspeed-score.exe and $build/$name.zip"
