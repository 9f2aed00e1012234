// Zobrist keys: the random piece-square keys, the fixed keys for side,
// castling and en passant, the key from scratch and its update after a move.
#pragma once

#include <cstddef>
#include <cstring>

#include "board/side.h"

// Z[colour][piece][square]; colour 0 = Black, 1 = White. Zero until the
// first InitZobrist.
extern uint64_t Z[2][7][64];

// The engine's only random source, the state of the generator behind Z. It
// starts at 1 once per process and is never reset, so a second InitZobrist
// continues the sequence.
extern uint32_t random_state;

// Fixed keys, XORed in while their condition holds.
inline constexpr uint64_t SIDE_KEY = 0x7C0228DD624EC390;  // White to move
inline constexpr uint64_t CASTLE_K_KEY = 0xB3598055CE64A656;
inline constexpr uint64_t CASTLE_Q_KEY = 0x12A8F886AF9418C2;
inline constexpr uint64_t CASTLE_k_KEY = 0x1877B67E57A764D5;
inline constexpr uint64_t CASTLE_q_KEY = 0xD4490AD346F14431;

// The en-passant key is one constant whose low byte is changed by the two
// coordinates, not a key per square.
constexpr uint64_t EnPassantKey(uint8_t x, uint8_t y) { return 0x6BE8C34538F83F11ull ^ static_cast<uint8_t>(x ^ y); }

// Fills Z from the engine's own 15-bit generator; every call continues the
// generator where the previous one stopped.
void InitZobrist();

// hash_key from the other fields of the record.
void ComputeHashKey(Position& position);

namespace zobrist_detail {

// The pieces' part of the key change for a move of colour C of any other
// type than quiet or plain capture.
template <Colour C>
uint64_t RarePieceKeys(Move m);

// The pieces' part of the key change, for the move of colour C. Quiet moves
// and plain captures, nearly every move, share one sum: a quiet move's
// captured code is 0, whose keys are all 0.
template <Colour C>
inline uint64_t PieceKeys(Move m) {
    if (MoveType(m) > MOVE_CAPTURE) return RarePieceKeys<C>(m);
    const uint8_t from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
    return Z[Opponent<C>][MoveCaptured(m)][to] ^ Z[C][piece][from] ^ Z[C][piece][to];
}

}  // namespace zobrist_detail

// The castling bytes are read four at a time.
static_assert(offsetof(StateBytes, castling_k) == offsetof(StateBytes, castling_Q) + 3);

// The key of the en-passant square a record holds, or 0 when it holds none.
template <typename Record>
inline uint64_t PassageKey(const Record& r) {
    return r.state.taking_passage_yes != 0 ? EnPassantKey(r.state.taking_passage_x, r.state.taking_passage_y) : 0;
}

// The part of a child's key that does not depend on the move: the key
// before it with the move handed to the other side and the en-passant
// square `before` holds, if any, gone.
template <typename Record>
inline uint64_t ChildKeyBase(uint64_t key, const Record& before) {
    return key ^ SIDE_KEY ^ PassageKey(before);
}
inline uint64_t ChildKeyBase(const Position& p) { return ChildKeyBase(p.hash_key, p); }

// The key after colour C's move m, from the ChildKeyBase of the position
// before it: exact for a move that changes no castling right and opens no
// en-passant capture, which is nearly every move. Good enough to fetch the
// child's table entry ahead of time; SetChildKey gives the exact key.
template <Colour C>
inline uint64_t LikelyChildKey(uint64_t base, Move m) {
    return base ^ zobrist_detail::PieceKeys<C>(m);
}

// hash_key after the move m, just made by colour C with `undo` filled by
// that make, from the ChildKeyBase of the position before it: the likely
// key with the castling rights the move took away and the en-passant square
// it opened. Inline: the search runs it after most moves inside the horizon.
template <Colour C>
inline void SetChildKey(Position& p, uint64_t base, Move m, const UndoRecord& undo) {
    uint64_t key = LikelyChildKey<C>(base, m);
    // The four castling bytes lie side by side in both records: one compare
    // of the four together passes the many moves that change none of them.
    uint32_t rights_now, rights_before;
    std::memcpy(&rights_now, &p.state.castling_Q, sizeof rights_now);
    std::memcpy(&rights_before, &undo.state.castling_Q, sizeof rights_before);
    if (rights_now != rights_before) {
        if (p.state.castling_K != undo.state.castling_K) key ^= CASTLE_K_KEY;
        if (p.state.castling_Q != undo.state.castling_Q) key ^= CASTLE_Q_KEY;
        if (p.state.castling_k != undo.state.castling_k) key ^= CASTLE_k_KEY;
        if (p.state.castling_q != undo.state.castling_q) key ^= CASTLE_q_KEY;
    }
    p.hash_key = key ^ PassageKey(p);
}

// The same without the base at hand: the key is still the one before the
// move, and the make saved that position's en-passant square in `undo`.
template <Colour C>
inline void UpdateHashKey(Position& p, Move m, const UndoRecord& undo) {
    SetChildKey<C>(p, ChildKeyBase(p.hash_key, undo), m, undo);
}

// The same for the move at list.moves[index].
template <Colour C>
inline void UpdateHashKey(Position& p, const MoveList& list, uint8_t index, const UndoRecord& undo) {
    UpdateHashKey<C>(p, list.moves[index], undo);
}
