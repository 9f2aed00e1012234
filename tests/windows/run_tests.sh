#!/usr/bin/env bash
# End-to-end tests of the Windows engine under wine: the Linux engine answers
# every scripted scenario first, and the Windows driver then checks that the
# Windows engine answers the same bytes (apart from CR LF and nps) over
# Windows pipes, plus the searches that "stop", "quit" and the clock end.
# Then the exe runs as a Linux GUI or match runner starts it, "wine
# morvane.exe" on Linux pipes: the same scripts with the same replies, live
# searches on an input that stays open, and "morvane.exe bench", which must
# count the same nodes as the Linux engine.
#
# Run from the repository root after `make build windows`:
#   tests/windows/run_tests.sh [LINUX_ENGINE [EXE]]
#
# Without EXE, the exe under test is build-windows/morvane.exe, the 32-bit
# program. Where this machine cannot execute 32-bit code at all (so 32-bit
# wine cannot start), the same sources are built as a 64-bit Windows program
# in build-windows64 and that one is tested under 64-bit wine instead. With
# EXE (a release's exe, 32- or 64-bit), that file is tested, in a folder of
# its own beside it; a 32-bit one where 32-bit wine cannot start is checked
# for its format and imports only.
set -euo pipefail

linux_engine=${1:-build/morvane}
exe_under_test=${2:-}
jobs=${JOBS:-$(nproc)}

fail() { echo "test-windows: $*" >&2; exit 1; }

[ -x "$linux_engine" ] || fail "no Linux engine at $linux_engine (run make build)"
exe=${exe_under_test:-build-windows/morvane.exe}
[ -f "$exe" ] || fail "no $exe (run make windows)"

# The exe a Windows user gets: a console program that needs no DLL beyond
# the system's own (the 32-bit one also large-address aware).
exe_info=$(x86_64-w64-mingw32-objdump -p "$exe" 2>/dev/null || i686-w64-mingw32-objdump -p "$exe")
if grep -q "^Magic.*010b" <<<"$exe_info"; then
    bits=32
    grep -q "large address aware" <<<"$exe_info" || fail "$exe is not large-address aware"
elif grep -q "^Magic.*020b" <<<"$exe_info"; then
    bits=64
else
    fail "$exe is not a PE program"
fi
[ -n "$exe_under_test" ] || [ $bits = 32 ] || fail "build-windows/morvane.exe is not a 32-bit program"
grep -q "^Subsystem.*(Windows CUI)" <<<"$exe_info" || fail "$exe is not a console program"
dlls=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$exe_info" | sort -u | tr '\n' ' ')
for dll in $dlls; do
    case $dll in
        kernel32.dll | msvcrt.dll) ;;
        *) fail "$exe needs $dll; the runtimes must be linked statically" ;;
    esac
done
echo "$exe: $bits-bit console program, imports only: $dlls"

# Pick the build under test and the wine loader that runs it.
wine32_runs() { [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; }
if [ -n "$exe_under_test" ]; then
    build=$(dirname "$exe")/wintest-$bits
    mkdir -p "$build"
    cp "$exe" "$build/morvane.exe"
    if [ $bits = 32 ]; then
        wine32_runs || { echo "test-windows: this machine cannot execute 32-bit code; $exe checked for its format only"; exit 0; }
        prefix=i686-w64-mingw32
        wine=/usr/lib/wine/wine
    else
        prefix=x86_64-w64-mingw32
        wine=/usr/lib/wine/wine64
        export WINELOADER=$wine
    fi
elif wine32_runs; then
    build=build-windows
    prefix=i686-w64-mingw32
    wine=/usr/lib/wine/wine
elif [ -x /usr/lib/wine/wine64 ]; then
    echo "test-windows: this machine cannot execute 32-bit code; testing the same sources built as a 64-bit exe"
    build=build-windows64
    prefix=x86_64-w64-mingw32
    wine=/usr/lib/wine/wine64
    export WINELOADER=$wine  # as Debian's wine wrapper does where only wine64 runs
    cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$jobs" --target morvane
else
    fail "wine is not installed"
fi

"$prefix-g++" -std=c++20 -O2 -Wall -Wextra -static -Itests -o "$build/wintest.exe" \
    tests/windows/wintest.cpp tests/windows/engine_pipe.cpp

# A private wine prefix, set up without questions: no display, no Mono or
# Gecko installers, no debug chatter.
export WINEPREFIX=${WINEPREFIX:-$PWD/$build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver
stop_wineserver() { "$wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wineserver EXIT
# Create or update the prefix and wait until wine has finished setting it up.
"$wine" wineboot.exe --init </dev/null >/dev/null 2>&1 || true
"$wineserver" -w
# One server for the whole run: otherwise each exe that starts just as the
# previous one's server is shutting down races it, and a lost race ends the
# exe with wine's own exit code 1.
"$wineserver" -p

work=$build/wintest-cases
rm -rf "$work"
mkdir -p "$work"
"$wine" "$build/wintest.exe" write "Z:$PWD/$work" </dev/null

# The Linux engine's replies are the expected ones.
while read -r name; do
    status=0
    timeout 120 "$linux_engine" <"$work/$name.in" >"$work/$name.out" || status=$?
    echo "$status" >"$work/$name.code"
done <"$work/list.txt"

failed=0
"$wine" "$build/wintest.exe" run "Z:$PWD/$build/morvane.exe" "Z:$PWD/$work" </dev/null || failed=1

# --- Over Linux pipes ----------------------------------------------------------
# A Linux GUI runs "wine morvane.exe" with Linux pipes as its standard
# streams, which the engine relays through a Windows pipe. The scripted
# scenarios first: the same replies as over Windows pipes.
# The engine writes nothing to standard error here, so whatever arrives there
# came from wine and is shown, to explain a failure.
while read -r name; do
    status=0
    timeout 120 "$wine" "$build/morvane.exe" < <(cat "$work/$name.in") >"$work/$name.linux-pipe.out" \
        2>"$work/$name.linux-pipe.err" || status=$?
    echo "$status" >"$work/$name.linux-pipe.code"
    if [ -s "$work/$name.linux-pipe.err" ]; then
        echo "$name: standard error under wine (exit code $status):"
        head -5 "$work/$name.linux-pipe.err"
    fi
done <"$work/list.txt"
"$wine" "$build/wintest.exe" compare "Z:$PWD/$work" linux-pipe </dev/null || failed=1

# Then the live cases: the GUI keeps the input open between commands. Each
# case starts the exe on a coprocess and reads its output with a time-out.
live_pass() { echo "PASS $1"; }
live_fail() { echo "FAIL $1: $2"; failed=1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

engine_running=0
# Starts the exe with the given arguments; to_engine and from_engine are the
# Linux side of its pipes, engine_output collects what was read.
start_engine() {
    coproc ENGINE { exec "$wine" "$build/morvane.exe" "$@" 2>/dev/null; }
    engine_pid=$ENGINE_PID
    # Own copies of the pipe ends: bash drops the coprocess's as soon as it exits.
    exec {to_engine}>&"${ENGINE[1]}" {from_engine}<&"${ENGINE[0]}"
    local fd=${ENGINE[1]}
    exec {fd}>&-
    fd=${ENGINE[0]}
    exec {fd}<&-
    engine_output=""
    engine_running=1
}
send() { printf '%b' "$1" >&"$to_engine" 2>/dev/null || true; }
# Reads lines until one contains $1 (true) or $2 seconds pass or the output
# ends (false).
wait_for() {
    local needle=$1 deadline=$(($(now_ms) + $2 * 1000)) line status
    while (($(now_ms) < deadline)); do
        status=0
        IFS= read -r -t 1 line <&"$from_engine" || status=$?
        if ((status == 0)); then
            engine_output+="${line%$'\r'}"$'\n'
            [[ $line == *"$needle"* ]] && return 0
        elif ((status <= 128)); then
            return 1  # end of output
        fi
    done
    return 1
}
close_input() {
    if [ -n "${to_engine:-}" ]; then exec {to_engine}>&-; fi
    to_engine=""
}
# Waits up to $1 seconds for the exe to exit and sets engine_code (-1 after
# killing it on the time-out); reads what it wrote and was not read yet, so
# that engine_output holds all of it; closes both pipes. Does nothing the
# second time.
finish_engine() {
    ((engine_running)) || return 0
    engine_running=0
    local deadline=$(($(now_ms) + $1 * 1000)) line=""
    while kill -0 "$engine_pid" 2>/dev/null && (($(now_ms) < deadline)); do sleep 0.1; done
    kill -0 "$engine_pid" 2>/dev/null && kill "$engine_pid" 2>/dev/null
    engine_code=0
    wait "$engine_pid" 2>/dev/null || engine_code=$?
    if ((engine_code > 128)); then engine_code=-1; fi
    close_input
    # The exe has ended, so the output ends too; the time-out only guards
    # against a stray process that still holds the pipe.
    while IFS= read -r -t 2 line <&"$from_engine" || [ -n "$line" ]; do
        engine_output+="${line%$'\r'}"$'\n'
        line=""
    done
    exec {from_engine}<&-
}

# The steps a live case is made of. Each returns false, with the reason in
# why, when the case fails; note is shown after a case that passes.
step_start() { start_engine "$@"; }
step_send() { send "$1"; }
# await NEEDLE SECONDS WHY: waits for a line that contains NEEDLE.
step_await() { wait_for "$1" "$2" || { why=$3; return 1; }; }
step_close_input() { close_input; }
# exits CODE SECONDS WHEN: the exe ends within SECONDS with CODE.
step_exits() {
    finish_engine "$2"
    ((engine_code == $1)) || { why="exit code $engine_code${3:-}, want $1"; return 1; }
}
# absent TEXT WHY: nothing the exe wrote holds TEXT.
step_absent() { [[ $engine_output != *"$1"* ]] || { why=$2; return 1; }; }
step_clock() { clock_from=$(now_ms); }
# took FORMAT: the milliseconds since the clock step, in the note.
step_took() { note=$(printf "$1" $(($(now_ms) - clock_from))); }
# bench_as_linux: the Linux engine's bench output, apart from times and nps.
step_bench_as_linux() {
    local want got
    want=$("$linux_engine" bench </dev/null | sed -E 's/time +[0-9]+ ms//; s/ [0-9]+ nps$/ * nps/')
    got=$(sed -E 's/time +[0-9]+ ms//; s/ [0-9]+ nps$/ * nps/' <<<"${engine_output%$'\n'}")
    [ "$got" = "$want" ] || { why=$(diff <(echo "$want") <(echo "$got") | head -5); return 1; }
    note=$(tail -1 <<<"$got")
}

# live NAME STEP / STEP / ...: runs the steps, each a step name and its
# arguments, up to the first that fails, then reports the case and ends the
# exe if it still runs.
live() {
    local name=$1 step ok=1
    shift
    why="" note=""
    while (($#)) && ((ok)); do
        step=()
        while (($#)) && [ "$1" != / ]; do
            step+=("$1")
            shift
        done
        if (($#)); then shift; fi
        "step_${step[0]}" "${step[@]:1}" || ok=0
    done
    finish_engine 0
    if ((ok)); then live_pass "$name${note:+ ($note)}"; else live_fail "$name" "$why"; fi
}

# The case of the stall: "go movetime 1000" must end by the clock while the
# input stays open and empty, not wait for the next line. The main loop then
# answers again, and the end of input ends the engine with code 0.
live movetime_over_an_open_linux_pipe start \
    / send 'uci\nposition startpos\n' / await uciok 60 "no uciok" \
    / clock / send 'go movetime 1000\n' \
    / await "bestmove " 15 "no bestmove within 15 s of go movetime 1000, with the input open" \
    / took "bestmove after %d ms" \
    / send 'isready\n' / await readyok 10 "no readyok after the search" \
    / close_input / exits 0 10 " at the end of input"

# "stop" ends an infinite search; "quit" ends the process (code 1, no bestmove).
infinite_search=(start / send 'uci\nposition startpos moves e2e4\ngo infinite\n' / await "info  nps" 60 "no search report")
live stop_over_an_open_linux_pipe "${infinite_search[@]}" \
    / send 'stop\n' / await "bestmove " 10 "no bestmove within 10 s of stop"
live quit_over_an_open_linux_pipe "${infinite_search[@]}" \
    / send 'quit\n' / exits 1 10 " after quit" / absent bestmove "a bestmove after quit"

# "morvane.exe bench" with its input open: the Linux engine's node counts and
# best moves, position by position, and the "<nodes> nodes <nps> nps" line.
live bench_over_an_open_linux_pipe start bench \
    / await " nps" 120 "no final line" / exits 0 10 / bench_as_linux

[ $failed = 0 ] || fail "some cases failed"
