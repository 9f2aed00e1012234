#!/usr/bin/env bash
# Checks morvane-review end to end against the native engine, at low depths
# so that it stays quick:
#
# - its annotated PGN is read back without complaint by Debian's
#   pgn-extract (whose round trip keeps the moves) and by chess.js;
# - the same file reviewed twice, with --jobs 1, --jobs 2 and cut into
#   parts by GNU parallel, gives the same bytes, and each game starts from
#   an engine state as fresh as a new process's;
# - bad input: an empty file, garbage, an illegal move, a broken tag, an
#   unknown result, a NUL byte and a 300-move game each get a clear message,
#   every other game is still reviewed, an unreviewed game comes back with
#   its bytes, and the exit code says so; bad options and a missing engine
#   end with exit code 2.
#
#   tests/review/tool_test.sh build/morvane-review build/morvane
set -uo pipefail
cd "$(dirname "$0")/../.."
review=$(realpath "$1")
engine=$(realpath "$2")
here=tests/review
pgn_extract=$(command -v pgn-extract || echo /usr/games/pgn-extract)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
pass() { echo "PASS $*"; }
flunk() { echo "FAIL $*"; failed=1; }
# run NAME ARGS...: the review's output in $work/NAME.pgn, its standard
# error in $work/NAME.err, its exit code in $status.
run() {
    local name=$1
    shift
    "$review" --engine "$engine" "$@" >"$work/$name.pgn" 2>"$work/$name.err"
    status=$?
}

# --- Read back by other readers --------------------------------------------
cat "$here/kinds.pgn" "$here/twenty.pgn" >"$work/good.in"
run good --depth 3 "$work/good.in"
games=$(grep -c '^\[Event ' "$work/good.in")
if [ "$status" -eq 0 ] && [ "$(grep -c '^\[WhiteAccuracy ' "$work/good.pgn")" -eq "$games" ]; then
    pass "$games games reviewed, exit code 0"
else
    flunk "reviewing $games games: exit code $status, $(grep -c '^\[WhiteAccuracy ' "$work/good.pgn") with an accuracy"
fi
"$pgn_extract" -r -l "$work/check.log" "$work/good.pgn" >/dev/null 2>&1
problems=$(grep -v -e '^Processing ' -e ' games matched out of ' -e ' - ' "$work/check.log")
if [ -z "$problems" ] && grep -q "^$games games matched out of $games\.$" "$work/check.log"; then
    pass "pgn-extract -r reads the annotated games without complaint"
else
    flunk "pgn-extract -r: $problems $(tail -1 "$work/check.log")"
fi
# The main line of every game, move for move, before and after.
mainline() { "$pgn_extract" -s --notags -C -N -V -w 1000 -o "$2" "$1" 2>/dev/null; }
mainline "$work/good.in" "$work/moves-in.pgn"
mainline "$work/good.pgn" "$work/moves-out.pgn"
if [ -s "$work/moves-in.pgn" ] && cmp -s "$work/moves-in.pgn" "$work/moves-out.pgn"; then
    pass "pgn-extract's round trip keeps every move"
else
    flunk "pgn-extract's round trip changed the moves"
fi
if grep -q '{ A quick one } 1. e4' "$work/good.pgn" && grep -q '(2. Nf3 Nc6 3. Bb5 { the Spanish } (3. Bc4))' "$work/good.pgn" &&
    grep -q '\[%clk 0:00:50\]' "$work/good.pgn" && grep -q '^\[Black "Dé"\]$' "$work/good.pgn"; then
    pass "the games' own comments, variations and names are kept"
else
    flunk "a game's own comment, variation or name is lost"
fi
if grep -q 'Qxf7# { \[%eval #0\] } 1-0' "$work/good.pgn" && grep -q '^50\.\.\. Ka7 { \[%eval ' "$work/good.pgn" &&
    grep -q 'Qb6 \$4 { \[%eval 0\.00\] Blunder\. ' "$work/good.pgn"; then
    pass "a mate on the board, a FEN start with Black to move and a stalemate"
else
    flunk "a mate on the board, a FEN start or a stalemate is written wrong"
fi
node --input-type=module -e "
import { readFileSync } from 'node:fs';
import { Chess } from '$PWD/web/node_modules/chess.js/dist/esm/chess.js';
import { splitGames } from '$PWD/web/review/pgn_read.js';
const games = splitGames(readFileSync('$work/good.pgn', 'latin1'));
for (const text of games) new Chess().loadPgn(text);
if (games.length !== $games) throw new Error(games.length + ' games');
" && pass "chess.js reads every annotated game" || flunk "chess.js cannot read the annotated games"

# --- An export with the big sites' analysis -----------------------------------
# Two comments after most moves (evaluation and clock, then a verdict), with
# suffixes, lines and arrows: reviewed, every move with the review's
# evaluation alone, no move with two judgement glyphs or two verdicts, the
# clocks and the arrows kept, and read back by pgn-extract.
run lichess --depth 4 "$here/lichess.pgn"
movetext=$(grep -v '^\[' "$work/lichess.pgn" | tr '\n' ' ')
count() { grep -oE -- "$1" <<<"$movetext" | wc -l; }
"$pgn_extract" -r -l "$work/lichess.log" "$work/lichess.pgn" >/dev/null 2>&1
if [ "$status" -eq 0 ] && grep -q '^\[WhiteAccuracy ' "$work/lichess.pgn" && [ "$(count '\[%eval ')" -eq 13 ] &&
    [ "$(count '\[%clk ')" -eq 13 ] && [ "$(count '\[%cal Gd1g4,Rc4f7\]')" -eq 1 ] &&
    [ "$(count '\$[1-6] \$[1-6] ')" -eq 0 ] && [ "$(count '[a-h1-8O+#][!?]+ ')" -eq 0 ] &&
    [ "$(count '\{[^}]*was best[^}]*was best')" -eq 0 ] &&
    grep -q '^1 game matched out of 1\.$' "$work/lichess.log" && [ -z "$(grep -v -e '^Processing ' -e ' games\? matched out of ' -e ' - ' "$work/lichess.log")" ]; then
    pass "an analysed export: one evaluation and at most one judgement a move, clocks and arrows kept, read by pgn-extract"
else
    flunk "an analysed export: exit code $status, $(cat "$work/lichess.err" "$work/lichess.log")"
fi

# --- The opening's tags ----------------------------------------------------------
# Added where a game has none, by the position reached (the first game gets
# to the Sicilian by another move order); a tag already there is kept; a
# game from a position no list names gets none; a name outside ASCII is
# written in UTF-8.
{
    printf '[Event "Transposed"]\n[Result "*"]\n\n1. Nf3 d6 2. e4 c5 3. d4 *\n\n'
    printf '[Event "Own name"]\n[Opening "My own name"]\n[Result "*"]\n\n1. d4 Nf6 2. c4 e6 *\n\n'
    printf '[Event "From a FEN"]\n[SetUp "1"]\n[FEN "k7/8/2Q5/8/8/8/8/6K1 b - - 0 50"]\n[Result "*"]\n\n50... Ka7 *\n\n'
    printf '[Event "Accented"]\n[Result "*"]\n\n1. d4 Nf6 2. c4 g6 3. Nc3 d5 *\n\n'
} >"$work/openings.in"
run openings --depth 1 "$work/openings.in"
# tags EVENT: the game's ECO and Opening tag lines, on one line.
tags() { awk -v e="[Event \"$1\"]" '$0 == e { on = 1; next } /^\[Event / { on = 0 } on && /^\[(ECO|Opening) /' "$work/openings.pgn" | tr '\n' ' '; }
expected_tags=(
    'Transposed|[ECO "B50"] [Opening "Sicilian Defense"] '
    'Own name|[Opening "My own name"] [ECO "A50"] '
    'From a FEN|'
    'Accented|[ECO "D80"] [Opening "Grünfeld Defense"] '
)
wrong=''
for pair in "${expected_tags[@]}"; do
    event=${pair%%|*}
    [ "$(tags "$event")" = "${pair#*|}" ] || wrong+="[$event: $(tags "$event")] "
done
if [ "$status" -eq 0 ] && [ -z "$wrong" ]; then
    pass "the opening's tags: added when missing, by position, an existing one kept, UTF-8 names"
else
    flunk "the opening's tags: exit code $status, $wrong"
fi

# --- The same bytes however the games are shared ---------------------------
# Eight games, cut by GNU parallel into parts of about 2 kB.
awk '/^\[Event / { ++n } n <= 8' "$here/twenty.pgn" >"$work/eight.in"
run once --depth 3 --jobs 1 "$work/eight.in"
run again --depth 3 --jobs 1 "$work/eight.in"
run two --depth 3 --jobs 2 <"$work/eight.in"
parallel --pipe --recstart '[Event ' -k -j2 --block 2k "$review" --engine "$engine" --depth 3 --jobs 1 \
    <"$work/eight.in" >"$work/parallel.pgn" 2>"$work/parallel.err"
parts=$(grep -c ' of .* games reviewed' "$work/parallel.err")
for name in again two parallel; do
    if [ -s "$work/once.pgn" ] && cmp -s "$work/once.pgn" "$work/$name.pgn"; then
        pass "$name: the same bytes as one process with --jobs 1"
    else
        flunk "$name: not the same bytes as one process with --jobs 1"
    fi
done
[ "$parts" -ge 2 ] && pass "GNU parallel cut the file into $parts parts" || flunk "GNU parallel ran $parts parts"
# What makes a game's review its own: each game starts where a new engine
# process starts, with an empty table whose generations begin again
# ("ucinewgame"; a resize alone keeps the generation, which decides what a
# store may replace), so that it does not depend on the games an engine
# reviewed before it. The engine's input, logged, reads: uci, then for
# every game setoption, ucinewgame and isready before its searches.
printf '#!/bin/sh\ntee -a "%s" | exec "%s"\n' "$work/commands.log" "$engine" >"$work/logged-engine"
chmod +x "$work/logged-engine"
"$review" --engine "$work/logged-engine" --depth 2 --jobs 1 "$work/eight.in" >/dev/null 2>&1
shape=$(awk '{ print $1 }' "$work/commands.log" | uniq | tr '\n' ' ')
if [[ $shape =~ ^uci\ (setoption\ ucinewgame\ isready\ )?(setoption\ ucinewgame\ isready\ (position\ go\ )+){8}$ ]]; then
    pass "each of 8 games starts from an emptied table whose generations begin again"
else
    flunk "the engine's commands, in shape: $shape"
fi

# --- Bad input ----------------------------------------------------------------
# unnoted FILE: the output with the tool's note taken out.
unnoted() { grep -a -v '^{ morvane-review did not review this game: ' "$1"; }
: >"$work/empty.in"
run empty "$work/empty.in"
if [ "$status" -eq 0 ] && [ ! -s "$work/empty.pgn" ] && grep -q 'the input holds no games' "$work/empty.err"; then
    pass "an empty file: no games, said so, exit code 0"
else
    flunk "an empty file: exit code $status, '$(cat "$work/empty.err")'"
fi

printf 'This is no chess game }{ ((\nat all.\n' >"$work/garbage.in"
run garbage "$work/garbage.in"
if [ "$status" -eq 1 ] && cmp -s <(unnoted "$work/garbage.pgn") "$work/garbage.in" &&
    grep -q 'game 1 written back unreviewed: it cannot be read as PGN' "$work/garbage.err"; then
    pass "garbage: written back as it came, named, exit code 1"
else
    flunk "garbage: exit code $status, '$(cat "$work/garbage.err")'"
fi

{
    printf '[Event "Illegal"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 3. Ke3 Nf6 *\n\n'
    cat "$here/kinds.pgn"
    printf '[Event "Broken tag]\n[Result "*"]\n\n1. d4 *\n\n'
    printf '[Event "Unknown result"]\n[Result "2-0"]\n\n1. c4 2-0\n\n'
    printf '[Event "NUL"]\n[Result "*"]\n\n1. e4 {a\0b} e5 *\n\n'
} >"$work/bad.in"
run bad --depth 2 "$work/bad.in"
expected_reasons=(
    'game 1 written back unreviewed: its move 3. Ke3 is not a legal move there'
    'game 4 written back unreviewed: it cannot be read as PGN: a tag is broken'
    'game 5 written back unreviewed: its Result tag "2-0" is not a result'
    'game 6 written back unreviewed: it holds a NUL byte'
)
missing=''
for reason in "${expected_reasons[@]}"; do grep -qF "$reason" "$work/bad.err" || missing+="[$reason] "; done
reviewed=$(grep -c '^\[WhiteAccuracy ' "$work/bad.pgn")
if [ "$status" -eq 1 ] && [ -z "$missing" ] && [ "$reviewed" -eq 2 ] && grep -q '2 of 6 games reviewed' "$work/bad.err"; then
    pass "an illegal move, a broken tag, an unknown result, a NUL byte: each named, the others reviewed, exit code 1"
else
    flunk "bad games: exit code $status, $reviewed reviewed, missing $missing"
fi
# Every unreviewed game comes back byte for byte, the NUL included.
for event in Illegal 'Broken tag' 'Unknown result' NUL; do
    out=$(unnoted "$work/bad.pgn" | awk -v e="[Event \"$event" 'index($0, e) == 1 { on = 1 } on && /^\[Event / && index($0, e) != 1 { on = 0 } on' | od -c)
    in=$(awk -v e="[Event \"$event" 'index($0, e) == 1 { on = 1 } on && /^\[Event / && index($0, e) != 1 { on = 0 } on' "$work/bad.in" | od -c)
    [ -n "$in" ] && [ "$out" = "$in" ] && pass "unreviewed '$event' kept byte for byte" || flunk "unreviewed '$event' changed"
done

# A 300-move game: knights out and back, pawns between.
node --input-type=module -e "
import { Chess } from '$PWD/web/node_modules/chess.js/dist/esm/chess.js';
const chess = new Chess();
const shuffle = ['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nc3', 'Nc6', 'Nb1', 'Nb8'];
for (let ply = 0; ply < 600; ++ply) chess.move(shuffle[ply % shuffle.length]);
chess.setHeader('Event', 'Long'); chess.setHeader('Result', '1/2-1/2');
process.stdout.write(chess.pgn() + '\n');
" >"$work/long.in"
run long --depth 1 "$work/long.in"
if [ "$status" -eq 0 ] && [ "$(grep -o '\[%eval ' "$work/long.pgn" | wc -l)" -eq 600 ]; then
    pass "a 300-move game: an evaluation after each of its 600 moves"
else
    flunk "a 300-move game: exit code $status, $(grep -o '\[%eval ' "$work/long.pgn" | wc -l) evaluations"
fi

# --- Bad options and a missing engine -----------------------------------------
bad_options=(
    '--depth 0|--depth takes a whole number'
    '--setting slow|--setting takes quick or thorough'
    '--depth 6 --look-depth 5|--look-depth takes a depth no smaller than --depth'
)
for pair in "${bad_options[@]}"; do
    # shellcheck disable=SC2086
    "$review" ${pair%%|*} "$here/kinds.pgn" >/dev/null 2>"$work/option.err"
    status=$?
    [ "$status" -eq 2 ] && grep -q -- "${pair#*|}" "$work/option.err" &&
        pass "a bad option (${pair%%|*}): exit code 2 with a message" || flunk "a bad option (${pair%%|*}): exit code $status"
done
"$review" --engine "$work/no-such-engine" "$here/kinds.pgn" >"$work/noengine.pgn" 2>"$work/noengine.err"
status=$?
[ "$status" -eq 2 ] && grep -q 'cannot start the engine' "$work/noengine.err" &&
    pass "a missing engine: exit code 2 with a message" || flunk "a missing engine: exit code $status, '$(cat "$work/noengine.err")'"
"$review" --engine "$engine" "$work/no-such-file.pgn" >/dev/null 2>"$work/nofile.err"
status=$?
[ "$status" -eq 2 ] && grep -q 'cannot read' "$work/nofile.err" &&
    pass "a missing file: exit code 2 with a message" || flunk "a missing file: exit code $status"

exit $failed
