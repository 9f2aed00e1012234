/*
 * Builds the Zobrist piece keys from a small 15-bit generator, hashes a whole position from
 * scratch, and gives the key change for the move types that `PieceKeys` does not handle inline.
 * `InitZobrist` must run before any key is computed, since Z is zero until then. `ComputeHashKey`
 * and the incremental updates in the header share Z and the fixed keys, so a key built from
 * scratch matches one kept up move by move.
 */
#include "board/zobrist.h"

#include "board/side.h"

uint64_t Z[2][7][64];
uint32_t random_state = 1;

namespace {

// Each call steps the 32-bit state and returns bits 16 to 30, a value from 0 to 32767.
uint64_t Draw15() {
    random_state = random_state * 214013u + 2531011u;
    return (random_state >> 16) & 0x7FFF;
}

}  // namespace

namespace zobrist_detail {

template <Colour C>
uint64_t RarePieceKeys(Move m) {
    using S = Side<C>;
    constexpr int c = C, o = Opponent<C>;
    const uint8_t type = MoveType(m), from = MoveFrom(m), to = MoveTo(m);
    const uint8_t piece = MovePiece(m), captured = MoveCaptured(m);
    const auto& mine = Z[c];  // [piece][square]
    const auto& theirs = Z[o];

    // Castles move the rook as well as the king, so the rook's two squares are hashed too. The
    // squares come from the colour's side traits.
    switch (type) {
        case MOVE_CASTLE_QUEEN:
            return mine[piece][from] ^ mine[piece][to] ^ mine[ROOK][S::queen_rook_from] ^ mine[ROOK][S::queen_rook_to];
        case MOVE_CASTLE_KING:
            return mine[piece][from] ^ mine[piece][to] ^ mine[ROOK][S::king_rook_from] ^ mine[ROOK][S::king_rook_to];
        // The captured pawn stands beside `to`, not on it, at the offset given by the side traits.
        case MOVE_EN_PASSANT: return mine[piece][from] ^ mine[piece][to] ^ theirs[captured][to + S::en_passant_victim];
        case MOVE_PROMOTE_KNIGHT:
        case MOVE_PROMOTE_BISHOP:
        case MOVE_PROMOTE_ROOK:
        // The pawn leaves `from`, and the promoted piece, not the pawn, appears on `to`.
        case MOVE_PROMOTE_QUEEN: return mine[piece][from] ^ mine[PromotedPiece(type)][to];
        case MOVE_CAPTURE_PROMOTE_KNIGHT:
        case MOVE_CAPTURE_PROMOTE_BISHOP:
        case MOVE_CAPTURE_PROMOTE_ROOK:
        case MOVE_CAPTURE_PROMOTE_QUEEN:
            return theirs[captured][to] ^ mine[piece][from] ^ mine[PromotedPiece(type)][to];
        // Quiet moves and plain captures reach this point only if called directly, because
        // `PieceKeys` handles them inline.
        default: return 0;
    }
}

// The template is defined in this file, so both colours are instantiated here for callers in other
// files.
template uint64_t RarePieceKeys<White>(Move);
template uint64_t RarePieceKeys<Black>(Move);

}  // namespace zobrist_detail

void InitZobrist() {
    for (auto& colour : Z) {
        // Piece code 0 is skipped, so its keys stay 0. That is what lets empty squares and a quiet
        // move's captured code add nothing to a key.
        for (int piece = 1; piece < 7; ++piece) {
            for (uint64_t& key : colour[piece]) {
                uint64_t k = Draw15();
                k = (k << 12) ^ Draw15();
                k = (k << 16) ^ Draw15();
                k = (k << 16) ^ Draw15();
                k = (k << 15) ^ Draw15();
                key = k;
            }
        }
    }
}

void ComputeHashKey(Position& p) {
    uint64_t key = 0;
    for (int s = 0; s < 64; ++s) {
        // Empty squares have code 0, whose key is 0, so every square can be XORed without a test.
        key ^= Z[1][p.white_name_from_coord[s]][s];
        key ^= Z[0][p.black_name_from_coord[s]][s];
    }
    if (p.state.colour_move == 1) key ^= SIDE_KEY;
    // A right counts only when its byte is exactly 1.
    if (p.state.castling_K == 1) key ^= CASTLE_K_KEY;
    if (p.state.castling_Q == 1) key ^= CASTLE_Q_KEY;
    if (p.state.castling_k == 1) key ^= CASTLE_k_KEY;
    if (p.state.castling_q == 1) key ^= CASTLE_q_KEY;
    if (p.state.taking_passage_yes != 0) key ^= EnPassantKey(p.state.taking_passage_x, p.state.taking_passage_y);
    p.hash_key = key;
}
