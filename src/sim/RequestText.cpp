/*
 * Reads the text of a request line: normalisation, strict integer and index-value parsing, and
 * splitting a sequencer mnemonic into field name and entry index. ParseSequencerName combines the
 * table id and that split to classify a request.
 */
#include "sim/RequestText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "sim/CameraSettings.h"
#include "sim/CommandIds.h"

namespace zz::sim {

std::string Normalise(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        // Only space, CR, LF and tab are removed; other characters are kept and upper-cased.
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string StripLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return std::string(text);
}

bool ParseInt(std::string_view text, int32_t& value) {
    // from_chars accepts '-' but not '+', so '+' is stripped first. Under these rules "+" and ""
    // fail, "12a" fails because ptr stops before end, and values outside 32 bits fail through ec.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParsePair(std::string_view text, int32_t& first, int32_t& second) {
    // The split is at the first comma, so "3,4,5" fails: "4,5" is not an integer.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return ParseInt(text.substr(0, comma), first) && ParseInt(text.substr(comma + 1), second);
}

bool IsAlnum(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool SplitSequencer(std::string_view mnemonic, int& field, std::string_view& indexText) {
    size_t digits = mnemonic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(mnemonic[digits - 1]))) --digits;
    if (digits == mnemonic.size() || digits == 0) return false;
    field = SequencerFieldOf(mnemonic.substr(0, digits));
    indexText = mnemonic.substr(digits);
    return field >= 0;
}

SequencerName ParseSequencerName(std::string_view mnemonic, int id, int& field, int32_t& entry) {
    field = -1;
    entry = 0;
    std::string_view indexText;
    // A table command that is no sequencer field keeps its trailing digits ("PE1" is no entry).
    if ((id >= 0 && (id < kFirstSequencerId || id > kLastSequencerId)) ||
        !SplitSequencer(mnemonic, field, indexText))
        return SequencerName::kNone;
    // "05" parses as entry 5. Entry 0, or one above kSequencerEntries, gives kBadEntry.
    if (!ParseInt(indexText, entry) || entry < 1 || entry > kSequencerEntries)
        return SequencerName::kBadEntry;
    return SequencerName::kEntry;
}

}  // namespace zz::sim
