// Reading an engine's replies: its lines, its reports and its last line.
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines that report an iteration (not the "info currmove" lines).
inline std::vector<std::string> InfoLines(const std::string& text) {
    std::vector<std::string> info;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("info  nps ", 0) == 0) info.push_back(line);
    }
    return info;
}

inline std::string LastLine(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    return lines.empty() ? "" : lines.back();
}

// The replies with the nps figures blanked, which depend on the clock.
inline std::string WithoutNps(const std::string& text) {
    return std::regex_replace(text, std::regex(" nps [0-9]+ "), " nps * ");
}

// The first move of a report's line, "" when it has none.
inline std::string FirstPvMove(const std::string& info) {
    const size_t at = info.find(" pv ");
    if (at == std::string::npos) return "";
    const size_t start = at + 4, end = info.find(' ', start);
    return info.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
