// Pawn structure: placement by square, free files ahead, the passed-pawn
// bonus in the endgame, and doubled pawns. Only enemy pawns block a pawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/types.h"
#include "eval/phase.h"
#include "eval/term_sink.h"

namespace pawns_detail {

// The pawn term depends on nothing but the two pawn sets and the two
// sides' phases, and the same structures come back again and again in a
// search, so recent results are kept in a small table. An entry is used
// only when all four match, so the term is exactly what it would be
// recomputed. No pawn ever stands on the first rank (a board read in
// leaves such pawns out, and none can move there), so the two phase flags
// ride in White's set, on a1 and b1, and an entry compares two words. (An
// entry never written holds no pawns and both sides in their middlegame
// form and scores 0, which is right for a board without pawns.) An entry
// takes 32 bytes, so its place in the table is a shift of the index.
struct alignas(32) PawnCacheEntry {
    Bitboard white_pawns_and_phases;  // bit 0: White in its endgame form, bit 1: Black
    Bitboard black_pawns;
    int32_t score;
};

// 4096 entries (128 KB): a bigger table misses less often, but its hits
// wait longer, since less of it stays in the nearest caches beside the
// transposition table; on the bench the smaller one is the faster.
inline constexpr int PAWN_CACHE_BITS = 12;
inline constexpr size_t PAWN_CACHE_SIZE = size_t{1} << PAWN_CACHE_BITS;
extern PawnCacheEntry pawn_cache[PAWN_CACHE_SIZE];

// The term recomputed, on a cache miss (about one evaluation in thirteen). It
// stays out of line so that the hit path, which every evaluation takes,
// needs few registers and saves none of its own.
[[gnu::noinline]] int32_t PawnTerm(const Position& p, bool white_endgame, bool black_endgame);

// The same term's parts, booked into a trace: the very code PawnTerm runs.
void TracePawnTerm(const Position& p, bool white_endgame, bool black_endgame, TermRecorder sink);

// One multiplication: the product's top bits depend on every bit of the
// sum, and the sum tells nearly all structures apart. Two that share a
// place only cost a recount.
inline size_t PawnCacheIndex(Bitboard white_pawns_and_phases, Bitboard black_pawns) {
    const uint64_t h = (white_pawns_and_phases + black_pawns * 3) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> (64 - PAWN_CACHE_BITS));
}

}  // namespace pawns_detail

// Adds White's pawn score to `score` and subtracts Black's. Inline, as the
// whole evaluation is: it runs inside the quiescence search's frame. A
// cached entry keeps only the sum, so a trace books the parts beside it;
// the score itself is taken from the cache as the search takes it.
template <typename Sink = NoTrace>
[[gnu::always_inline]] inline void EvaluatePawns(const Position& p, int32_t& score, uint16_t non_pawn_white,
                                                 uint16_t non_pawn_black, Sink sink = {}) {
    using namespace pawns_detail;
    const bool white_endgame = InEndgame<White>(non_pawn_white, non_pawn_black);
    const bool black_endgame = InEndgame<Black>(non_pawn_white, non_pawn_black);
    if constexpr (Sink::active) TracePawnTerm(p, white_endgame, black_endgame, sink);
    const Bitboard black_pawns = p.black_piece[PAWN];
    const Bitboard phases = static_cast<Bitboard>(white_endgame) | static_cast<Bitboard>(black_endgame) << 1;
    const Bitboard white_key = p.white_piece[PAWN] | phases;
    PawnCacheEntry& entry = pawn_cache[PawnCacheIndex(white_key, black_pawns)];
    if (entry.white_pawns_and_phases != white_key || entry.black_pawns != black_pawns) [[unlikely]] {
        entry = {white_key, black_pawns, PawnTerm(p, white_endgame, black_endgame)};
    }
    score += entry.score;
}
