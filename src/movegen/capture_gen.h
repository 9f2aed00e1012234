// The capture generator, inline so that the quiescence search runs it in
// its own frame. The opponent's pieces that may be taken are passed apart
// from the position: the quiescence search leaves hopeless victims out of
// them, while they still block lines in all_piece.
#pragma once

#include "board/geometry.h"
#include "board/side.h"
#include "movegen/slider_attacks.h"

namespace capture_detail {

// Writes one entry and its key. The counter is 8 bits wide like the
// list's counts, so an index never leaves the arrays.
inline void Emit(MoveList& list, uint8_t& n, Move move, int32_t key) {
    list.moves[n] = move;
    list.keys[n] = key;
    ++n;
}

// A promotion run for one from/to pair: queen, rook, bishop, knight. The
// move-text reader relies on the queen standing first. The key equals the
// type, so capturing promotions (types 22-25) sort above plain ones.
inline void EmitPromotions(MoveList& list, uint8_t& n, uint8_t from, uint8_t to, uint8_t captured, uint8_t queen_type) {
    for (uint8_t type = queen_type; type > queen_type - 4; --type)
        Emit(list, n, BuildMove(captured, type, from, to, PAWN), type);
}

// Most valuable victim first, then least valuable attacker. The part of
// the word that depends on the mover alone is built apart, so that a loop
// over one piece's targets builds it once.
inline void EmitCapture(MoveList& list, uint8_t& n, uint8_t from, uint8_t to, uint8_t captured, uint8_t piece) {
    const Move mover = BuildMove(NO_PIECE, MOVE_CAPTURE, from, 0, piece);
    Emit(list, n, mover | BuildMove(captured, 0, 0, to, 0), 10 * captured - piece);
}

template <Colour C>
inline void PawnCaptures(MoveList& list, uint8_t& n, const Position& p, Bitboard theirs, uint8_t from) {
    using Rules = Side<C>;
    const uint8_t* victims = Names<Opponent<C>>(p);
    const Bitboard targets = Rules::pawn_attacks[from] & theirs;
    if (RankOf(from) != Rules::promotion_rank) [[likely]] {
        ForEachSquare(targets, [&](uint8_t to) { EmitCapture(list, n, from, to, victims[to], PAWN); });
    } else {
        const uint8_t ahead = static_cast<uint8_t>(from + Rules::forward);
        if (!(bit_mask[ahead] & p.all_piece)) EmitPromotions(list, n, from, ahead, NO_PIECE, MOVE_PROMOTE_QUEEN);
        ForEachSquare(targets,
                      [&](uint8_t to) { EmitPromotions(list, n, from, to, victims[to], MOVE_CAPTURE_PROMOTE_QUEEN); });
    }
    if (p.state.taking_passage_yes && RankOf(from) == Rules::en_passant_rank) {
        const uint8_t to = static_cast<uint8_t>(p.state.taking_passage_y * 8 + p.state.taking_passage_x);
        for (const DiagonalStep& test : Rules::en_passant_tests) {
            if (to == from + test.offset && FileOf(from) != test.excluded_file) {
                // The victim stands behind the target square, beside the pawn.
                Emit(list, n, BuildMove(victims[to - Rules::forward], MOVE_EN_PASSANT, from, to, PAWN),
                     MOVE_EN_PASSANT);
            }
        }
    }
}

// The pawns that have something to generate: a capture, a promotion, or
// an en-passant capture. The others are skipped without a look at their
// squares; the order of the rest is unchanged.
template <Colour C>
inline Bitboard PawnsWithCaptures(const Position& p, Bitboard theirs, Bitboard pawns) {
    using Rules = Side<C>;
    // Pawns standing one diagonal step behind an enemy piece (a superset:
    // steps round the board's edge are sorted out by the attack table).
    Bitboard attackers;
    if constexpr (Rules::forward > 0) attackers = (theirs >> 7) | (theirs >> 9);
    else attackers = (theirs << 7) | (theirs << 9);
    Bitboard wanted = attackers | (pawns & (Bitboard{0xFF} << (8 * Rules::promotion_rank)));
    if (p.state.taking_passage_yes) wanted |= Bitboard{0xFF} << (8 * Rules::en_passant_rank);
    return pawns & wanted;
}

// A slider's captures of enemy pieces, ray by ray in the rays' order.
template <Colour C, Direction... Ds>
inline void SliderCaptures(Directions<Ds...> rays, MoveList& list, uint8_t& n, const Position& p, Bitboard theirs,
                           uint8_t piece) {
    const uint8_t* victims = Names<Opponent<C>>(p);
    ForEachSquare(Pieces<C>(p)[piece], [&](uint8_t from) {
        ForEachSliderTarget(rays, from, p.all_piece, theirs, [&list, &n, from, victims, piece](uint8_t to) {
            EmitCapture(list, n, from, to, victims[to], piece);
        });
    });
}

template <Colour C>
inline void LeaperCaptures(const SquareTable& attacks, Bitboard pieces, MoveList& list, uint8_t& n, const Position& p,
                           Bitboard theirs, uint8_t piece) {
    const uint8_t* victims = Names<Opponent<C>>(p);
    ForEachSquare(pieces, [&](uint8_t from) {
        ForEachSquare(attacks[from] & theirs, [&](uint8_t to) { EmitCapture(list, n, from, to, victims[to], piece); });
    });
}

}  // namespace capture_detail

// Captures, en-passant captures and promotions of side C, each with its
// ordering key, written from entry 0; only pieces in `theirs` are taken.
template <Colour C>
[[gnu::always_inline]] inline void GenerateCapturesOf(MoveList& list, const Position& p, Bitboard theirs) {
    using namespace capture_detail;
    const Bitboard* own = Pieces<C>(p);
    uint8_t n = 0;
    ForEachSquare(PawnsWithCaptures<C>(p, theirs, own[PAWN]),
                  [&](uint8_t from) { PawnCaptures<C>(list, n, p, theirs, from); });
    LeaperCaptures<C>(knight_attacks, own[KNIGHT], list, n, p, theirs, KNIGHT);
    SliderCaptures<C>(BishopDirections{}, list, n, p, theirs, BISHOP);
    SliderCaptures<C>(RookDirections{}, list, n, p, theirs, ROOK);
    SliderCaptures<C>(QueenDirections{}, list, n, p, theirs, QUEEN);
    // Only the lowest king counts; a side without one simply has no king moves.
    if (own[KING]) {
        const uint8_t king = LowestSquare(own[KING]);
        const uint8_t* victims = Names<Opponent<C>>(p);
        ForEachSquare(king_attacks[king] & theirs,
                      [&](uint8_t to) { EmitCapture(list, n, king, to, victims[to], KING); });
    }
    list.capture_count = list.move_count = n;
}
