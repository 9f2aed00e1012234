// Runs the developer tools binary through the shell, as a developer does.
#pragma once

#include <cstdio>
#include <string>

#ifndef MORVANE_TOOLS_BINARY
#define MORVANE_TOOLS_BINARY "build/morvane-tools"
#endif

// Everything the tool writes to standard output and standard error.
inline std::string RunTool(const std::string& arguments) {
    const std::string command = std::string(MORVANE_TOOLS_BINARY) + " " + arguments + " 2>&1";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}
