#pragma once
// The text of a request line as the simulated camera reads it, and the replies it gives besides
// values: mnemonics case-insensitive, blanks ignored.
#include <cstdint>
#include <string>
#include <string_view>

namespace zz::sim {

inline constexpr const char* kErrUnknown = "ERR Unknown command";
inline constexpr const char* kErrSyntax = "ERR Syntax error";
inline constexpr const char* kErrBadParameter = "ERR Bad parameter";
inline constexpr const char* kErrReadOnly = "ERR Read only";
inline constexpr const char* kErrLocked = "ERR Locked";
inline constexpr const char* kErrUnlock = "ERR Wrong unlock number";
inline constexpr const char* kComplete = "COMPLETE";

// Request line without blanks and line ends, upper-cased.
std::string Normalise(std::string_view raw);
std::string StripLineEnd(std::string_view text);
// Optional sign and decimal digits, nothing else, inside the 32-bit range.
bool ParseInt(std::string_view text, int32_t& value);
// "index,value".
bool ParsePair(std::string_view text, int32_t& first, int32_t& second);
bool IsAlnum(std::string_view text);
// "SQW5" -> field kSqW, index text "5". False when mnemonic is no sequencer field + digits.
bool SplitSequencer(std::string_view mnemonic, int& field, std::string_view& indexText);
// A request's sequencer entry: kNone when mnemonic (whose table id is id, or -1) names no
// sequencer field and entry, kBadEntry when its entry index is outside 1..kSequencerEntries.
enum class SequencerName { kNone, kBadEntry, kEntry };
SequencerName ParseSequencerName(std::string_view mnemonic, int id, int& field, int32_t& entry);

}  // namespace zz::sim
