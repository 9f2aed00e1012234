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

// MultiPV: a value read as the Hash option's is (spaces, a sign, digits,
// whatever follows them dropped), but never wrapped: above 64 it is 64,
// and a value below 1, or without digits, leaves the option as it was.
void SetMultiPv(SearchSettings& settings, const char* text) {
    char* end = nullptr;
    const long long lines = std::strtoll(text, &end, 10);
    if (end == text || lines < 1) return;
    settings.multipv = lines > MAX_LINES ? MAX_LINES : static_cast<uint8_t>(lines);
}

// Hash and MultiPV are the options; any other option, or a line without
// "Hash value " or "setoption name MultiPV value ", is dropped silently.
// MultiPV is not listed in the reply to "uci", which stays as GUIs have
// always read it: the GUIs and the page that know of it send it.
void SetOptionCommand(SearchSettings& settings, const char* line) {
    constexpr const char* multipv_prefix = "setoption name MultiPV value ";
    if (std::strncmp(line, multipv_prefix, std::strlen(multipv_prefix)) == 0) {
        return SetMultiPv(settings, line + std::strlen(multipv_prefix));
    }
    const char* value = std::strstr(line, "Hash value ");
    if (value == nullptr) return;
    const uint16_t megabytes = static_cast<uint16_t>(std::atoi(value + std::strlen("Hash value ")));
    if (megabytes == 0) return;
    HashResize(megabytes);
}

void NewGameCommand() { HashNewGame(); }

}  // namespace

bool Dispatch(Searcher& searcher, Position& position) {
    const char* line = command_line;
    if (Equals(line, "uci")) {
        UciCommand();
    } else if (BeginsWith(line, "setoption ")) {
        SetOptionCommand(searcher.settings, line);
    } else if (Equals(line, "isready")) {
        WriteText("readyok \n\n");
    } else if (BeginsWith(line, "position ")) {
        PositionCommand(position, line);
    } else if (BeginsWith(line, "go")) {
        return GoCommand(searcher, position, line);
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
    // The engine's one searcher: static, as the search allocates nothing;
    // the options it holds stay from one search to the next.
    static constinit Searcher searcher{};
    searcher.settings = DEFAULT_SEARCH_SETTINGS;
    InitStreams();
    while (ReadLine(command_line)) {
        if (!Dispatch(searcher, position)) {
            // Releasing a table that was never made is itself fatal, with
            // the same exit code.
            HashRelease();
            return 1;
        }
    }
    return 0;
}
