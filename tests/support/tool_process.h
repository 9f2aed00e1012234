// Runs the developer tools binary through the shell, as a developer does.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#ifndef MORVANE_TOOLS_BINARY
#define MORVANE_TOOLS_BINARY "build/morvane-tools"
#endif

// Everything a command writes to standard output, and its exit code.
struct CommandRun {
    std::string out;
    int exit_code;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run{"", -1};
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
        const int status = pclose(pipe);
        if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    }
    return run;
}

// Everything the tool writes to standard output and standard error.
inline std::string RunTool(const std::string& arguments) {
    return RunCommand(std::string(MORVANE_TOOLS_BINARY) + " " + arguments + " 2>&1").out;
}

// The tool's two streams apart, and its exit code.
struct ToolRun {
    std::string out;
    std::string err;
    int exit_code;
};

inline ToolRun RunToolApart(const std::string& arguments) {
    char err_path[] = "/tmp/morvane-tool-err-XXXXXX";
    const int fd = mkstemp(err_path);
    if (fd < 0) return {"", "", -1};
    close(fd);
    const CommandRun run = RunCommand(std::string(MORVANE_TOOLS_BINARY) + " " + arguments + " 2>" + err_path);
    std::ifstream err_file(err_path);
    std::stringstream err;
    err << err_file.rdbuf();
    std::remove(err_path);
    return {run.out, err.str(), run.exit_code};
}
