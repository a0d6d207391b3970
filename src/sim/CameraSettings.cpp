/*
 * Builds a value rule for each command once from the control table's built-in rows, derives a user
 * set's power-on defaults from those rules and the sensor size, and converts a set to and from the
 * state file's line form. RuleOf and SequencerRule feed Defaults. WriteDiff writes only what
 * differs from a base set, and ApplyLine reads those lines back one at a time, so a file written
 * against one base is meant to be applied on top of a copy of that same base. WriteDiff and
 * ApplyLine both consult IsVolatileCommand, so status and counter values never pass through the
 * file.
 */
#include "sim/CameraSettings.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <vector>

#include "binding/ControlTable.h"

namespace zz::sim {

namespace {

constexpr int kIdPGR = 103, kIdPGB = 104, kIdAGC = 98, kIdASC = 133, kIdAWB = 127, kIdHB = 154,
              kIdVB = 155;

// Indexed by SequencerField, so the order must match that enum and kFieldCommands: WriteDiff
// writes these names and SequencerFieldOf maps them back by position.
constexpr std::array<const char*, kSequencerFieldCount> kFieldNames = {
    "SQF",   "SQNI",  "SQHB",  "SQVB",  "SQW",  "SQH",  "SQOX", "SQOY", "SQGA",  "SQPE",
    "SQPER", "SQPEG", "SQPEB", "SQLUT", "SQBL", "SQGR", "SQGG", "SQGB", "SQPGR", "SQPGB"};
// The command whose control-table row gives each field its limits and default.
constexpr std::array<int, kSequencerFieldCount> kFieldCommands = {
    224, 225, 235, 236, 226, 227, 228, 229, 230,    231,
    232, 233, 234, 237, 238, 239, 240, 241, kIdPGR, kIdPGB};

// Holds one ValueRule per command id; an id with no valid table row keeps the zero rule, which is
// unlimited with default 0.
struct Catalogue {
    std::array<ValueRule, CommandTable::kSize> rules{};

    Catalogue() {
        std::array<bool, CommandTable::kSize> seen{};
        for (const ControlBinding& row : ControlTable::BuiltinRows()) {
            // When the table has several rows for one id, only the first sets the rule and later
            // rows are skipped.
            if (!CommandTable::IsValidId(row.cmdId) || seen[row.cmdId]) continue;
            seen[row.cmdId] = true;
            ValueRule& rule = rules[row.cmdId];
            rule.defaultValue = row.dataValue;
            // Only number fields carry real ranges; list limits in the table are not ranges.
            if (row.kind == kKindNumber && row.minValue < row.maxValue) {
                rule.limited = true;
                rule.minValue = row.minValue;
                rule.maxValue = row.maxValue;
                // A camera never holds a value it would refuse to take (MROH's table default
                // is 0 against 1..8): power on inside the limits.
                rule.defaultValue = std::clamp(rule.defaultValue, row.minValue, row.maxValue);
            }
        }
        // Enumerations whose range the camera's own logic depends on.
        Limit(kIdHB, 1, 2);
        Limit(kIdVB, 1, 2);
        Limit(kIdAGC, 0, 2);
        Limit(kIdASC, 0, 2);
        Limit(kIdAWB, 0, 8);
    }

    // Called after the table loop, so it overrides any range the table gave; it sets only the
    // limits and leaves the default as the table row set it.
    void Limit(int id, int32_t lo, int32_t hi) {
        rules[id].limited = true;
        rules[id].minValue = lo;
        rules[id].maxValue = hi;
    }
};

// Built on the first call and then shared; as a function-local static it is constructed once even
// when several threads make the first call together.
const Catalogue& TheCatalogue() {
    static const Catalogue catalogue;
    return catalogue;
}

// Accepts only a whole decimal int32. from_chars takes a leading '-' but no '+' or blanks, and any
// trailing character or out-of-range number fails: "12" gives true, while "12x" and "3000000000"
// give false.
bool ReadInt(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits on the space character only and drops empty pieces, so "S  3 SQW 1024" gives four parts;
// a tab stays inside a part.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) parts.push_back(line.substr(i, j - i));
        i = j;
    }
    return parts;
}

}  // namespace

// commandId must lie in 0..CommandTable::kSize-1; it is not checked here.
const ValueRule& RuleOf(int commandId) { return TheCatalogue().rules[commandId]; }

// Most fields borrow the rule of their command in kFieldCommands. The binning fields are fixed to
// 1..2 with default 1, and the LUT field to 0..1 with default 0, whatever the table gave.
ValueRule SequencerRule(int field) {
    ValueRule rule = RuleOf(kFieldCommands[field]);
    if (field == kSqHB || field == kSqVB) rule = {true, 1, 2, 1};
    if (field == kSqLUT) rule = {true, 0, 1, 0};
    return rule;
}

const char* SequencerFieldName(int field) { return kFieldNames[field]; }

// The comparison is exact and case-sensitive, so callers pass an upper-case base name.
int SequencerFieldOf(std::string_view base) {
    for (int f = 0; f < kSequencerFieldCount; ++f) {
        if (base == kFieldNames[f]) return f;
    }
    return -1;
}

// WriteDiff and ApplyLine both check this list, so a listed id is neither saved to nor restored
// from a state file.
bool IsVolatileCommand(int id) {
    switch (id) {
        case 1:
        case 7:
        case 8:
        case 17:
        case 99:
        case 128:
        case 134:
        case 140:
        case 141:
        case 142:
        case 143:
        case 144:
        case 145:
        case 152:
        case 153:
        case 157:
        case 158:
        case 162:
        case 164:
        case 166:
        case 167:
        case 168:
        case 170:
        case 172:
        case 173:
        case 174:
        case 176:
        case 178:
        case 179:
        case 180:
        case 181:
        case 182:
        case 382:
        case 383:
        case 395:
        case 396:
        case 398:
        case 399:
        case 531:
        case 536:
        case 606:
        case 607:
        case 609:
        case 610:
        case 612:
        case 613:
        case 623: return true;
        default: return false;
    }
}

// colour must be 0..2, because it indexes the string literal directly.
char ColourLetter(int colour) { return "RGB"[colour]; }

int ColourOfLetter(char letter) {
    switch (letter) {
        case 'R': return 0;
        case 'G': return 1;
        case 'B': return 2;
        default: return -1;
    }
}

// Starts from each command's rule default, then makes every image, multi-ROI and sequencer size
// cover the whole sensor.
CameraSettings CameraSettings::Defaults(SensorSize sensor) {
    CameraSettings s;
    for (int id = 0; id < CommandTable::kSize; ++id) s.values[id] = RuleOf(id).defaultValue;
    s.values[79] = sensor.width;    // WTC
    s.values[77] = sensor.height;   // HTL
    s.values[226] = sensor.width;   // SQW
    s.values[227] = sensor.height;  // SQH
    for (int k = 0; k < 8; ++k) {
        s.values[556 + k] = sensor.width;   // MRW0..7
        s.values[564 + k] = sensor.height;  // MRH0..7
    }
    for (int e = 1; e <= kSequencerEntries; ++e) {
        for (int f = 0; f < kSequencerFieldCount; ++f)
            s.Sequencer(e, f) = SequencerRule(f).defaultValue;
        s.Sequencer(e, kSqW) = sensor.width;
        s.Sequencer(e, kSqH) = sensor.height;
    }
    for (auto& table : s.lut) {
        // The LUT is a ramp of 16 per step capped at kLutMaxValue: entry 255 is 4080, and entry
        // 256 would be 4096, so it becomes 4095.
        for (int i = 0; i < kLutEntries; ++i)
            table[i] = i * 16 > kLutMaxValue ? kLutMaxValue : i * 16;
    }
    for (auto& table : s.gamma) {
        // Gamma rises from 0 to kLutMaxValue over 32 entries with rounding: entry 1 is (4095 + 15)
        // / 31 = 132, and entry 31 is 126960 / 31 = 4095.
        for (int i = 0; i < kGammaEntries; ++i) table[i] = (i * kLutMaxValue + 15) / 31;
    }
    for (auto& colour : s.blemish) {
        // {-1, -1} marks an empty position, so every colour starts with a blemish count of 0.
        for (auto& entry : colour) entry = {-1, -1};
    }
    return s;
}

int CameraSettings::BlemishCount(int colour) const {
    int count = 0;
    for (const auto& entry : blemish[colour]) {
        // An entry counts as soon as either coordinate is non-negative.
        if (entry[0] >= 0 || entry[1] >= 0) ++count;
    }
    return count;
}

void CameraSettings::WriteDiff(std::ostream& out, const CameraSettings& base) const {
    for (int id = 0; id < CommandTable::kSize; ++id) {
        const std::string mn = CommandTable::GetMnemonic(id);
        // Skips ids with no mnemonic, volatile ids, and ids whose mnemonic FindByMnemonic resolves
        // to another id. ApplyLine looks ids up by mnemonic, so such a line would be restored into
        // the other id.
        if (mn.empty() || IsVolatileCommand(id) || CommandTable::FindByMnemonic(mn) != id) continue;
        if (values[id] != base.values[id]) out << "V " << mn << ' ' << values[id] << '\n';
    }
    for (int e = 1; e <= kSequencerEntries; ++e) {
        for (int f = 0; f < kSequencerFieldCount; ++f) {
            if (Sequencer(e, f) != base.Sequencer(e, f)) {
                out << "S " << e << ' ' << kFieldNames[f] << ' ' << Sequencer(e, f) << '\n';
            }
        }
    }
    for (int c = 0; c < kColourCount; ++c) {
        for (int i = 0; i < kLutEntries; ++i) {
            if (lut[c][i] != base.lut[c][i])
                out << "L " << ColourLetter(c) << ' ' << i << ' ' << lut[c][i] << '\n';
        }
        for (int i = 0; i < kGammaEntries; ++i) {
            if (gamma[c][i] != base.gamma[c][i])
                out << "G " << ColourLetter(c) << ' ' << i << ' ' << gamma[c][i] << '\n';
        }
        for (int i = 0; i < kBlemishEntries; ++i) {
            if (blemish[c][i] != base.blemish[c][i]) {
                // Blemish indexes are written 1-based, and ApplyLine subtracts 1 again.
                out << "B " << ColourLetter(c) << ' ' << i + 1 << ' ' << blemish[c][i][0] << ' '
                    << blemish[c][i][1] << '\n';
            }
        }
    }
}

// Values are stored as read, without the rules' clamp; only the line shape, the indexes and the
// colour letter are checked. Every assignment comes after its checks, so a false return leaves the
// settings unchanged.
bool CameraSettings::ApplyLine(std::string_view line) {
    const std::vector<std::string_view> p = Split(line);
    if (p.empty()) return false;
    int32_t a = 0, b = 0, c = 0;
    if (p[0] == "V" && p.size() == 3) {
        const int id = CommandTable::FindByMnemonic(p[1]);
        if (id < 0 || IsVolatileCommand(id) || !ReadInt(p[2], a)) return false;
        values[id] = a;
        return true;
    }
    if (p[0] == "S" && p.size() == 4) {
        const int field = SequencerFieldOf(p[2]);
        // Sequencer entries are 1-based, so a is checked against 1..kSequencerEntries before
        // Sequencer subtracts 1.
        if (!ReadInt(p[1], a) || a < 1 || a > kSequencerEntries || field < 0 || !ReadInt(p[3], b))
            return false;
        Sequencer(a, field) = b;
        return true;
    }
    // The colour must be a single upper-case R, G or B. L and G lines share this parsing and
    // differ only in the table and its size (257 or 32 entries).
    if ((p[0] == "L" || p[0] == "G") && p.size() == 4 && p[1].size() == 1) {
        const int colour = ColourOfLetter(p[1][0]);
        const int size = p[0] == "L" ? kLutEntries : kGammaEntries;
        if (colour < 0 || !ReadInt(p[2], a) || a < 0 || a >= size || !ReadInt(p[3], b))
            return false;
        (p[0] == "L" ? lut[colour][a] : gamma[colour][a]) = b;
        return true;
    }
    if (p[0] == "B" && p.size() == 5 && p[1].size() == 1) {
        const int colour = ColourOfLetter(p[1][0]);
        // Both coordinates must parse, but any int32 is taken, including -1 to mark the position
        // empty.
        if (colour < 0 || !ReadInt(p[2], a) || a < 1 || a > kBlemishEntries || !ReadInt(p[3], b) ||
            !ReadInt(p[4], c)) {
            return false;
        }
        blemish[colour][a - 1] = {b, c};
        return true;
    }
    return false;
}

}  // namespace zz::sim
