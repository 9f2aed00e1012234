#include "protocol/position_command.h"

#include <cstring>

#include "board/fen.h"
#include "board/game_history.h"
#include "board/notation.h"
#include "board/zobrist.h"
#include "makemove/make_move.h"
#include "movegen/all_moves.h"
#include "platform/output.h"

namespace {

constexpr size_t MOVE_TEXT_LENGTH = 4;

void MovesError() { WriteText("WARNING ! moves error\n"); }

bool SameSquares(Move m, int from, int to) { return MoveFrom(m) == from && MoveTo(m) == to; }

// Plays the move of colour C from `from` to `to` selected by `offset`, if
// the generated list holds it; the move stays on the board unchecked.
template <Colour C>
bool PlayMatch(Position& position, int from, int to, int offset) {
    MoveList list;
    GenerateAll<C>(list, position);

    int match = 0;
    while (match < list.move_count && !SameSquares(list.moves[match], from, to)) ++match;
    if (match == list.move_count) return false;
    // The letter must land on one of the same pair's promotions, never on an
    // unrelated move or beyond the list.
    const int chosen = match + offset;
    if (chosen >= list.move_count || !SameSquares(list.moves[chosen], from, to)) return false;

    UndoRecord undo;
    MakeMove<C>(position, list, static_cast<uint8_t>(chosen), undo);
    return true;
}

}  // namespace

void ApplyMoveText(Position& position, const char* text) {
    if (strnlen(text, MOVE_TEXT_LENGTH) < MOVE_TEXT_LENGTH) return MovesError();
    const int from = SquareOfText(text), to = SquareOfText(text + 2);
    // A space ends the text as the terminator does.
    const int offset = PromotionOfLetter(text[4] == ' ' ? '\0' : text[4]);
    if (from < 0 || to < 0 || offset < 0) return MovesError();

    const bool played = ForSideToMove(position, [&]<Colour C>() { return PlayMatch<C>(position, from, to, offset); });
    if (!played) MovesError();
}

void ApplyMoveTexts(Position& position, const char* text) {
    const char* c = text;
    while (*c != '\0') {
        // A cut-off last text is not a move; reading it as four characters
        // would run past the end of the line.
        if (strnlen(c, MOVE_TEXT_LENGTH) < MOVE_TEXT_LENGTH) return MovesError();
        char move[MOVE_TEXT_LENGTH + 2] = {c[0], c[1], c[2], c[3], '\0', '\0'};
        c += MOVE_TEXT_LENGTH;
        if (*c != '\0' && *c != ' ') move[MOVE_TEXT_LENGTH] = *c++;

        ApplyMoveText(position, move);
        // From scratch after every text, played or not: a failed text still
        // takes a history entry with the unchanged position's key. Texts
        // beyond the history's end are still played.
        ComputeHashKey(position);
        RecordGamePosition(position.hash_key);
        while (*c == ' ') ++c;
    }
}

void PositionCommand(Position& position, const char* line) {
    // "startpos" is never looked for: a line without "fen " is the start.
    const char* fen = std::strstr(line, "fen ");
    const char* moves = std::strstr(line, "moves ");

    ParseFen(position, fen != nullptr ? fen : START_POSITION_TEXT);
    ComputeHashKey(position);
    StartGameHistory(position.hash_key);

    if (moves != nullptr) ApplyMoveTexts(position, moves + std::strlen("moves "));
}
