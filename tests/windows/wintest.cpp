// End-to-end tests of the Windows engine, run under wine or on Windows.
//
//   wintest write DIR        writes each scripted scenario's input to DIR\NAME.in
//                            and the names to DIR\list.txt
//   wintest run ENGINE DIR   feeds each NAME.in to ENGINE over pipes and compares
//                            the replies and the exit code with NAME.out and
//                            NAME.code (what the Linux engine answered to the
//                            same bytes), then runs the live scenarios
//   wintest compare DIR KIND compares NAME.KIND.out and NAME.KIND.code, the
//                            replies the engine gave when started some other
//                            way (over Linux pipes under wine), the same way
//
// The expected replies come from the Linux build at test time, so the
// scenarios need no hand-written search output and stay valid as the engine
// grows. Replies are compared after turning CR LF into LF and blanking the
// "nps" figures, which depend on the clock.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine_pipe.h"
#include "support/scripted_sessions.h"

namespace {

constexpr DWORD SCRIPT_TIMEOUT_MS = 120000;
constexpr DWORD LIVE_TIMEOUT_MS = 60000;

// --- Files --------------------------------------------------------------------

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.clear();
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// --- Comparison ---------------------------------------------------------------

// Turns the engine's CR LF line ends into LF; false if a line ended in a bare
// LF, which would mean standard output is not in text mode.
bool ToLfLineEnds(const std::string& raw, std::string& out) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) return false;
        out.push_back(raw[i]);
    }
    return true;
}

// Replaces each " nps <number>" figure by " nps *".
std::string BlankNps(const std::string& text) {
    static const char kNps[] = " nps ";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, sizeof kNps - 1, kNps) == 0) {
            out += " nps *";
            i += sizeof kNps - 1;
            if (i < text.size() && text[i] == '-') ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// Where two texts first differ, with a little context, bytes escaped.
std::string Difference(const std::string& want, const std::string& got) {
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    const auto excerpt = [at](const std::string& text) {
        std::string out;
        const size_t begin = at > 40 ? at - 40 : 0;
        for (size_t i = begin; i < text.size() && i < at + 40; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            char escaped[8];
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c < 32 || c >= 127) {
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else out.push_back(static_cast<char>(c));
        }
        return out;
    };
    return "first difference at byte " + std::to_string(at) + "\n    want: " + excerpt(want) +
           "\n    got:  " + excerpt(got);
}

// --- Running ------------------------------------------------------------------

struct Tally {
    int passed = 0;
    int failed = 0;
};

void Report(Tally& tally, const char* name, bool ok, const std::string& why) {
    if (ok) {
        ++tally.passed;
        std::printf("PASS %s\n", name);
    } else {
        ++tally.failed;
        std::printf("FAIL %s: %s\n", name, why.c_str());
    }
    std::fflush(stdout);
}

// The replies and exit code a scenario must give: the Linux engine's, or
// the Windows text mode's own where they differ. False, with the reason,
// when they cannot be had.
bool ExpectedReplies(const std::string& dir, const Scripted& scenario, std::string& want, long& want_code,
                     std::string& why) {
    std::string code_text;
    if (!ReadFileBytes(dir + "\\" + scenario.name + ".out", want) ||
        !ReadFileBytes(dir + "\\" + scenario.name + ".code", code_text)) {
        why = "expected replies missing: run the Linux engine on the inputs first";
        return false;
    }
    want_code = std::atol(code_text.c_str());
    if (scenario.windows_output != nullptr) {
        want = scenario.windows_output;
        want_code = scenario.windows_exit_code;
    } else if (want_code >= 128) {
        why = "the Linux engine crashed on this input, exit " + code_text;
        return false;
    }
    return true;
}

void CompareReplies(Tally& tally, const std::string& name, const Scripted& scenario, const std::string& dir,
                    const std::string& raw, long code) {
    std::string want, why, got;
    long want_code = 0;
    if (!ExpectedReplies(dir, scenario, want, want_code, why)) {
        Report(tally, name.c_str(), false, why);
    } else if (code != want_code) {
        Report(tally, name.c_str(), false, "exit code " + std::to_string(code) + ", want " + std::to_string(want_code));
    } else if (!ToLfLineEnds(raw, got)) {
        Report(tally, name.c_str(), false, "a reply ends in a bare LF, not CR LF");
    } else {
        want = BlankNps(want);
        got = BlankNps(got);
        Report(tally, name.c_str(), got == want, got == want ? "" : Difference(want, got));
    }
}

void RunScripted(Tally& tally, const char* engine_exe, const std::string& dir, const Scripted& scenario) {
    std::string input;
    if (!ReadFileBytes(dir + "\\" + scenario.name + ".in", input)) {
        Report(tally, scenario.name, false, "input missing: run wintest write first");
        return;
    }
    EnginePipe engine;
    if (!StartEngine(engine, engine_exe)) {
        StopEngine(engine);
        Report(tally, scenario.name, false, "cannot start the engine");
        return;
    }
    SendToEngine(engine, input);  // fails harmlessly once the engine has quit
    CloseEngineInput(engine);
    const long code = WaitForExit(engine, SCRIPT_TIMEOUT_MS);
    const std::string raw = EngineOutput(engine);
    StopEngine(engine);
    CompareReplies(tally, scenario.name, scenario, dir, raw, code);
}

size_t Count(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// A reply the engine must give (or must not give) and what a failure reports.
struct Reply {
    const char* text;     // nullptr: no such step
    const char* failure;  // why the case fails when the reply is missing (or present, where it is forbidden)
};

// A live scenario: the engine's input stays open between commands, so the
// test waits for each reply before it sends what follows. Steps, in order:
// send `script` and wait for `started`; send `then` (the clock runs from
// here) and wait for `answer`, which must not come before `min_ms` have
// passed nor after `forbidden` was answered; send `after` and wait for
// `after_reply` behind the answer; close the input. Without an answer the
// engine must end by itself after `then`, with its input still open, and
// `forbidden` may appear nowhere in its output. Last, the exit code and the
// number of "bestmove" lines in the whole output.
struct Live {
    const char* name;
    const char* script;
    Reply started;
    const char* then;
    Reply answer = {nullptr, nullptr};
    ULONGLONG min_ms = 0;
    Reply forbidden = {nullptr, nullptr};
    const char* after = nullptr;
    Reply after_reply = {nullptr, nullptr};
    long exit_code;
    size_t bestmoves;
};

// Starts a search that only "stop" or "quit" can end; its first report shows
// that what follows reaches the engine's polling, not its main loop.
constexpr const char* kInfiniteSearch = "uci\nposition startpos moves e2e4\ngo infinite\n";
constexpr Reply kSearchReport = {"info  nps", "no search report within the time-out"};

const Live kLive[] = {
    // "isready" during a search is read by the polling and dropped; "stop"
    // ends the search with a "bestmove"; after it, the main loop answers again.
    {.name = "stop_ends_an_infinite_search",
     .script = kInfiniteSearch,
     .started = kSearchReport,
     .then = "isready\nstop\n",
     .answer = {"bestmove ", "no bestmove after stop"},
     .forbidden = {"readyok", "isready was answered during the search"},
     .after = "isready\n",
     .after_reply = {"readyok \r\n\r\n", "isready after the search got no readyok"},
     .exit_code = 0,
     .bestmoves = 1},
    // "quit" during a search ends the process at once: exit code 1, no bestmove.
    {.name = "quit_during_a_search_exits_1",
     .script = kInfiniteSearch,
     .started = kSearchReport,
     .then = "quit\n",
     .exit_code = 1,
     .bestmoves = 0},
    // A fixed time per move ends the search through the engine's clock: a
    // clock that stood still would let the search run on to depth 50, and
    // the last iteration alone took longer than the 300 ms budget. Timed from
    // the "go", not from the start of the process, which under wine alone
    // may take longer than the budget.
    {.name = "movetime_stops_by_the_clock",
     .script = "uci\nposition startpos\n",
     .started = {"uciok", "no uciok"},
     .then = "go movetime 300\n",
     .answer = {"bestmove ", "no bestmove within the time-out"},
     .min_ms = 300,
     .exit_code = 0,
     .bestmoves = 1},
};

// Waits for `reply` at or after `from`; false, with the reason, when it does not come.
bool Await(EnginePipe& engine, const Reply& reply, std::string& why, size_t from = 0) {
    if (WaitForOutput(engine, reply.text, LIVE_TIMEOUT_MS, from)) return true;
    why = reply.failure;
    return false;
}

// False, with the reason, when `output` holds the forbidden reply.
bool Absent(const std::string& output, const Reply& forbidden, std::string& why) {
    if (forbidden.text == nullptr || output.find(forbidden.text) == std::string::npos) return true;
    why = forbidden.failure;
    return false;
}

// The steps of a live scenario up to the first that fails.
bool LiveSteps(EnginePipe& engine, const char* exe, const Live& scenario, std::string& why) {
    if (!StartEngine(engine, exe)) {
        why = "cannot start the engine";
        return false;
    }
    SendToEngine(engine, scenario.script);
    if (!Await(engine, scenario.started, why)) return false;
    const ULONGLONG sent_at = GetTickCount64();
    SendToEngine(engine, scenario.then);
    if (scenario.answer.text != nullptr) {
        if (!Await(engine, scenario.answer, why)) return false;
        const ULONGLONG elapsed = GetTickCount64() - sent_at;
        if (elapsed < scenario.min_ms) {
            why = "answer after " + std::to_string(elapsed) + " ms, before the budget of " +
                  std::to_string(scenario.min_ms) + " ms had passed";
            return false;
        }
        const std::string out = EngineOutput(engine);
        if (!Absent(out, scenario.forbidden, why)) return false;
        if (scenario.after != nullptr) {
            SendToEngine(engine, scenario.after);
            if (!Await(engine, scenario.after_reply, why, out.find(scenario.answer.text))) return false;
        }
        CloseEngineInput(engine);
    }
    const long code = WaitForExit(engine, LIVE_TIMEOUT_MS);
    const std::string out = EngineOutput(engine);
    if (scenario.answer.text == nullptr && !Absent(out, scenario.forbidden, why)) return false;
    const size_t bestmoves = Count(out, "bestmove");
    if (code != scenario.exit_code || bestmoves != scenario.bestmoves) {
        why = "exit code " + std::to_string(code) + " with " + std::to_string(bestmoves) + " bestmove lines, want " +
              std::to_string(scenario.exit_code) + " and " + std::to_string(scenario.bestmoves);
        return false;
    }
    return true;
}

void RunLive(Tally& tally, const char* exe, const Live& scenario) {
    EnginePipe engine;
    std::string why;
    const bool ok = LiveSteps(engine, exe, scenario, why);
    StopEngine(engine);
    Report(tally, scenario.name, ok, why);
}

int WriteInputs(const std::string& dir) {
    std::string list;
    for (const Scripted& scenario : kScripted) {
        if (!WriteFileBytes(dir + "\\" + scenario.name + ".in", scenario.input)) {
            std::fprintf(stderr, "cannot write %s\\%s.in\n", dir.c_str(), scenario.name);
            return 2;
        }
        list += std::string(scenario.name) + "\n";
    }
    return WriteFileBytes(dir + "\\list.txt", list) ? 0 : 2;
}

int RunAll(const char* engine_exe, const std::string& dir) {
    Tally tally;
    for (const Scripted& scenario : kScripted) RunScripted(tally, engine_exe, dir, scenario);
    for (const Live& scenario : kLive) RunLive(tally, engine_exe, scenario);
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}

// The scripted scenarios' replies from another way of starting the engine.
int CompareAll(const std::string& dir, const std::string& kind) {
    Tally tally;
    for (const Scripted& scenario : kScripted) {
        const std::string name = kind + "/" + scenario.name;
        std::string raw, code_text;
        if (!ReadFileBytes(dir + "\\" + scenario.name + "." + kind + ".out", raw) ||
            !ReadFileBytes(dir + "\\" + scenario.name + "." + kind + ".code", code_text)) {
            Report(tally, name.c_str(), false, "no replies of this kind");
            continue;
        }
        CompareReplies(tally, name, scenario, dir, raw, std::atol(code_text.c_str()));
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return WriteInputs(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "run") == 0) return RunAll(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return CompareAll(argv[2], argv[3]);
    std::fprintf(stderr, "usage: wintest write DIR | wintest run ENGINE.exe DIR | wintest compare DIR KIND\n");
    return 2;
}
