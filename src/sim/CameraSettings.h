#pragma once
// Everything a user set of the simulated camera holds: every command value and the indexed tables
// (sequencer entries, LUT entries, gamma tables, blemish positions), with the built-in defaults
// and limits and the text form used by the state file.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "command/CommandTable.h"

namespace zz::sim {

constexpr int kSequencerEntries = 128;  // entry index 1..128
constexpr int kLutEntries = 257;        // index 0..256
constexpr int kLutMaxValue = 4095;
constexpr int kGammaEntries = 32;     // LUTSR / LUTSG / LUTSB stream
constexpr int kBlemishEntries = 200;  // index 1..200
constexpr int kUserSetAreas = 4;      // 0..3
constexpr int kColourCount = 3;       // R, G, B

enum SequencerField : int {
    kSqF,
    kSqNI,
    kSqHB,
    kSqVB,
    kSqW,
    kSqH,
    kSqOX,
    kSqOY,
    kSqGA,
    kSqPE,
    kSqPER,
    kSqPEG,
    kSqPEB,
    kSqLUT,
    kSqBL,
    kSqGR,
    kSqGG,
    kSqGB,
    kSqPGR,
    kSqPGB,
    kSequencerFieldCount
};

struct SensorSize {
    int width = 2464;
    int height = 2056;
};

// Limits and default of one command (or one sequencer field).
struct ValueRule {
    bool limited = false;
    int32_t minValue = 0;
    int32_t maxValue = 0;
    int32_t defaultValue = 0;

    int32_t Clamp(int32_t v) const {
        if (!limited) return v;
        return v < minValue ? minValue : (v > maxValue ? maxValue : v);
    }
};

struct CameraSettings {
    std::array<int32_t, CommandTable::kSize> values{};
    std::array<std::array<int32_t, kSequencerFieldCount>, kSequencerEntries> sequencer{};
    std::array<std::array<int32_t, kLutEntries>, kColourCount> lut{};
    std::array<std::array<int32_t, kGammaEntries>, kColourCount> gamma{};
    // [colour][index - 1] = {horizontal, vertical}; -1 marks an empty position.
    std::array<std::array<std::array<int32_t, 2>, kBlemishEntries>, kColourCount> blemish{};

    // Power-on defaults for a sensor of the given size (regions cover the whole sensor).
    static CameraSettings Defaults(SensorSize sensor);

    int32_t& Sequencer(int entry, int field) { return sequencer[entry - 1][field]; }
    int32_t Sequencer(int entry, int field) const { return sequencer[entry - 1][field]; }
    int BlemishCount(int colour) const;

    bool operator==(const CameraSettings&) const = default;

    // State-file lines for everything that differs from base ("V GA 5", "S 3 SQW 1024",
    // "L R 12 300", "G B 0 17", "B G 3 100 200").
    void WriteDiff(std::ostream& out, const CameraSettings& base) const;
    // Applies one such line; false when it is not understood.
    bool ApplyLine(std::string_view line);
};

// The built-in rule of a command id: limits where the control table gives a number field's
// range (plus a few fixed ranges the camera enforces), default from the table's first row.
const ValueRule& RuleOf(int commandId);
ValueRule SequencerRule(int field);
const char* SequencerFieldName(int field);
// "SQW" -> kSqW; -1 when the text is no sequencer field.
int SequencerFieldOf(std::string_view base);
// Commands whose values are status, counters or one-shot triggers: a user set neither stores
// nor restores them.
bool IsVolatileCommand(int commandId);
char ColourLetter(int colour);
int ColourOfLetter(char letter);

}  // namespace zz::sim
