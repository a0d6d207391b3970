#pragma once
// Printed text as the tests read it: split into its lines without the line ends (LF or CR LF),
// and searched for a part.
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

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace zz::test
