#include "board/fen_check.h"

#include <algorithm>
#include <string_view>

namespace {

// The text's fields, split at runs of spaces. One more than a FEN has is
// kept, so that a text with too many is told apart.
struct FenFields {
    std::string_view field[7];
    int count;
};

FenFields SplitFields(std::string_view text) {
    FenFields fields{};
    size_t i = 0;
    while (fields.count < 7) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i == text.size()) break;
        const size_t end = text.find(' ', i);
        fields.field[fields.count++] = text.substr(i, end == std::string_view::npos ? end : end - i);
        if (end == std::string_view::npos) break;
        i = end;
    }
    return fields;
}

bool IsPieceLetter(char c) { return std::string_view("PNBRQKpnbrqk").find(c) != std::string_view::npos; }

// Eight ranks of eight squares, piece letters and runs of empty squares,
// one king each, no pawn on the first or eighth rank.
const char* PlacementProblem(std::string_view placement) {
    // The ranks are counted first: with one too many or too few, every
    // rank would be read as another.
    if (std::count(placement.begin(), placement.end(), '/') != 7) return "the placement does not have exactly 8 ranks";
    int rank = 0, squares = 0, white_kings = 0, black_kings = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (squares != 8) return "a rank of the placement does not hold exactly 8 squares";
            ++rank;
            squares = 0;
            continue;
        }
        if (c >= '1' && c <= '8') {
            squares += c - '0';
        } else if (IsPieceLetter(c)) {
            if ((c == 'P' || c == 'p') && (rank == 0 || rank == 7)) return "a pawn stands on the first or eighth rank";
            white_kings += c == 'K';
            black_kings += c == 'k';
            ++squares;
        } else {
            return "the placement holds a character that is neither a piece letter, a digit 1-8 nor '/'";
        }
        if (squares > 8) return "a rank of the placement does not hold exactly 8 squares";
    }
    if (squares != 8) return "a rank of the placement does not hold exactly 8 squares";
    if (white_kings != 1 || black_kings != 1) return "each side must have exactly one king";
    return nullptr;
}

// "-" or some of K, Q, k and q, each at most once.
bool CastlingWellFormed(std::string_view castling) {
    if (castling == "-") return true;
    if (castling.empty() || castling.size() > 4) return false;
    for (size_t i = 0; i < castling.size(); ++i) {
        if (std::string_view("KQkq").find(castling[i]) == std::string_view::npos) return false;
        if (castling.find(castling[i], i + 1) != std::string_view::npos) return false;
    }
    return true;
}

// "-" or the square a double step just passed: on the sixth rank with White
// to move, on the third with Black to move.
bool EnPassantWellFormed(std::string_view square, char side) {
    if (square == "-") return true;
    const char rank = side == 'w' ? '6' : '3';
    return square.size() == 2 && square[0] >= 'a' && square[0] <= 'h' && square[1] == rank;
}

// A move counter: a plain decimal number of a sensible length.
bool CounterWellFormed(std::string_view counter) {
    if (counter.empty() || counter.size() > 9) return false;
    for (const char c : counter) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

const char* FenProblem(const char* fen) {
    const FenFields f = SplitFields(fen);
    if (f.count < 4 || f.count > 6) return "a FEN has six fields separated by spaces (at least the first four)";
    if (const char* problem = PlacementProblem(f.field[0])) return problem;
    if (f.field[1] != "w" && f.field[1] != "b") return "the side to move must be w or b";
    if (!CastlingWellFormed(f.field[2])) return "the castling field must be - or some of K, Q, k, q, each once";
    if (!EnPassantWellFormed(f.field[3], f.field[1][0])) {
        return "the en-passant field must be - or a square on the sixth rank (White to move) "
               "or the third (Black to move)";
    }
    for (int i = 4; i < f.count; ++i) {
        if (!CounterWellFormed(f.field[i])) return "the move counters must be decimal numbers";
    }
    return nullptr;
}
