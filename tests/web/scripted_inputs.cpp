// Writes the inputs of the sessions that another build of the engine must
// answer byte for byte as this machine's native engine does:
//
//   scripted-inputs DIR    writes DIR/NAME.in for each session and the names,
//                          a line each, to DIR/list.txt
//
// The sessions are the scripted ones of the end-to-end tests, and a search
// to depth 8 of each bench position, where any difference in the search or
// the evaluation would show in the lines, scores and node counts.
#include <cstdio>
#include <string>

#include "bench/bench_positions.h"
#include "support/scripted_sessions.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: scripted-inputs DIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    std::string list;
    auto add = [&](const std::string& name, const std::string& input) {
        list += name + "\n";
        return WriteFile(dir + "/" + name + ".in", input);
    };
    bool ok = true;
    for (const Scripted& session : kScripted) ok = add(session.name, session.input) && ok;
    int number = 0;
    for (const char* position : bench_positions) {
        char name[32];
        std::snprintf(name, sizeof name, "depth_8_position_%02d", ++number);
        ok = add(name, std::string("uci\n") + position + "\ngo depth 8\n") && ok;
    }
    ok = WriteFile(dir + "/list.txt", list) && ok;
    if (!ok) std::fprintf(stderr, "scripted-inputs: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
