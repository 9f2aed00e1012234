#include "protocol/go_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "board/notation.h"
#include "platform/line_input.h"
#include "search/deepening.h"
#include "search/hash_table.h"

namespace {

char go_line[LINE_BUFFER_SIZE];  // the words are cut in a copy; the line stays intact

// Cuts the copy into words separated by runs of spaces, as strtok does.
char* NextWord(char*& cursor) {
    while (*cursor == ' ') ++cursor;
    if (*cursor == '\0') return nullptr;
    char* word = cursor;
    while (*cursor != ' ' && *cursor != '\0') ++cursor;
    if (*cursor == ' ') *cursor++ = '\0';
    return word;
}

bool Is(const char* word, const char* keyword) { return std::strcmp(word, keyword) == 0; }

// The words that open a part of a "go" line, which ends a "searchmoves" list.
bool IsGoKeyword(const char* word) {
    static constexpr const char* keywords[] = {"searchmoves", "ponder", "wtime", "btime", "winc",     "binc",
                                               "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};
    for (const char* keyword : keywords) {
        if (Is(word, keyword)) return true;
    }
    return false;
}

// A move text of "searchmoves": four characters naming two squares, and a
// promotion letter after them if any. Anything else names no move and is
// dropped.
void AddSearchMove(RootMoveSet& set, const char* word) {
    const size_t length = std::strlen(word);
    if (length != 4 && length != 5) return;
    const int from = SquareOfText(word), to = SquareOfText(word + 2);
    const int promotion = PromotionOfLetter(word[4]);
    if (from < 0 || to < 0 || promotion < 0) return;
    AddRootMove(set, from, to, promotion);
}

// The move texts after "searchmoves" run to the next keyword or the end of
// the line; returns that keyword, read already, or nullptr.
char* ReadSearchMoves(char*& cursor, RootMoveSet& set) {
    char* word = NextWord(cursor);
    for (; word != nullptr && !IsGoKeyword(word); word = NextWord(cursor)) AddSearchMove(set, word);
    return word;
}

}  // namespace

// A keyword whose value is missing at the end of the line leaves its limit
// absent.
SearchLimits ParseGoLimits(char* cursor) {
    SearchLimits limits;
    NextWord(cursor);              // the command word itself
    char* keyword_read = nullptr;  // the keyword that ended a "searchmoves" list
    while (char* word = keyword_read != nullptr ? std::exchange(keyword_read, nullptr) : NextWord(cursor)) {
        if (Is(word, "searchmoves")) {
            keyword_read = ReadSearchMoves(cursor, limits.search_moves);
            continue;
        }
        if (Is(word, "infinite")) {
            limits.infinite = true;
            continue;
        }
        const bool takes_value = Is(word, "depth") || Is(word, "wtime") || Is(word, "btime") || Is(word, "winc") ||
                                 Is(word, "binc") || Is(word, "movestogo") || Is(word, "movetime");
        if (!takes_value) continue;  // unknown words are skipped one at a time
        const char* value = NextWord(cursor);
        if (value == nullptr) break;
        const int number = std::atoi(value);
        if (Is(word, "depth")) limits.depth = static_cast<uint8_t>(number);
        if (Is(word, "wtime")) limits.white_clock = number / 1000.0;
        if (Is(word, "btime")) limits.black_clock = number / 1000.0;
        if (Is(word, "movetime")) limits.move_time = number / 1000.0;
        // winc, binc and movestogo: the value is consumed and not used.
    }
    return limits;
}

bool GoCommand(Searcher& searcher, Position& position, const char* line) {
    std::snprintf(go_line, sizeof go_line, "%s", line);
    const SearchLimits limits = ParseGoLimits(go_line);
    HashNewSearch();
    Deepening(searcher, position, limits);
    return searcher.quit_requested == 0;
}
