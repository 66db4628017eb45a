#!/usr/bin/env bash
# The code's own gates: clang-format on every C++ file, clang-tidy with the repository's
# configuration on every source of the libraries and programs, the unit tests and the fuzz targets
# (warnings are errors), and the layer check of the #include lines.
#
# Usage: scripts/lint.sh [build-folder]   (a configured build with compile_commands.json;
#        default build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
cd "$root"

for tool in clang-format clang-tidy; do
    command -v "$tool" >/dev/null || {
        echo "lint: $tool is missing (Debian: apt-get install clang-format clang-tidy)" >&2
        exit 1
    }
done
[ -f "$build/compile_commands.json" ] || {
    echo "lint: no $build/compile_commands.json; configure the build first" >&2
    exit 1
}

mapfile -t cpp < <(git ls-files '*.cpp' '*.hpp')
echo "lint: clang-format on ${#cpp[@]} files"
clang-format --dry-run -Werror "${cpp[@]}"

# clang-tidy checks the headers its filter names: every folder that holds any must be among them.
header_filter=$(sed -n "s/^HeaderFilterRegex: '\(.*\)'\$/\1/p" .clang-tidy)
for folder in $(git ls-files -- '*.hpp' '*.h' | cut -d/ -f1 | sort -u); do
    [[ "$folder/header.hpp" =~ $header_filter ]] || {
        echo "lint: .clang-tidy's HeaderFilterRegex leaves out $folder/" >&2
        exit 1
    }
done

# The browser editions' entries compile only with emscripten (below), the aarch64 backends only
# for aarch64 (scripts/cross-aarch64.sh builds and tests them).
web_entries=(programs/copyspeed_stream_node.cpp programs/copyspeed_score_page.cpp
    programs/copyspeed_send_page.cpp programs/copyspeed_listen_page.cpp)
# Every other source of the libraries, programs and unit tests is checked here; the fuzz targets,
# the Windows and the browser sources below, each against the build that compiles them (bench/
# holds a benchmark's own source, built by its script).
mapfile -t sources < <(git ls-files -- '*.cpp' |
    grep -v -e '^fuzz/' -e '^bench/' -e '^web/' -e '^windows/' -e '^tests/windows/' \
        -e '_windows\.cpp$' -e '_aarch64\.cpp$' "${web_entries[@]/#/-e}")
echo "lint: clang-tidy on ${#sources[@]} sources and unit tests"
# The configuration's header filter covers the headers these sources include; xargs fails when
# any run does. The GCC build's commands may hold a GCC warning option that clang lacks.
printf '%s\n' "${sources[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet \
        --extra-arg=-Wno-unknown-warning-option >"$build/clang-tidy.log" 2>&1 || {
    grep -E 'error:|warning:' -A3 "$build/clang-tidy.log" >&2 || cat "$build/clang-tidy.log" >&2
    echo "lint: clang-tidy found problems" >&2
    exit 1
}

# The fuzz targets build only with clang and libFuzzer, so this build has no commands for them:
# clang-tidy takes a neighbouring file's, and the source folder as the root of their includes.
mapfile -t fuzz_sources < <(git ls-files -- 'fuzz/*.cpp')
echo "lint: clang-tidy on ${#fuzz_sources[@]} fuzz targets"
printf '%s\n' "${fuzz_sources[@]}" |
    xargs -P "$(nproc)" -n 2 clang-tidy -p "$build" --quiet --extra-arg=-I"$root" \
        >"$build/clang-tidy-fuzz.log" 2>&1 || {
    grep -E 'error:|warning:' -A3 "$build/clang-tidy-fuzz.log" >&2 || cat "$build/clang-tidy-fuzz.log" >&2
    echo "lint: clang-tidy found problems in fuzz/" >&2
    exit 1
}

# The browser backend and the browser editions' entries compile only with emscripten: their sources are
# checked against the wasm build's compile commands (scripts/build-web.sh), with emscripten's own
# headers.
mapfile -t web_sources < <(git ls-files -- 'web/*.cpp' "${web_entries[@]}")
web_build=$root/build-web
if [ ! -f "$web_build/compile_commands.json" ]; then
    echo "lint: clang-tidy on web/ skipped: no $web_build/compile_commands.json (scripts/build-web.sh)"
elif ! sysroot="$(NODE_PATH=/usr/share/nodejs em-config CACHE 2>/dev/null)/sysroot" ||
    [ ! -d "$sysroot/include" ]; then
    echo "lint: clang-tidy on web/ skipped: no emscripten headers (Debian: apt-get install emscripten)"
else
    echo "lint: clang-tidy on ${#web_sources[@]} sources of web/ and the browser editions' entries"
    clang-tidy -p "$web_build" --quiet --extra-arg=--target=wasm32-unknown-emscripten \
        --extra-arg=--sysroot="$sysroot" --extra-arg=-isystem"$sysroot/include/c++/v1" \
        --extra-arg=-D__EMSCRIPTEN__ "${web_sources[@]}" >"$build/clang-tidy-web.log" 2>&1 || {
        grep -E 'error:|warning:' -A3 "$build/clang-tidy-web.log" >&2 || cat "$build/clang-tidy-web.log" >&2
        echo "lint: clang-tidy found problems in web/" >&2
        exit 1
    }
fi

# The Windows sources, once scripts/build-windows.sh has configured the Windows build: clang-tidy
# takes them as mingw-w64 compiles them, with its own compiler headers but mingw's libraries.
windows_build=$root/build-windows
if [ ! -f "$windows_build/compile_commands.json" ]; then
    echo "lint: clang-tidy on the Windows sources skipped: no $windows_build/compile_commands.json (scripts/build-windows.sh)"
else
    mapfile -t windows_sources < <(git ls-files -- 'windows/*.cpp' '*_windows.cpp')
    # Their unit tests, where the Windows build was configured with them (scripts/test-windows.sh).
    if grep -q '/tests/windows/' "$windows_build/compile_commands.json"; then
        mapfile -t -O "${#windows_sources[@]}" windows_sources < <(git ls-files -- 'tests/windows/*.cpp')
    fi
    echo "lint: clang-tidy on ${#windows_sources[@]} Windows sources"
    gcc_root=/usr/lib/gcc/x86_64-w64-mingw32/$(x86_64-w64-mingw32-g++-posix -dumpversion)
    windows_args=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-Wno-unknown-warning-option)
    for folder in "$gcc_root/include/c++" "$gcc_root/include/c++/x86_64-w64-mingw32" \
        "$gcc_root/include/c++/backward" /usr/x86_64-w64-mingw32/include; do
        windows_args+=("--extra-arg=-isystem$folder")
    done
    printf '%s\n' "${windows_sources[@]}" |
        xargs -P "$(nproc)" -n 4 clang-tidy -p "$windows_build" --quiet "${windows_args[@]}" \
            >"$build/clang-tidy-windows.log" 2>&1 || {
        grep -E 'error:|warning:' -A3 "$build/clang-tidy-windows.log" >&2 ||
            cat "$build/clang-tidy-windows.log" >&2
        echo "lint: clang-tidy found problems in the Windows sources" >&2
        exit 1
    }
fi

# The aarch64 backends, once scripts/cross-aarch64.sh has configured the aarch64 build.
aarch64_build=$root/build-aarch64
if [ ! -f "$aarch64_build/compile_commands.json" ]; then
    echo "lint: clang-tidy on the aarch64 sources skipped: no $aarch64_build/compile_commands.json (scripts/cross-aarch64.sh)"
else
    mapfile -t aarch64_sources < <(git ls-files -- '*_aarch64.cpp')
    echo "lint: clang-tidy on ${#aarch64_sources[@]} aarch64 sources"
    # The release's hardening flags hold one that clang takes for x86-64 only.
    clang-tidy -p "$aarch64_build" --quiet --extra-arg=-Wno-unused-command-line-argument \
        "${aarch64_sources[@]}" >"$build/clang-tidy-aarch64.log" 2>&1 || {
        grep -E 'error:|warning:' -A3 "$build/clang-tidy-aarch64.log" >&2 ||
            cat "$build/clang-tidy-aarch64.log" >&2
        echo "lint: clang-tidy found problems in the aarch64 sources" >&2
        exit 1
    }
fi

echo "lint: layers"
python3 scripts/check-layers.py
echo "lint: OK"
