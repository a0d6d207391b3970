/*
 * Parses the simulated library's port list. Entries are separated by commas, and each gives a
 * manufacturer and port id with optional model and bauds keys and fault groups. An entry that does
 * not parse is skipped and its reason recorded, while the rest of the list is still used.
 */
#include "sim/cl/SimClConfig.h"

#include <cstdlib>
#include <sstream>

namespace zz::sim::cl {

namespace {

// Only spaces and tabs are trimmed; a string made of only these becomes empty.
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
    // getline yields no part for a trailing separator, so one is added: "a:" gives {"a", ""}. An
    // empty string gives no parts, and every part is trimmed.
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

bool ParseNumber(const std::string& text, unsigned long& value) {
    // The empty check is needed because strtoul on "" leaves end at the terminator and would pass.
    if (text.empty()) return false;
    char* end = nullptr;
    // Base 0 follows C prefixes: "0x10" is 16, "010" is 8 and "10" is 10. Any trailing character
    // makes the parse fail.
    value = std::strtoul(text.c_str(), &end, 0);
    return end && *end == '\0';
}

// One entry: "<manufacturer>:<port id>[:key=value]...[;fault=<spec>]...". On failure returns
// false with the reason.
bool ParseEntry(const std::string& entry, PortConfig& port, std::string& reason) {
    // The entry is cut at ';' first, so key fields appear only in the first group:
    // "A:p0:model=2;fault=x" gives "A:p0:model=2" and "fault=x". A non-empty entry always yields
    // at least one group.
    const std::vector<std::string> groups = Split(entry, ';');
    const std::vector<std::string> fields = Split(groups.front(), ':');
    if (fields.size() < 2 || fields[0].empty() || fields[1].empty()) {
        reason = "needs <manufacturer>:<port id>";
        return false;
    }
    port.manufacturer = fields[0];
    port.portId = fields[1];
    for (size_t i = 2; i < fields.size(); ++i) {
        const size_t eq = fields[i].find('=');
        unsigned long value = 0;
        if (eq == std::string::npos || !ParseNumber(Trim(fields[i].substr(eq + 1)), value)) {
            reason = "'" + fields[i] + "' is not <key>=<number>";
            return false;
        }
        const std::string key = Trim(fields[i].substr(0, eq));
        // model must be 0..3 and bauds must fit in 32 bits. A repeated key overwrites the earlier
        // one, and any other key fails the entry.
        if (key == "model" && value <= 3) {
            port.model = static_cast<int>(value);
        } else if (key == "bauds" && value <= 0xFFFFFFFFul) {
            port.bauds = static_cast<uint32_t>(value);
        } else {
            reason = "'" + fields[i] + "' is no model (0..3) or bauds mask";
            return false;
        }
    }
    // Every group after the first must be fault=<spec>. ParseFault's message becomes the reason,
    // and faults are kept in the order given.
    for (size_t i = 1; i < groups.size(); ++i) {
        const size_t eq = groups[i].find('=');
        if (eq == std::string::npos || Trim(groups[i].substr(0, eq)) != "fault") {
            reason = "'" + groups[i] + "' is not fault=<spec>";
            return false;
        }
        Fault fault;
        std::string error;
        if (!ParseFault(Trim(groups[i].substr(eq + 1)), fault, error)) {
            reason = error;
            return false;
        }
        port.faults.push_back(fault);
    }
    return true;
}

}  // namespace

// skipped is appended to, never cleared, with each rejected entry as "'<entry>': <reason>". Fields
// an entry leaves out keep their PortConfig defaults.
std::vector<PortConfig> ParseConfig(const std::string& text, std::vector<std::string>& skipped) {
    std::vector<PortConfig> ports;
    for (const std::string& entry : Split(text, ',')) {
        if (entry.empty()) continue;  // "A:p0," or ",,": nothing meant
        PortConfig port;
        std::string reason;
        if (ParseEntry(entry, port, reason)) {
            ports.push_back(std::move(port));
        } else {
            skipped.push_back("'" + entry + "': " + reason);
        }
    }
    return ports;
}

// This overload returns the same ports and discards the reasons.
std::vector<PortConfig> ParseConfig(const std::string& text) {
    std::vector<std::string> skipped;
    return ParseConfig(text, skipped);
}

}  // namespace zz::sim::cl
