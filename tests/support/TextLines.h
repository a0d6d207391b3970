#pragma once
// Splits printed text into its lines, without the line ends (LF or CR LF).
#include <sstream>
#include <string>
#include <vector>

namespace zz::test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace zz::test
