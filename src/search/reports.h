// The text of the search's reports: "info" after each iteration,
// "info currmove" for each root move and "bestmove" at the end.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/search_state.h"

enum class ScoreKind : uint8_t { MateFor, MateAgainst, Centipawns };

// `multipv` numbers the line among the iteration's best when several are
// asked for ("multipv 2" before the score); 0 writes no such word.
void InfoLine(double nodes_per_second, uint8_t depth, uint8_t pv_length, ScoreKind kind, int32_t centipawns,
              uint64_t nodes, const PvLine& line, uint8_t multipv);
void CurrMoveLine(const MoveList& list, uint8_t move_number, uint8_t index, uint8_t depth);
// "bestmove" with the search's move to play.
void BestMoveLine(const Searcher& searcher);
