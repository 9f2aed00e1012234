// libFuzzer target: arbitrary bytes, cut into lines, go through the real
// command dispatcher. Searches are bounded to one or two plies, and the
// lines that would end the command loop (an over-long line) or take the
// machine's memory (a huge Hash value) are kept out, so the fuzzer can go
// on. "quit" ends an input as it ends the command loop: the lines after it
// are not run.
//
// Every input starts from the same engine state, the one "uci" leaves with
// the default table, so that each crash, timeout or slow input the fuzzer
// writes does exactly the same when run again from its file alone. Only
// what an input can change is put back, between inputs.
//
// A search in a position full of pieces en prise can take a minute even at
// one ply. The harness bounds every search by its node count, not by time,
// so that the bound too is the same on every run: standard input is a file
// holding one "stop" line, read again from its start by every search. The
// engine polls its input only after 50,001 horizon calls of one iteration
// or, here, 100,000 quiescence nodes, so an ordinary search ends as it
// would anyway, and one that gets that far reads the "stop" at its first
// poll (a few tenths of a second under the sanitizers). An input runs at
// most 16 searches, and none after one that was cut, so that no input can
// pile up searches up to the fuzzer's timeout.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/game_history.h"
#include "board/types.h"
#include "board/zobrist.h"
#include "movegen/slider_attacks.h"
#include "protocol/dispatcher.h"
#include "protocol/position_command.h"
#include "search/hash_table.h"
#include "search/search_state.h"

namespace {

Position position;
constinit Searcher searcher{};

constexpr uint32_t FUZZ_QUIESCENCE_NODES_PER_POLL = 100000;
// The settings every input starts with: the engine's defaults but for the
// earlier polls.
constexpr SearchSettings FUZZ_SETTINGS{.multipv = DEFAULT_SEARCH_SETTINGS.multipv,
                                       .quiescence_poll_interval = FUZZ_QUIESCENCE_NODES_PER_POLL};
constexpr int SEARCHES_PER_INPUT = 16;

// What "uci" left behind at start-up, to be put back before every input.
struct FreshState {
    uint64_t keys[2][7][64];
    uint32_t random_state;
    uint32_t hash_entries;
};
FreshState fresh;

// What the running input has done so far; the reset looks at what the
// previous one did.
int searches;            // "go" lines run: they write the table and the searcher
bool search_cut;         // the last search read the "stop"
bool quit;               // "quit" came: the rest of the input is not run
size_t line_bytes_used;  // the longest line written into command_line, with its NUL

// Rewrites one input line into what the harness lets the engine see; an
// empty result means the line is skipped.
std::string Admit(const std::string& raw, uint8_t salt) {
    if (raw.size() >= LINE_BUFFER_SIZE - 1) return "";
    // The dispatcher reads the line as a C string: it ends at the first NUL.
    const std::string line = raw.substr(0, raw.find('\0'));
    if (line.compare(0, 2, "go") == 0) return salt & 1 ? "go depth 2" : "go depth 1";
    if (line.compare(0, 10, "setoption ") == 0) {
        const size_t at = line.find("Hash value ");
        if (at != std::string::npos) {
            const unsigned megabytes = static_cast<uint16_t>(std::atoi(line.c_str() + at + 11));
            if (megabytes > 8) return "setoption name Hash value " + std::to_string(megabytes % 8 + 1);
        }
    }
    return raw;
}

void Run(const std::string& line) {
    if (quit) return;
    const bool go = line.compare(0, 2, "go") == 0;
    if (go) {
        if (search_cut || searches == SEARCHES_PER_INPUT) return;
        ++searches;
        std::rewind(stdin);  // the search's own "stop" line
    }
    std::memcpy(command_line, line.data(), line.size());
    command_line[line.size()] = '\0';
    if (line.size() + 1 > line_bytes_used) line_bytes_used = line.size() + 1;
    quit = !Dispatch(searcher, position);
    if (go) search_cut = searcher.stop_search != 0;
}

// Puts back everything an input can change. A repeated "uci" draws new
// keys and allocates a new table; "setoption" resizes the table or sets
// the searcher's options (MultiPV); a search writes the table and the
// searcher (killers, lines, counters, polling); "position" writes the
// record and the game. The pawn cache is left alone: an entry
// is used only when it matches exactly, so it changes no result.
void ResetEngine() {
    position = Position{};
    quit = false;
    game_length = 0;
    std::memset(game_history, 0, sizeof game_history);
    std::memset(command_line, 0, line_bytes_used);
    line_bytes_used = 0;

    if (random_state != fresh.random_state) {
        random_state = fresh.random_state;
        std::memcpy(Z, fresh.keys, sizeof Z);
    }
    // Only a search moves the table's generation on, so without one since
    // the last reset it is still a new game's.
    if (HashEntryCount() != fresh.hash_entries) {
        HashAllocate();  // a new table of the default size, all zero, for a new game
    } else if (searches > 0) {
        HashNewGame();
    }

    if (searches > 0) {
        searcher = Searcher{};
        searches = 0;
        search_cut = false;
    }
    // An option set by one input, even without a search, must not carry
    // into the next.
    searcher.settings = FUZZ_SETTINGS;
}

// Standard input becomes an unlinked file holding "stop\n".
bool StopLineInput() {
    char path[] = "/tmp/morvane_fuzz_stop_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    const bool written = write(fd, "stop\n", 5) == 5;
    close(fd);
    const bool opened = written && std::freopen(path, "r", stdin) != nullptr && fileno(stdin) == 0;
    unlink(path);
    return opened;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Reports go nowhere.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    if (!StopLineInput()) std::abort();
    FillSliderTables();
    searcher.settings = FUZZ_SETTINGS;
    Run("uci");
    std::memcpy(fresh.keys, Z, sizeof Z);
    fresh.random_state = random_state;
    fresh.hash_entries = HashEntryCount();
    std::memset(command_line, 0, sizeof command_line);
    line_bytes_used = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetEngine();
    std::string line;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string admitted = Admit(line, static_cast<uint8_t>(i));
            if (!admitted.empty() || line.empty()) Run(admitted);
            line.clear();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    return 0;
}
