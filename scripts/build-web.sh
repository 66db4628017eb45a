#!/usr/bin/env bash
# The browser edition, with emscripten: build-web/copyspeed.html, one page that needs nothing
# beside it (program, xterm.js and its CSS inlined), build-web/copyspeed-stream.js, the stream
# mode for node (`node build-web/copyspeed-stream.js < keys`), and build-web/copyspeed-score.html,
# copyspeed-score's page, as self-contained. Each page is one function below.
#
# Usage: scripts/build-web.sh   (from the repository's root; needs em++ (Debian: emscripten),
#        node, npm and python3; xterm.js comes from web/ through `npm ci`, as web/package-lock.json
#        pins it)
set -euo pipefail

script="build-web"
root=$(pwd)
build=$root/build-web
work=$build/work
[ -f "$root/scripts/build-web.sh" ] || {
    echo "$script: run it from the repository's root" >&2
    exit 2
}
mkdir -p "$work"
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"

for tool in em++ emcmake node npm python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian: apt-get install emscripten nodejs npm python3)"
done
# Debian's emscripten finds its JavaScript modules (acorn) where Debian's node would look; a node
# from elsewhere needs to be told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The pages' npm packages as web/'s lock file has them, installed again only when it changes.
node_packages() {
    local folder=$root/web
    if ! cmp -s "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"; then
        quietly "npm ci" npm ci --prefix "$folder" --no-audit --no-fund
        cp "$folder/package-lock.json" "$folder/node_modules/.installed-lock.json"
    fi
}

# The wasm programs: the page's script, and the stream mode and copyspeed-listen for node.
programs() {
    quietly "configure" emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DBUILD_TESTING=OFF -DCOPYSPEED_WERROR=ON
    quietly "compile" cmake --build "$build" -j "$(nproc)" --target copyspeed copyspeed-stream \
        copyspeed-send copyspeed-listen
}

# Each page allows only what it holds: its own inline scripts and styles, by their hashes, and
# nothing from the network. WebAssembly needs 'wasm-unsafe-eval'.
POLICY="default-src 'none'; connect-src 'none'; base-uri 'none'; form-action 'none'"

page_copyspeed() {
    local xterm=$root/web/node_modules/@xterm/xterm
    # xterm.js writes <style> elements of its own as it lays the terminal out, so the styles
    # cannot be held to hashes known beforehand; the scripts are.
    quietly "page" python3 "$root/web/page/make_page.py" \
        --policy "$POLICY; script-src {scripts} 'wasm-unsafe-eval'; style-src 'unsafe-inline'" \
        "$root/web/page/copyspeed.html" \
        "$build/copyspeed.html" \
        XTERM_CSS="$xterm/css/xterm.css" XTERM_JS="$xterm/lib/xterm.js" \
        PAGE_JS="$root/web/page/copyspeed-page.js" PROGRAM_JS="$build/copyspeed.js"
}

# copyspeed-score's page, from a build of its own optimized for speed rather than size: grading a
# pile is a loop that runs nearly twice as fast with the inlining that -Os leaves out.
page_copyspeed_score() {
    local tree=$build/score-page-build
    quietly "configure the score page" emcmake cmake -S "$root" -B "$tree" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCOPYSPEED_WERROR=ON
    quietly "compile the score page" cmake --build "$tree" -j "$(nproc)" \
        --target copyspeed-score-wasm copyspeed-send-wasm copyspeed-listen-wasm
    # The program runs in a worker made from a blob: of the page's own text.
    quietly "score page" python3 "$root/web/page/make_page.py" \
        --policy "$POLICY; script-src {scripts} 'wasm-unsafe-eval'; style-src {styles}; worker-src blob:" \
        "$root/web/page/copyspeed-score.html" "$build/copyspeed-score.html" \
        PAGE_JS="$root/web/page/copyspeed-score-page.js" CHART_JS="$root/web/page/score-chart.js" \
        WORKER_JS="$root/web/page/score-worker.js" PROGRAM_JS="$tree/copyspeed-score-wasm.js" \
        REPORT_WORKER_JS="$root/web/page/report-worker.js" REPORT_JS="$root/web/page/score-report.js" \
        AUDIO_JS="$root/web/page/copyspeed-audio.js" AUDIO_WORKER_JS="$root/web/page/audio-worker.js" \
        SEND_PROGRAM_JS="$tree/copyspeed-send-wasm.js" LISTEN_JS="$root/web/page/copyspeed-listen.js" \
        LISTEN_WORKER_JS="$root/web/page/listen-worker.js" LISTEN_PROGRAM_JS="$tree/copyspeed-listen-wasm.js"
}

node_packages
programs
page_copyspeed
page_copyspeed_score
echo "$script: $build/copyspeed.html ($(stat -c %s "$build/copyspeed.html") bytes)," \
    "$build/copyspeed-stream.js, $build/copyspeed-send.js," \
    "$build/copyspeed-score.html ($(stat -c %s "$build/copyspeed-score.html") bytes)"
