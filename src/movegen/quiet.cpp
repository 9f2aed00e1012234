#include "movegen/quiet.h"

#include "board/geometry.h"
#include "movegen/slider_attacks.h"

namespace {

// Quiet moves carry no key: nothing orders them by key, and the entries
// keep whatever the list held before.
inline void Emit(MoveList& list, uint8_t& n, Move move) { list.moves[n++] = move; }

inline void EmitQuietTo(MoveList& list, uint8_t& n, Bitboard targets, uint8_t from, uint8_t piece) {
    ForEachSquare(targets, [&](uint8_t to) { Emit(list, n, BuildMove(NO_PIECE, MOVE_QUIET, from, to, piece)); });
}

// Castling is the one move checked in full here: the right is trusted (no
// look at the king's or rook's square), the path must be empty, and the
// king's squares are tested one by one, stopping at the first attacked.
template <Colour C>
inline bool CastleAllowed(const Position& p, const CastleMove& castle) {
    if (!(p.state.*castle.right) || (p.all_piece & castle.must_be_empty)) return false;
    for (uint8_t s : castle.tested) {
        if (CastleSquareAttacked<C>(p, s)) return false;
    }
    return true;
}

template <Colour C>
inline void Castle(MoveList& list, uint8_t& n, const Position& p, uint8_t king, const CastleMove& castle,
                   uint8_t type) {
    if (CastleAllowed<C>(p, castle)) Emit(list, n, BuildMove(NO_PIECE, type, king, castle.king_to, KING));
}

// Ray by ray in the rays' order; along each ray the empty squares come
// lowest first, so on a falling ray the farthest square is written first.
// Always inlined: left to itself the compiler keeps the queen's instance
// out of line, a call per generation.
template <Direction... Ds>
[[gnu::always_inline]] inline void SliderQuiet(Directions<Ds...> rays, MoveList& list, uint8_t& n, const Position& p,
                                               Bitboard pieces, uint8_t piece, Bitboard landing) {
    ForEachSquare(pieces, [&](uint8_t from) {
        const Bitboard empty = SliderReach(rays, from, p.all_piece) & landing;
        (EmitQuietTo(list, n, RayTable<Ds>()[from] & empty, from, piece), ...);
    });
}

// Every pawn's steps, pawn by pawn from the lowest square (a pawn on its
// start rank writes its two steps in its colour's order, double_step_first;
// steps onto the last rank are promotions, written by the capture
// generator), with the pawns that cannot step sorted out by whole-board
// shifts: the start rank's pawns (single and double step) stand as one
// block among the others (single steps only). Only the steps landing on
// `landing` are written.
template <Colour C>
inline void AllPawnSteps(MoveList& list, uint8_t& n, const Position& p, Bitboard pawns, Bitboard landing) {
    using Rules = Side<C>;
    const auto from_squares = [](Bitboard to) {
        return Rules::forward > 0 ? to >> Rules::forward : to << -Rules::forward;
    };
    const Bitboard empty = ~p.all_piece;
    const Bitboard steppers = pawns & ~(Bitboard{0xFF} << (8 * Rules::promotion_rank)) & from_squares(empty);
    const Bitboard single_lands = from_squares(landing);
    const Bitboard start_rank = Bitboard{0xFF} << (8 * Rules::start_rank);
    const Bitboard below_start = (Bitboard{1} << (8 * Rules::start_rank)) - 1;
    auto single = [&](uint8_t from) {
        Emit(list, n, BuildMove(NO_PIECE, MOVE_QUIET, from, from + Rules::forward, PAWN));
    };
    ForEachSquare(steppers & below_start & single_lands, single);
    ForEachSquare(steppers & start_rank, [&](uint8_t from) {
        const uint8_t twice = static_cast<uint8_t>(from + Rules::double_push);
        const bool double_step = (empty & landing & bit_mask[twice]) != 0;
        // (Without a landing filter the test folds away.)
        const bool single_step = landing == ~Bitboard{0} || (single_lands & bit_mask[from]) != 0;
        if (!Rules::double_step_first && single_step) single(from);
        if (double_step) Emit(list, n, BuildMove(NO_PIECE, MOVE_QUIET, from, twice, PAWN));
        if (Rules::double_step_first && single_step) single(from);
    });
    ForEachSquare(steppers & ~below_start & ~start_rank & single_lands, single);
}

// The steps of C's king on `king` and its castlings.
template <Colour C>
inline void KingQuiet(MoveList& list, uint8_t& n, const Position& p, uint8_t king) {
    EmitQuietTo(list, n, king_attacks[king] & ~p.all_piece, king, KING);
    Castle<C>(list, n, p, king, Side<C>::queen_side, MOVE_CASTLE_QUEEN);
    Castle<C>(list, n, p, king, Side<C>::king_side, MOVE_CASTLE_KING);
}

inline void KnightQuiet(MoveList& list, uint8_t& n, const Position& p, Bitboard knights, Bitboard landing) {
    ForEachSquare(knights, [&](uint8_t from) {
        EmitQuietTo(list, n, knight_attacks[from] & ~p.all_piece & landing, from, KNIGHT);
    });
}

// One body for both forms; the whole board as `landing` folds away.
template <Colour C>
[[gnu::always_inline]] inline void WriteQuiet(MoveList& list, const Position& p, Bitboard landing) {
    const Bitboard* own = Pieces<C>(p);
    uint8_t n = list.move_count;
    if (own[KING]) KingQuiet<C>(list, n, p, LowestSquare(own[KING]));
    SliderQuiet(QueenDirections{}, list, n, p, own[QUEEN], QUEEN, landing);
    SliderQuiet(RookDirections{}, list, n, p, own[ROOK], ROOK, landing);
    SliderQuiet(BishopDirections{}, list, n, p, own[BISHOP], BISHOP, landing);
    KnightQuiet(list, n, p, own[KNIGHT], landing);
    AllPawnSteps<C>(list, n, p, own[PAWN], landing);
    list.move_count = n;
}

}  // namespace

template <Colour C>
void GenerateQuiet(MoveList& list, const Position& p, Bitboard landing) {
    WriteQuiet<C>(list, p, landing);
}

template <Colour C>
void GenerateQuiet(MoveList& list, const Position& p) {
    WriteQuiet<C>(list, p, ~Bitboard{0});
}

// Every quiet move leaves from the square of the piece that generated it
// and names that piece, so the word is checked against what the generator
// writes for that one piece: the same word built again, and its target
// among the piece's quiet targets (for castling, the castling allowed).
template <Colour C>
bool GeneratesQuiet(const Position& p, Move move) {
    using Rules = Side<C>;
    const uint8_t from = MoveFrom(move), to = MoveTo(move);
    const uint8_t piece = Names<C>(p)[from];
    const Bitboard occupied = p.all_piece;
    const Bitboard target = bit_mask[to];
    if (piece == KING) {
        if (from != LowestSquare(Pieces<C>(p)[KING])) return false;
        const CastleMove& queen_side = Rules::queen_side;
        const CastleMove& king_side = Rules::king_side;
        if (move == BuildMove(NO_PIECE, MOVE_CASTLE_QUEEN, from, queen_side.king_to, KING))
            return CastleAllowed<C>(p, queen_side);
        if (move == BuildMove(NO_PIECE, MOVE_CASTLE_KING, from, king_side.king_to, KING))
            return CastleAllowed<C>(p, king_side);
    }
    if (piece == NO_PIECE || move != BuildMove(NO_PIECE, MOVE_QUIET, from, to, piece)) return false;
    switch (piece) {
        case KING: return (king_attacks[from] & ~occupied & target) != 0;
        case QUEEN: return (SliderReach(QueenDirections{}, from, occupied) & target) != 0;
        case ROOK: return (SliderReach(RookDirections{}, from, occupied) & target) != 0;
        case BISHOP: return (SliderReach(BishopDirections{}, from, occupied) & target) != 0;
        case KNIGHT: return (knight_attacks[from] & ~occupied & target) != 0;
        default: break;
    }
    // A pawn: one step onto an empty square short of the last rank, or two
    // from its start rank over two empty squares.
    if (RankOf(from) == Rules::promotion_rank) return false;
    const unsigned single = from + Rules::forward;
    if (occupied & bit_mask[single]) return false;
    if (to == single) return true;
    return RankOf(from) == Rules::start_rank && to == single + Rules::forward && !(occupied & target);
}

// Only ever asked about the king's squares on C's home rank, which the
// opponent reaches only from the directions pointing away from that rank.
// No file guard on the pawn squares: from c1..g1 (c8..g8) both stay on the
// neighbouring rank.
template <Colour C>
uint8_t CastleSquareAttacked(const Position& p, uint8_t s) {
    constexpr Colour Them = Opponent<C>;
    using Rules = Side<C>;
    const uint8_t* theirs = Names<Them>(p);
    if (const uint8_t code = FirstSliderOn<Them>(typename Rules::castle_rook_rays{}, p, s, ROOK, QUEEN)) return code;
    if (const uint8_t code = FirstSliderOn<Them>(typename Rules::castle_bishop_rays{}, p, s, BISHOP, QUEEN))
        return code;
    if (knight_attacks[s] & Pieces<Them>(p)[KNIGHT]) return KNIGHT;
    if (king_attacks[s] & Pieces<Them>(p)[KING]) return KING;
    for (const DiagonalStep& step : Rules::enemy_pawn_steps) {
        if (theirs[s + step.offset] == PAWN) return PAWN;
    }
    return 0;
}

template void GenerateQuiet<White>(MoveList&, const Position&, Bitboard);
template void GenerateQuiet<Black>(MoveList&, const Position&, Bitboard);
template void GenerateQuiet<White>(MoveList&, const Position&);
template void GenerateQuiet<Black>(MoveList&, const Position&);
template bool GeneratesQuiet<White>(const Position&, Move);
template bool GeneratesQuiet<Black>(const Position&, Move);
template uint8_t CastleSquareAttacked<White>(const Position&, uint8_t);
template uint8_t CastleSquareAttacked<Black>(const Position&, uint8_t);
