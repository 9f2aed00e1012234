/*
 * Turns a tool's position argument, either the word startpos or a FEN, into a fresh Position with
 * its hash key computed.
 */
#include "tools/tool_position.h"

#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/zobrist.h"
#include "protocol/position_command.h"

void SetUpPosition(Position& position, const char* argument) {
    position = Position{};
    const std::string text =
        std::strcmp(argument, "startpos") == 0 ? START_POSITION_TEXT : std::string("fen ") + argument;
    ParseFen(position, text.c_str());
    ComputeHashKey(position);
}
