#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own, checks the manual page and the
# package (contents, lintian), installs it, runs the installed program once and purges it again.
#
# Usage (as root): scripts/check-package.sh [build-folder]
# The build folder defaults to build-package in the repository; the package is left there.
# Missing tools are installed with apt-get. Quiet on success apart from a short summary.
set -euo pipefail

readonly PACKAGE=copyspeed
readonly TITLE_LINE="COPYSPEED  -  measures the speed of Morse code copy"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$repo/build-package}")
work=$(mktemp -d)
installed_here=0

script=check-package
# shellcheck source=scripts/common.sh
source "$repo/scripts/common.sh"

cleanup() {
    if [ "$installed_here" = 1 ] && ! dpkg --purge "$PACKAGE" >/dev/null 2>&1; then
        echo "check-package: could not purge $PACKAGE; run: dpkg --purge $PACKAGE" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

[ "$(id -u)" = 0 ] || fail "run as root: the package is installed with dpkg -i and purged again"
if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q ' installed$'; then
    fail "$PACKAGE is already installed on this machine; remove it first: dpkg --purge $PACKAGE"
fi

# Command, then the Debian package that provides it.
readonly TOOLS=(
    cmake:cmake
    make:make
    g++:g++
    gzip:gzip
    dpkg-buildflags:dpkg-dev
    dpkg-shlibdeps:dpkg-dev
    lintian:lintian
    man:man-db
    groff:groff-base
)
missing=()
for tool in "${TOOLS[@]}"; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
installed_tools=""
if [ ${#missing[@]} -gt 0 ]; then
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    export DEBIAN_FRONTEND=noninteractive
    quietly "apt-get update" apt-get -qq update
    quietly "apt-get install ${missing[*]}" \
        apt-get -qq install -y --no-install-recommends "${missing[@]}"
    installed_tools=${missing[*]}
fi

# The manual page as written: man(1) and groff report every warning on standard error.
man --warnings -E UTF-8 -l "$repo/docs/copyspeed.1" >/dev/null 2>"$work/man.err" ||
    fail "man could not format docs/copyspeed.1: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man warns about docs/copyspeed.1:
$(cat "$work/man.err")"
groff -man -ww -z "$repo/docs/copyspeed.1" 2>"$work/groff.err" ||
    fail "groff could not format docs/copyspeed.1: $(cat "$work/groff.err")"
[ ! -s "$work/groff.err" ] || fail "groff warns about docs/copyspeed.1:
$(cat "$work/groff.err")"

# Debian's build flags add the hardening lintian looks for; run from the repository so that
# -ffile-prefix-map strips its path.
cd "$repo"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
quietly "configure $build" cmake -S "$repo" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DCOPYSPEED_TESTS=OFF -DCOPYSPEED_FUZZ=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
quietly "build" cmake --build "$build" -j "$(nproc)"
rm -f "$build/${PACKAGE}"_*.deb
package_in_build() (cd "$build" && cpack -G DEB)
quietly "cpack -G DEB" package_in_build

config_value() {
    sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake"
}
upstream_version=$(config_value CPACK_PACKAGE_VERSION)
release=$(config_value CPACK_DEBIAN_PACKAGE_RELEASE)
if [ -z "$upstream_version" ] || [ -z "$release" ]; then
    fail "no package version in CPackConfig.cmake"
fi
arch=$(dpkg --print-architecture)
deb_name="${PACKAGE}_${upstream_version}-${release}_${arch}.deb"
deb="$build/$deb_name"
[ -f "$deb" ] || fail "cpack did not make $deb_name; it made: $(cd "$build" && ls ./*.deb 2>/dev/null)"

[ "$(dpkg-deb -f "$deb" Version)" = "$upstream_version-$release" ] ||
    fail "$deb_name has Version $(dpkg-deb -f "$deb" Version), not $upstream_version-$release"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb_name is not for $arch"
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "$deb_name has no Depends (dpkg-shlibdeps not run?)"

dpkg-deb -c "$deb" >"$work/contents"
for path in ./usr/bin/copyspeed ./usr/share/man/man1/copyspeed.1.gz \
    ./usr/bin/copyspeed-score ./usr/share/man/man1/copyspeed-score.1.gz \
    ./usr/share/doc/copyspeed/copyright ./usr/share/doc/copyspeed/changelog.Debian.gz; do
    awk -v p="$path" '$6 == p { found = 1 } END { exit !found }' "$work/contents" ||
        fail "$deb_name lacks $path"
done
not_root=$(awk '$2 != "root/root"' "$work/contents")
[ -z "$not_root" ] || fail "files in $deb_name not owned by root:
$not_root"

# The page exactly as shipped, compressed.
dpkg-deb -x "$deb" "$work/root"
man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/copyspeed.1.gz" \
    >/dev/null 2>"$work/man.err" || fail "man could not format the packaged page"
[ ! -s "$work/man.err" ] || fail "man warns about the packaged page: $(cat "$work/man.err")"

# lintian warns when run as root, so it runs as nobody on a copy nobody can read.
chmod 755 "$work"
cp "$deb" "$work/$deb_name"
chmod 644 "$work/$deb_name"
lintian_status=0
if command -v runuser >/dev/null; then
    # From inside the copy's folder: nobody may not be able to enter the one this runs in.
    (cd "$work" && runuser -u nobody -- env HOME="$work" lintian "$work/$deb_name") \
        >"$work/lintian.out" 2>&1 || lintian_status=$?
else
    lintian "$work/$deb_name" >"$work/lintian.out" 2>&1 || lintian_status=$?
fi
if [ "$lintian_status" != 0 ] || grep -q '^E: ' "$work/lintian.out"; then
    cat "$work/lintian.out" >&2
    fail "lintian reports errors in $deb_name (exit status $lintian_status)"
fi

installed_here=1
quietly "dpkg -i $deb_name" dpkg -i "$deb"
[ -x /usr/bin/copyspeed ] || fail "dpkg -i left no /usr/bin/copyspeed"
run_status=0
title=$(printf '\x03' | /usr/bin/copyspeed) || run_status=$?
[ "$run_status" = 0 ] || fail "printf '\\x03' | /usr/bin/copyspeed exited with $run_status"
grep -qF "$TITLE_LINE" <<<"$title" || fail "the installed copyspeed printed no title screen:
$title"
grep -qF "Version $upstream_version of " <<<"$title" ||
    fail "the title screen does not show Version $upstream_version"
quietly "dpkg --purge $PACKAGE" dpkg --purge "$PACKAGE"
installed_here=0
[ ! -e /usr/bin/copyspeed ] || fail "dpkg --purge left /usr/bin/copyspeed behind"

echo "check-package: OK  $deb"
[ -z "$installed_tools" ] || echo "  tools installed: $installed_tools"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
echo "  manual page: no warnings from man or groff"
if [ -s "$work/lintian.out" ]; then
    echo "  lintian: no errors; it reports:"
    sed "s|$work/||; s/^/    /" "$work/lintian.out"
else
    echo "  lintian: clean"
fi
echo "  dpkg -i, then '/usr/bin/copyspeed' showed the title (Version $upstream_version)" \
    "and exited 0; purged again"
