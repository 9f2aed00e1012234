#!/usr/bin/env bash
# Checks every release artefact in dist/ by running it (run from the
# repository root by `make check-release`, after `make build release`):
#
# - SHA256SUMS matches the archives;
# - each archive holds its engine, README.txt and LICENSE, and each engine
#   archive morvane-review, which reviews games with the engine beside it
#   (the Linux x86-64 one, as the build's engine does);
# - each engine benches 2866242 and answers the scripted sessions of the
#   Windows end-to-end tests with the Linux engine's bytes (nps figures
#   aside): the Linux x86-64 one natively, the aarch64 one under
#   qemu-aarch64 as a Cortex-A53 and as the newest model qemu has, the
#   Windows ones under wine (the full Windows end-to-end tests), the
#   WebAssembly one of the web archive under node;
# - the web archive's page, served by python3 -m http.server, plays in
#   headless Chromium (tests/web/static_site_test.mjs);
# - the x86-64 engine that picks its level, under qemu models standing for
#   each level, picks the expected level and benches 2866242 on each;
# - the single-level build of this machine (build/morvane), under a model
#   below its level, prints its guard's line and exits with code 1.
set -euo pipefail

linux_engine=build/morvane
dist=dist
version=$(cat VERSION)
work=build-release/check
signature=2866242

failed=0
pass() { echo "PASS $*"; }
flunk() { echo "FAIL $*"; failed=1; }
fail() { echo "check-release: $*" >&2; exit 1; }

[ -x "$linux_engine" ] || fail "no $linux_engine (run make build)"
[ -f "$dist/SHA256SUMS" ] || fail "no $dist/SHA256SUMS (run make release)"
rm -rf "$work"
mkdir -p "$work"

# --- The sums and the archives' contents ---------------------------------------
if (cd "$dist" && sha256sum --quiet -c SHA256SUMS); then pass "SHA256SUMS"; else flunk "SHA256SUMS"; fi
for name in linux-x86-64 linux-aarch64; do
    tar -xzf "$dist/morvane-$version-$name.tar.gz" -C "$work"
done
for name in windows-x86-64 windows-i686 web; do
    unzip -q "$dist/morvane-$version-$name.zip" -d "$work"
done
tar -tzf "$dist/morvane-$version-source.tar.gz" "morvane-$version/VERSION" >/dev/null || flunk "source archive without VERSION"
for name in linux-x86-64 linux-aarch64 windows-x86-64 windows-i686; do
    folder=$work/morvane-$version-$name
    engine=$folder/morvane
    [[ $name == windows-* ]] && engine+=.exe
    review=$folder/morvane-review
    [[ $name == windows-* ]] && review+=.js
    for file in "$engine" "$review" "$folder/README.txt" "$folder/LICENSE"; do
        [ -f "$file" ] || flunk "$name: no $(basename "$file")"
    done
done
web_folder=$work/morvane-$version-web
for file in index.html app.js app.css sw.js manifest.webmanifest icons/icon-192.png engine/morvane-engine.wasm engine/morvane-engine.js engine/engine_worker.js \
    engine/command_queue.js engine/morvane.js openings.tsv.gz serve.py README.txt LICENSE THIRD-PARTY-LICENSES.txt; do
    [ -f "$web_folder/$file" ] || flunk "web: no $file"
done
linux_x86_64=$work/morvane-$version-linux-x86-64/morvane
linux_aarch64=$work/morvane-$version-linux-aarch64/morvane

# --- The scripted sessions -----------------------------------------------------
# The inputs come from the Windows test driver; the Linux engine's replies
# and exit codes are the expected ones.
export WINEPREFIX=$PWD/$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
x86_64-w64-mingw32-g++ -std=c++20 -O2 -static -Itests -o "$work/wintest.exe" tests/windows/wintest.cpp tests/windows/engine_pipe.cpp
wine64() { WINELOADER=/usr/lib/wine/wine64 /usr/lib/wine/wine64 "$@"; }
wine64 wineboot.exe --init </dev/null >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w
mkdir -p "$work/cases"
wine64 "$work/wintest.exe" write "Z:$PWD/$work/cases" </dev/null
/usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
mapfile -t cases < <(tr -d '\r' <"$work/cases/list.txt")

# replies FILE: the replies with the nps figures blanked.
replies() { sed -E 's/ nps [0-9]+/ nps */g; s/ [0-9]+ nps$/ * nps/' "$1"; }
# answer NAME COMMAND...: runs the case's input through the engine.
answer() {
    local name=$1
    shift
    local status=0
    timeout 600 "$@" <"$work/cases/$name.in" >"$work/out" 2>/dev/null || status=$?
    replies "$work/out" >"$work/$name.$label.out"
    echo "$status" >"$work/$name.$label.code"
}
label=expected
for name in "${cases[@]}"; do answer "$name" "$linux_engine"; done

# sessions LABEL COMMAND...: every case answered as the Linux engine does.
sessions() {
    label=$1
    shift
    local name bad=""
    for name in "${cases[@]}"; do
        answer "$name" "$@"
        cmp -s "$work/$name.expected.out" "$work/$name.$label.out" &&
            cmp -s "$work/$name.expected.code" "$work/$name.$label.code" || bad+=" $name"
    done
    if [ -z "$bad" ]; then pass "$label: ${#cases[@]} scripted sessions"; else flunk "$label: sessions differ:$bad"; fi
}
# bench LABEL COMMAND...: the bench's last line carries the signature.
bench() {
    local label=$1 last
    shift
    last=$("$@" bench </dev/null 2>/dev/null | tail -1 | tr -d '\r')
    if [[ $last =~ ^$signature\ nodes\ [0-9]+\ nps$ ]]; then pass "$label: bench $signature"; else flunk "$label: bench ended with '$last'"; fi
}

bench linux-x86-64 "$linux_x86_64"
sessions linux-x86-64 "$linux_x86_64"
# The review tool of the Linux archive, with the engine beside it, writes
# the bytes it writes with the engine of this machine's build.
review_tool=$work/morvane-$version-linux-x86-64/morvane-review
if node "$review_tool" --depth 4 --jobs 1 tests/review/kinds.pgn >"$work/review-archive.pgn" 2>/dev/null &&
    node "$review_tool" --depth 4 --jobs 1 --engine "$linux_engine" tests/review/kinds.pgn >"$work/review-build.pgn" 2>/dev/null &&
    grep -q '^\[WhiteAccuracy ' "$work/review-archive.pgn" && cmp -s "$work/review-archive.pgn" "$work/review-build.pgn"; then
    pass "linux-x86-64: morvane-review reviews with the engine beside it"
else
    flunk "linux-x86-64: morvane-review"
fi
bench "web under node" node "$web_folder/engine/morvane.js"
sessions "web under node" node "$web_folder/engine/morvane.js"
# The page of the web archive served as any static host serves it
# (python3 -m http.server, no headers): isolated by its service worker, it
# plays, works offline, takes a new build and installs.
if node tests/web/static_site_test.mjs "$web_folder" >"$work/web-page.log" 2>&1; then
    pass "web: the page on a plain static server"
else
    tail -40 "$work/web-page.log" >&2
    flunk "web: the page on a plain static server"
fi
for cpu in cortex-a53 max; do
    bench "linux-aarch64 on $cpu" qemu-aarch64 -cpu "$cpu" "$linux_aarch64"
    sessions "linux-aarch64 on $cpu" qemu-aarch64 -cpu "$cpu" "$linux_aarch64"
done

# --- The level each qemu model gets --------------------------------------------
# qemu64: plain x86-64; Nehalem: v2; EPYC-Rome (Zen 2, microcoded PEXT): v3
# with the ray walk; Haswell and max: v3 with the PEXT tables.
while read -r cpu want; do
    got=$(qemu-x86_64 -cpu "$cpu" "$linux_x86_64" version 2>/dev/null | sed -n 's/^level: \([^ ]*\) .*/\1/p')
    if [ "$got" = "$want" ]; then pass "linux-x86-64 on $cpu picks $got"; else flunk "linux-x86-64 on $cpu picks '$got', want $want"; fi
    bench "linux-x86-64 on $cpu ($got)" qemu-x86_64 -cpu "$cpu" "$linux_x86_64"
done <<'MODELS'
qemu64 x86-64
Nehalem x86-64-v2
EPYC-Rome x86-64-v3
Haswell x86-64-v3-pext
max x86-64-v3-pext
MODELS

# --- The guard of a single-level build -----------------------------------------
built_for=$("$linux_engine" version | sed -n 's/^level: \([^ ]*\) .*/\1/p')
case $built_for in
    x86-64-v3*) below=Nehalem ;;
    x86-64-v2*) below=qemu64 ;;
    *) below="" ;;
esac
if [ -n "$below" ]; then
    status=0
    message=$(qemu-x86_64 -cpu "$below" "$linux_engine" bench 2>&1 >/dev/null </dev/null) || status=$?
    if [ $status = 1 ] && [[ $message == "morvane: this build for $built_for needs "*", which this processor lacks;"* ]] &&
        [ "$(wc -l <<<"$message")" = 1 ]; then
        pass "$linux_engine ($built_for) on $below: exit 1 with the guard's line"
    else
        flunk "$linux_engine ($built_for) on $below: exit code $status, standard error '$message'"
    fi
else
    echo "SKIP the guard: $linux_engine is built for $built_for, no model lies below it"
fi

# --- Windows -------------------------------------------------------------------
for name in windows-x86-64 windows-i686; do
    if tests/windows/run_tests.sh "$linux_engine" "$work/morvane-$version-$name/morvane.exe"; then
        pass "$name: Windows end-to-end tests"
    else
        flunk "$name: Windows end-to-end tests"
    fi
done
bench "windows-x86-64 under wine64" wine64 "$work/morvane-$version-windows-x86-64/morvane.exe"

[ $failed = 0 ] || fail "some checks failed"
echo "check-release: every artefact checked"
