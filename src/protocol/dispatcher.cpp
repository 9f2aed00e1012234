#include "protocol/dispatcher.h"

#include <cstdlib>
#include <cstring>

#include "board/zobrist.h"
#include "platform/output.h"
#include "platform/platform.h"
#include "protocol/go_command.h"
#include "protocol/position_command.h"
#include "search/hash_table.h"

char command_line[LINE_BUFFER_SIZE];

namespace {

bool Equals(const char* line, const char* word) { return std::strcmp(line, word) == 0; }
bool BeginsWith(const char* line, const char* prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

}  // namespace

void UciCommand() {
    WriteText("id name Morvane_j3_0_Beta_25_4_2010\n");
    WriteText("id author Velkarin\n");
    WriteText("option name Hash type spin default 1 min 1 max 1024\n");
    InitZobrist();
    HashAllocate();
    WriteText("uciok \n");
}

namespace {

// Only the Hash option exists; any other option, or a Hash line without
// "Hash value ", is dropped silently.
void SetOptionCommand(const char* line) {
    const char* value = std::strstr(line, "Hash value ");
    if (value == nullptr) return;
    const uint16_t megabytes = static_cast<uint16_t>(std::atoi(value + std::strlen("Hash value ")));
    if (megabytes == 0) return;
    HashResize(megabytes);
}

void NewGameCommand() { HashNewGame(); }

}  // namespace

bool Dispatch(Position& position) {
    const char* line = command_line;
    if (Equals(line, "uci")) {
        UciCommand();
    } else if (BeginsWith(line, "setoption ")) {
        SetOptionCommand(line);
    } else if (Equals(line, "isready")) {
        WriteText("readyok \n\n");
    } else if (BeginsWith(line, "position ")) {
        PositionCommand(position, line);
    } else if (BeginsWith(line, "go")) {
        return GoCommand(position, line);
    } else if (Equals(line, "quit")) {
        return false;
    } else if (Equals(line, "ucinewgame")) {
        NewGameCommand();
    } else if (BeginsWith(line, "debug ") || Equals(line, "ponderhit") || Equals(line, "stop")) {
        // Accepted and ignored: no search is running here.
    } else {
        WriteText("WARNING ! Unknown command\n");
    }
    return true;
}

int RunMainLoop() {
    static Position position;  // the engine's one position record, all zero at start
    InitStreams();
    while (ReadLine(command_line)) {
        if (!Dispatch(position)) {
            // Releasing a table that was never made is itself fatal, with
            // the same exit code.
            HashRelease();
            return 1;
        }
    }
    return 0;
}
