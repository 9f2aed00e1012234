#!/usr/bin/env bash
# The WebAssembly engine under node answers as the native engine does: the
# bench signature, and the whole replies and exit codes of every scripted
# session and of a depth-8 search of each bench position (the nps figures
# blanked, as they depend on the clock). Then "stop" and "quit" reach a
# running search (tests/web/stop_latency.js).
#
#   tests/web/engine_sessions.sh [NATIVE_BUILD [WEB_BUILD]]
#
# Run from the repository root after `make build web`.
set -euo pipefail

native=${1:-build}
web=${2:-build-web}
signature=2866242

fail() { echo "engine-sessions: $*" >&2; exit 1; }
[ -x "$native/morvane" ] && [ -x "$native/scripted-inputs" ] || fail "no native build in $native (make build)"
[ -f "$web/morvane.js" ] || fail "no WebAssembly build in $web (make web)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench_end=$(node "$web/morvane.js" bench </dev/null | tail -1)
[[ $bench_end =~ ^$signature\ nodes\ [0-9]+\ nps$ ]] || fail "bench under node ended with '$bench_end'"
echo "bench under node: $bench_end"

# replies FILE: the replies with the nps figures blanked.
replies() { sed -E 's/ nps [0-9]+/ nps */g; s/ [0-9]+ nps$/ * nps/' "$1"; }

"$native/scripted-inputs" "$work"
mapfile -t sessions <"$work/list.txt"
differ=()
for name in "${sessions[@]}"; do
    for kind in native web; do
        status=0
        if [ $kind = native ]; then
            timeout 600 "$native/morvane" <"$work/$name.in" >"$work/out" 2>/dev/null || status=$?
        else
            timeout 600 node "$web/morvane.js" <"$work/$name.in" >"$work/out" 2>/dev/null || status=$?
        fi
        { replies "$work/out"; echo "exit code $status"; } >"$work/$name.$kind"
    done
    if ! cmp -s "$work/$name.native" "$work/$name.web"; then
        differ+=("$name")
        diff "$work/$name.native" "$work/$name.web" | head -5 >&2 || true
    fi
done
[ ${#differ[@]} -eq 0 ] || fail "${#differ[@]} of ${#sessions[@]} sessions differ: ${differ[*]}"
echo "${#sessions[@]} sessions: the WebAssembly engine's replies and exit codes equal the native engine's"

node tests/web/stop_latency.js node "$web/morvane.js"
