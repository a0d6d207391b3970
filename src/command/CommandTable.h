#pragma once
// The camera's command vocabulary: command id -> mnemonic and how its value is written.
#include <cstdint>
#include <string>
#include <string_view>

namespace zz {

enum CommandValueType : int32_t { kValueInteger = 0, kValueDecimal = 1, kValueText = 2 };

struct CommandEntry {
    int32_t id;
    const char* mnemonic;  // "" for an unassigned id
    int32_t valueType;     // CommandValueType
    int32_t decimals;
};

// Fixed, process-wide constant data; nothing here does I/O, so plain static access is fine.
class CommandTable {
public:
    static constexpr int kSize = 662;
    // Well-known ids used directly by the engine and the dialogs.
    static constexpr int kEB = 0, kMD = 4, kGA = 92, kLUTSR = 140, kLUTSG = 141, kLUTSB = 142,
                         kLD = 395, kSA = 396, kSA00 = 398, kID = 400;

    static bool IsValidId(int id) { return id >= 0 && id < kSize; }
    // The row; id must be valid.
    static const CommandEntry& Entry(int id);
    // Copy of the mnemonic; empty for an unassigned or out-of-range id.
    static std::string GetMnemonic(int id);
    // Lowest id whose mnemonic equals text exactly (case-sensitive), or -1.
    static int FindByMnemonic(std::string_view text);
    static int AssignedCount();
};

}  // namespace zz
