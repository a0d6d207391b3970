#include "sim/cl/SimClConfig.h"

#include <cstdlib>
#include <sstream>

namespace zz::sim::cl {

namespace {

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(Trim(part));
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

bool ParseNumber(const std::string& text, unsigned long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, 0);
    return end && *end == '\0';
}

}  // namespace

std::vector<PortConfig> ParseConfig(const std::string& text) {
    std::vector<PortConfig> ports;
    for (const std::string& entry : Split(text, ',')) {
        const std::vector<std::string> fields = Split(entry, ':');
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) continue;
        PortConfig port;
        port.manufacturer = fields[0];
        port.portId = fields[1];
        bool ok = true;
        for (size_t i = 2; i < fields.size() && ok; ++i) {
            const size_t eq = fields[i].find('=');
            unsigned long value = 0;
            if (eq == std::string::npos || !ParseNumber(Trim(fields[i].substr(eq + 1)), value)) {
                ok = false;
                break;
            }
            const std::string key = Trim(fields[i].substr(0, eq));
            if (key == "model" && value <= 3) {
                port.model = static_cast<int>(value);
            } else if (key == "bauds" && value <= 0xFFFFFFFFul) {
                port.bauds = static_cast<uint32_t>(value);
            } else {
                ok = false;
            }
        }
        if (ok) ports.push_back(port);
    }
    return ports;
}

}  // namespace zz::sim::cl
