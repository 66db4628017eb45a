#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own, checks the manual page and the
# package (contents, a stripped program, lintian), installs it with dpkg into a scratch root that
# has a dpkg database of its own, runs the installed program once and purges it again. The
# package is never installed on the machine itself, so the check needs no system-wide install,
# and runs in different build folders cannot collide; runs in one build folder wait for each
# other.
#
# Usage: scripts/check-package.sh [build-folder]
# The build folder defaults to build-package in the repository; the package is left there.
# Missing tools are installed with apt-get, which needs root; with the tools at hand any user can
# run it. Quiet on success apart from a short summary.
set -euo pipefail

readonly PACKAGE=copyspeed
readonly TITLE_LINE="COPYSPEED  -  measures the speed of Morse code copy"

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$repo/build-package}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scratch root the package is installed into, with its own dpkg database under it.
scratch=$work/root
scratch_db=$scratch/var/lib/dpkg

script="check-package"
# shellcheck source=scripts/common.sh
source "$repo/scripts/common.sh"

is_root=0
[ "$(id -u)" = 0 ] && is_root=1

# Command, then the Debian package that provides it.
readonly TOOLS=(
    cmake:cmake
    make:make
    g++:g++
    gzip:gzip
    dpkg-buildflags:dpkg-dev
    dpkg-shlibdeps:dpkg-dev
    readelf:binutils
    flock:util-linux
    lintian:lintian
    hardening-check:devscripts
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
    install_packages "${missing[@]}"
    installed_tools=${missing[*]}
fi

# The manual pages of both programs.
readonly MAN_PAGES=(copyspeed copyspeed-score copyspeed-listen copyspeed-send)

# The manual pages as written: man(1) and groff report every warning on standard error.
for page in "${MAN_PAGES[@]}"; do
    source_page=docs/$page.1
    man --warnings -E UTF-8 -l "$repo/$source_page" >/dev/null 2>"$work/man.err" ||
        fail "man could not format $source_page: $(cat "$work/man.err")"
    [ ! -s "$work/man.err" ] || fail "man warns about $source_page:
$(cat "$work/man.err")"
    groff -man -ww -z "$repo/$source_page" 2>"$work/groff.err" ||
        fail "groff could not format $source_page: $(cat "$work/groff.err")"
    [ ! -s "$work/groff.err" ] || fail "groff warns about $source_page:
$(cat "$work/groff.err")"
done

# Built exactly as the README builds the package: the hardening comes from the project's own
# flags (cmake/Hardening.cmake), not from dpkg-buildflags, so that this checks what users build.
cd "$repo"
# A second run in the same build folder waits here rather than building over this one.
mkdir -p "$build"
exec 9>"$build/.check-package.lock"
if ! flock -n 9; then
    echo "check-package: waiting for the other check that uses $build"
    flock 9
fi
quietly "configure $build" cmake -S "$repo" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCOPYSPEED_FUZZ=OFF
quietly "build" cmake --build "$build" -j "$(nproc)"

# Every program hardened: PIE, stack protector, RELRO, immediate binding, fortified calls.
# Control flow protection is not asked for: Debian 12's toolchain marks no program with it
# (dpkg-buildflags gives no -fcf-protection there). copyspeed makes every fortifiable call with
# a size the compiler proves in bounds, so glibc leaves none to check at run time and
# hardening-check cannot tell it from an unfortified program; for it the fortify flag is checked
# in the compile commands instead.
hardening-check --nocfprotection "$build/copyspeed-score" >"$work/hardening.out" 2>&1 ||
    fail "hardening-check finds copyspeed-score not hardened:
$(cat "$work/hardening.out")"
hardening-check --nocfprotection "$build/copyspeed-send" >"$work/hardening.out" 2>&1 ||
    fail "hardening-check finds copyspeed-send not hardened:
$(cat "$work/hardening.out")"
hardening-check --nocfprotection --nofortify "$build/copyspeed" >"$work/hardening.out" 2>&1 ||
    fail "hardening-check finds copyspeed not hardened:
$(cat "$work/hardening.out")"
unfortified=$(grep '"command"' "$build/compile_commands.json" | grep -vc -- '-D_FORTIFY_SOURCE=' ||
    true)
[ "$unfortified" = 0 ] || fail "$unfortified sources compiled without -D_FORTIFY_SOURCE"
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
# The README's images are shipped beside it, so that every picture it shows is there.
mapfile -t images < <(readme_images "$repo/README.md")
for path in ./usr/bin/copyspeed ./usr/share/man/man1/copyspeed.1.gz \
    ./usr/bin/copyspeed-score ./usr/share/man/man1/copyspeed-score.1.gz \
    ./usr/bin/copyspeed-listen ./usr/share/man/man1/copyspeed-listen.1.gz \
    ./usr/bin/copyspeed-send ./usr/share/man/man1/copyspeed-send.1.gz \
    ./usr/share/doc/copyspeed/copyright ./usr/share/doc/copyspeed/changelog.Debian.gz \
    ./usr/share/doc/copyspeed/README.md.gz ./usr/share/lintian/overrides/copyspeed \
    "${images[@]/#/./usr/share/doc/copyspeed/}"; do
    awk -v p="$path" '$6 == p { found = 1 } END { exit !found }' "$work/contents" ||
        fail "$deb_name lacks $path"
done
# The plain install's forms are not in the package; Debian's are not in a plain install.
for path in ./usr/share/doc/copyspeed/LICENSE ./usr/share/doc/copyspeed/changelog; do
    awk -v p="$path" '$6 == p { found = 1 } END { exit found }' "$work/contents" ||
        fail "$deb_name holds $path, which only a plain install has"
done
quietly "cmake --install into a scratch prefix" cmake --install "$build" --prefix "$work/plain"
plain_doc=$work/plain/share/doc/copyspeed
for name in LICENSE changelog README.md.gz "${images[@]}"; do
    [ -f "$plain_doc/$name" ] || fail "a plain cmake --install gives no share/doc/copyspeed/$name"
done
for name in copyright changelog.Debian.gz; do
    [ ! -e "$plain_doc/$name" ] || fail "a plain cmake --install gives Debian's $name"
done
[ ! -e "$work/plain/share/lintian" ] || fail "a plain cmake --install gives the lintian override"

not_root=$(awk '$2 != "root/root"' "$work/contents")
[ -z "$not_root" ] || fail "files in $deb_name not owned by root:
$not_root"

# lintian warns when run as root, so it runs as nobody on a copy nobody can read.
chmod 755 "$work"
cp "$deb" "$work/$deb_name"
chmod 644 "$work/$deb_name"
lintian_status=0
if [ "$is_root" = 1 ] && command -v runuser >/dev/null; then
    # From inside the copy's folder: nobody may not be able to enter the one this runs in.
    (cd "$work" && runuser -u nobody -- env HOME="$work" lintian "$work/$deb_name") \
        >"$work/lintian.out" 2>&1 || lintian_status=$?
else
    lintian "$work/$deb_name" >"$work/lintian.out" 2>&1 || lintian_status=$?
fi
# Warnings fail too: the one Debian policy asks of a first upload is overridden in the package.
if [ "$lintian_status" != 0 ] || grep -qE '^[EW]: ' "$work/lintian.out"; then
    cat "$work/lintian.out" >&2
    fail "lintian reports errors or warnings in $deb_name (exit status $lintian_status)"
fi

# The scratch database knows the packages this one depends on as the machine has them, so dpkg
# checks the Depends against the machine's versions; their files are the machine's, none is in
# the scratch root.
mkdir -p "$scratch_db/info" "$scratch_db/updates"
: >"$scratch_db/status"
: >"$scratch_db/available"
mapfile -t depended < <(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[,|]/\n/g' |
    sed 's/[[:space:]]//g; s/:any$//' | grep . | sort -u)
for name in "${depended[@]}"; do
    while read -r state instance; do
        [ "$state" = installed ] || continue
        dpkg-query -s "$instance" >>"$scratch_db/status"
        echo >>"$scratch_db/status"
        : >"$scratch_db/info/$instance.list"
    done < <(dpkg-query -W -f='${db:Status-Status} ${binary:Package}\n' "$name" 2>/dev/null || true)
done

# dpkg wants root only to give the files to root; the package has no maintainer scripts that
# would need a chroot.
scratch_dpkg=(dpkg --root="$scratch" --log="$work/dpkg.log")
[ "$is_root" = 1 ] || scratch_dpkg+=(--force-not-root)
quietly "dpkg -i $deb_name into the scratch root" "${scratch_dpkg[@]}" -i "$deb"
status=$(dpkg-query --root="$scratch" -W -f='${db:Status-Status} ${Version}' "$PACKAGE")
[ "$status" = "installed $upstream_version-$release" ] ||
    fail "dpkg -i left $PACKAGE in the scratch root as '$status'"
program=$scratch/usr/bin/copyspeed
[ -x "$program" ] || fail "dpkg -i left no usr/bin/copyspeed in the scratch root"

# CPack strips the program; a symbol table or debug sections left in it mean it did not.
readelf -S --wide "$program" >"$work/sections"
unstripped=$(grep -oE '\.(symtab|debug_[a-z_]+)' "$work/sections" | sort -u | tr '\n' ' ' || true)
[ -z "$unstripped" ] || fail "the packaged program is not stripped: it has $unstripped"
program_bytes=$(stat -c %s "$program")

# The pages exactly as installed, compressed.
for page in "${MAN_PAGES[@]}"; do
    installed_page=usr/share/man/man1/$page.1.gz
    man --warnings -E UTF-8 -l "$scratch/$installed_page" >/dev/null 2>"$work/man.err" ||
        fail "man could not format the installed $installed_page"
    [ ! -s "$work/man.err" ] || fail "man warns about the installed $installed_page:
$(cat "$work/man.err")"
done

run_status=0
title=$(printf '\x03' | "$program") || run_status=$?
[ "$run_status" = 0 ] || fail "printf '\\x03' | usr/bin/copyspeed exited with $run_status"
grep -qF "$TITLE_LINE" <<<"$title" || fail "the installed copyspeed printed no title screen:
$title"
grep -qF "Version $upstream_version of " <<<"$title" ||
    fail "the title screen does not show Version $upstream_version"
scorer=$scratch/usr/bin/copyspeed-score
score=$(printf 'PARIS PARIS\n*\n' | "$scorer" --speed 20 --format csv -) ||
    fail "the installed copyspeed-score failed on the worked example"
grep -qF -- '-,legal,100,2,10,0.099999994,20.000,20.000,20,' <<<"$score" ||
    fail "the installed copyspeed-score scored the worked example as: $score"
listener=$scratch/usr/bin/copyspeed-listen
"$listener" --version | grep -qF "copyspeed-listen $upstream_version" ||
    fail "the installed copyspeed-listen does not give its version"
sender=$scratch/usr/bin/copyspeed-send
sent_bytes=$(printf 'PARIS PARIS\n' | "$sender" --speed 20 --quiet | wc -c) ||
    fail "the installed copyspeed-send failed on the worked example"
[ "$sent_bytes" = 576044 ] ||
    fail "the installed copyspeed-send sent the worked example as $sent_bytes bytes, not 576044"

quietly "dpkg --purge $PACKAGE from the scratch root" "${scratch_dpkg[@]}" --purge "$PACKAGE"
left=$(find "$scratch" -path "$scratch/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "dpkg --purge left files in the scratch root: $left"

echo "check-package: OK  $deb"
[ -z "$installed_tools" ] || echo "  tools installed: $installed_tools"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
echo "  manual pages (${MAN_PAGES[*]}): no warnings from man or groff"
if [ -s "$work/lintian.out" ]; then
    echo "  lintian: no errors or warnings; it reports:"
    sed "s|$work/||; s/^/    /" "$work/lintian.out"
else
    echo "  lintian: clean"
fi
echo "  a plain cmake --install: LICENSE and changelog, no Debian-named files"
echo "  hardening-check: copyspeed-score, copyspeed-send and copyspeed hardened (fortify of copyspeed by its flags)"
echo "  usr/bin/copyspeed stripped: $program_bytes bytes"
echo "  dpkg -i into a scratch root with its own database, then its usr/bin/copyspeed showed" \
    "the title (Version $upstream_version) and exited 0, its usr/bin/copyspeed-score scored" \
    "the worked example and its usr/bin/copyspeed-send sent it; purged again"
