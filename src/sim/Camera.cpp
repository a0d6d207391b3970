#include "sim/Camera.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <sstream>

#include "command/CameraModels.h"
#include "command/CommandTable.h"
#include "settings/AtomicFileWriter.h"
#include "settings/InputFile.h"
#include "sim/CameraSettings.h"

namespace zz::sim {

namespace {

constexpr const char* kErrUnknown = "ERR Unknown command";
constexpr const char* kErrSyntax = "ERR Syntax error";
constexpr const char* kErrBadParameter = "ERR Bad parameter";
constexpr const char* kErrReadOnly = "ERR Read only";
constexpr const char* kErrLocked = "ERR Locked";
constexpr const char* kErrUnlock = "ERR Wrong unlock number";
constexpr const char* kComplete = "COMPLETE";
// Bytes that are no reply at all: control characters, no '=' and no '?'.
constexpr const char kGarbageLine[] = "\x15~#\x7f\xfe%&\xff";
constexpr const char* kStateHeader = "ZADIZAVU-SIM-STATE 1";

// Command ids the camera gives a meaning to.
enum : int {
    kVN = 3,
    kMD = 4,
    kUD = 5,
    kDV = 6,
    kCRS00 = 8,
    kPE = 11,
    kPEB = 14,
    kTM = 16,
    kSTRG = 17,
    kTI = 19,
    kOFL = 76,
    kHTL = 77,
    kOFC = 78,
    kWTC = 79,
    kFGA = 94,
    kAGC = 98,
    kATCS = 99,
    kAGCF = 100,
    kAGCGA = 101,
    kAGCGI = 102,
    kPGR = 103,
    kPGB = 104,
    kAWB = 127,
    kAWRS = 128,
    kASC = 133,
    kASCEA = 136,
    kASCEI = 137,
    kLUTSR = 140,
    kLUTSB = 142,
    kLUTR = 143,
    kLUTB = 145,
    kRS = 152,
    kSDRS = 153,
    kHB = 154,
    kVB = 155,
    kBMRCW = 157,
    kBNUM = 162,
    kBMTHWR = 163,
    kBMCLRR = 164,
    kBMPXWR = 166,
    kBMPYWR = 167,
    kBNUMR = 168,
    kBMTHWG = 169,
    kBMCLRG = 170,
    kBMPXWG = 172,
    kBMPYWG = 173,
    kBNUMG = 174,
    kBMTHWB = 175,
    kBMCLRB = 176,
    kBMPXWB = 178,
    kBMPYWB = 179,
    kBNUMB = 180,
    kBMR = 181,
    kTMP0 = 182,
    kSQSS = 222,
    kSQIDX = 382,
    kSQRST = 383,
    kLD = 395,
    kSA = 396,
    kSA00 = 398,
    kULCK = 399,
    kID = 400,
    kMD00 = 401,
    kFPVN = 403,
    kXMLVR = 536,
    kMRW0 = 556,
    kMRH0 = 564,
    kMROX0 = 572,
    kMROY0 = 580,
    kCE0 = 605,
    kCR0 = 606,
    kCV0 = 607,
    kSBDRT = 623,
    kFirstSequencerId = 242,
    kLastSequencerId = 381
};
constexpr std::array<int, 3> kCounterSource = {kCE0, kCE0 + 3, kCE0 + 6};
constexpr std::array<int, 3> kBlemishThreshold = {kBMTHWR, kBMTHWG, kBMTHWB};

bool IsTextCommand(int id) {
    return id == kVN || id == kMD || id == kUD || id == kDV || id == kID || id == kMD00 ||
           id == kFPVN;
}

bool IsReadOnly(int id) {
    switch (id) {
        case kVN:
        case kMD:
        case kFPVN:
        case kATCS:
        case kAWRS:
        case kSDRS:
        case kBNUM:
        case kBNUMR:
        case kBNUMG:
        case kBNUMB:
        case kBMR:
        case kTMP0:
        case kXMLVR:
        case kSBDRT: return true;
        default: return false;
    }
}

// Blemish position command -> colour and axis (0 horizontal, 1 vertical); false for others.
bool BlemishPosition(int id, int& colour, int& axis) {
    static constexpr std::array<int, 6> ids = {kBMPXWR, kBMPYWR, kBMPXWG,
                                               kBMPYWG, kBMPXWB, kBMPYWB};
    for (int i = 0; i < 6; ++i) {
        if (ids[i] == id) {
            colour = i / 2;
            axis = i % 2;
            return true;
        }
    }
    return false;
}

int BlemishClearColour(int id) {
    return id == kBMCLRR ? 0 : id == kBMCLRG ? 1 : id == kBMCLRB ? 2 : -1;
}

int BlemishCountColour(int id) {
    return id == kBNUMR ? 0 : id == kBNUMG ? 1 : id == kBNUMB ? 2 : -1;
}

// Request line without blanks and line ends, upper-cased.
std::string Normalise(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (char c : raw) {
        if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string StripLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return std::string(text);
}

// Optional sign and decimal digits, nothing else, inside the 32-bit range.
bool ParseInt(std::string_view text, int32_t& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParsePair(std::string_view text, int32_t& first, int32_t& second) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return ParseInt(text.substr(0, comma), first) && ParseInt(text.substr(comma + 1), second);
}

bool IsAlnum(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// "SQW5" -> field kSqW, index text "5". False when mnemonic is no sequencer field + digits.
bool SplitSequencer(std::string_view mnemonic, int& field, std::string_view& indexText) {
    size_t digits = mnemonic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(mnemonic[digits - 1]))) --digits;
    if (digits == mnemonic.size() || digits == 0) return false;
    field = SequencerFieldOf(mnemonic.substr(0, digits));
    indexText = mnemonic.substr(digits);
    return field >= 0;
}

SensorSize SensorOf(int model) {
    const CameraModelInfo& info = CameraModels::Of(model);
    return {info.sensorWidth, info.sensorHeight};
}

// Keeps [offset, offset + size) inside [0, full): the size is brought into its limits first,
// then the region is moved (not shrunk) to fit.
void FitAxis(int32_t& size, int32_t& offset, int32_t full, int32_t minSize) {
    minSize = std::min(minSize, full);
    size = std::clamp(size, minSize, full);
    offset = std::clamp(offset, 0, full - size);
}

void RescaleForBinning(int32_t& size, int32_t& offset, int32_t oldFactor, int32_t newFactor) {
    if (newFactor == oldFactor) return;
    if (newFactor > oldFactor) {
        size /= 2;
        offset /= 2;
    } else {
        size *= 2;
        offset *= 2;
    }
}

}  // namespace

struct Camera::State {
    std::string modelName;
    int model = 0;
    SensorSize sensor;
    CameraSettings current;
    std::array<std::optional<CameraSettings>, kUserSetAreas> areas;

    std::string cameraId = "ZZSIM00001";
    std::string userId;
    std::string deviceVersion = "1.0.0.0";
    std::string firmware = "2.1.0.3";
    std::string fpga = "1.2.0.7";
    int32_t unlockNumber = kDefaultUnlockNumber;
    int32_t supportedRates = kDefaultSupportedRates;
    int32_t xmlVersion = 100;
    int32_t temperature = 5184;  // 40.5 degrees
    bool unlocked = false;

    // LUTSR / LUTSG / LUTSB stream position.
    int streamChannel = -1;
    bool streamWrite = false;
    int streamPos = 0;

    std::vector<Fault> faults;
    std::vector<std::string> lateLines;  // bytes held back by the late fault
    int baudPace = 0;
    bool flashChanged = false;
    std::function<void()> flashHandler;

    std::chrono::steady_clock::time_point created = std::chrono::steady_clock::now();
    std::deque<TranscriptLine> transcript;
    size_t transcriptLimit = 200000;
    std::function<void(const TranscriptLine&)> sink;

    explicit State(int m) {
        model = std::clamp(m, 0, 3);
        modelName = DefaultModelName(model);
        sensor = SensorOf(model);
        current = Defaults();
    }

    CameraSettings Defaults() const { return CameraSettings::Defaults(sensor); }
    int32_t& V(int id) { return current.values[id]; }

    // ---- transcript ------------------------------------------------------------------------

    void Record(bool received, std::string text) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - created)
                            .count();
        transcript.push_back({static_cast<int64_t>(ms), received, std::move(text)});
        if (sink) sink(transcript.back());
        while (transcript.size() > transcriptLimit) transcript.pop_front();
    }

    // ---- model and power -------------------------------------------------------------------

    void ApplyModelName(const std::string& name) {
        const bool untouched = current == Defaults();
        modelName = name;
        model = ModelOfName(Normalise(name));
        sensor = SensorOf(model);
        if (untouched) {
            current = Defaults();
        } else {
            FitAll();
        }
    }

    void PowerOn() {
        const CameraSettings defaults = Defaults();
        current = areas[0] ? *areas[0] : defaults;
        for (int id = 0; id < CommandTable::kSize; ++id) {
            if (IsVolatileCommand(id)) current.values[id] = defaults.values[id];
        }
        FitAll();
        unlocked = false;
        streamChannel = -1;
        streamPos = 0;
        lateLines.clear();
    }

    void LoadArea(int area) {
        CameraSettings next = areas[area] ? *areas[area] : Defaults();
        for (int id = 0; id < CommandTable::kSize; ++id) {
            if (IsVolatileCommand(id)) next.values[id] = current.values[id];
        }
        current = next;
        FitAll();
    }

    void StoreArea(int area) {
        areas[area] = current;
        flashChanged = true;
    }

    // ---- regions ---------------------------------------------------------------------------

    void FitMain() {
        const int32_t hb = V(kHB), vb = V(kVB);
        FitAxis(V(kWTC), V(kOFC), sensor.width / hb, 96 / hb);
        FitAxis(V(kHTL), V(kOFL), sensor.height / vb, 8 / vb);
    }

    void FitMulti(int k) {
        FitAxis(V(kMRW0 + k), V(kMROX0 + k), sensor.width, 96);
        FitAxis(V(kMRH0 + k), V(kMROY0 + k), sensor.height, 8);
    }

    void FitEntry(int e) {
        const int32_t hb = current.Sequencer(e, kSqHB), vb = current.Sequencer(e, kSqVB);
        FitAxis(current.Sequencer(e, kSqW), current.Sequencer(e, kSqOX), sensor.width / hb,
                96 / hb);
        FitAxis(current.Sequencer(e, kSqH), current.Sequencer(e, kSqOY), sensor.height / vb,
                8 / vb);
    }

    int32_t ExposureFloor() const {
        return CameraModels::ExposureFloor(model, current.values[kHB], current.values[kVB]);
    }

    void FitAll() {
        V(kHB) = std::clamp(V(kHB), 1, 2);
        V(kVB) = std::clamp(V(kVB), 1, 2);
        FitMain();
        for (int k = 0; k < 8; ++k) FitMulti(k);
        for (int e = 1; e <= kSequencerEntries; ++e) {
            for (int f : {kSqHB, kSqVB})
                current.Sequencer(e, f) = SequencerRule(f).Clamp(current.Sequencer(e, f));
            FitEntry(e);
        }
        for (int id = kPE; id <= kPEB; ++id) V(id) = std::max(V(id), ExposureFloor());
    }

    // ---- one-shot functions ----------------------------------------------------------------

    // The simulated scene needs this much gain and exposure to reach the target level.
    void GainOnce() { V(kFGA) = std::clamp(100 + 2 * V(kAGCF), 100, 800); }

    void ExposureOnce() {
        const int32_t target = std::clamp(2000 + 100 * V(kAGCF), ExposureFloor(), 8000000);
        for (int id = kPE; id <= kPEB; ++id) V(id) = target;
    }

    void WhiteBalanceOnce(int32_t code) {
        if (code == 1) {
            V(kPGR) = 104;
            V(kPGB) = 97;
        } else {  // 3: balance by exposure times
            const int32_t green = V(kPE + 2);
            V(kPE + 1) = std::clamp(green * 104 / 100, ExposureFloor(), 8000000);
            V(kPE + 3) = std::clamp(green * 97 / 100, ExposureFloor(), 8000000);
        }
        V(kAWRS) = 3;  // Succeeded
    }

    void DetectBlemishes() {
        for (int c = 0; c < kColourCount; ++c) {
            const int32_t threshold = std::clamp(V(kBlemishThreshold[c]), 1, 100);
            const int found = std::max(1, 8 - threshold / 15);
            for (int i = 0; i < kBlemishEntries; ++i) {
                const int n = i + 1;
                current.blemish[c][i] =
                    i < found ? std::array<int32_t, 2>{(293 * n + 101 * c) % sensor.width,
                                                       (197 * n + 53 * c) % sensor.height}
                              : std::array<int32_t, 2>{-1, -1};
            }
        }
        V(kBMR) = 1;  // Succeeded
    }

    void SoftTrigger() {
        // A software trigger is a frame trigger; with trigger mode on and the software source it
        // also starts an exposure and a read-out.
        const bool starts = V(kTM) == 1 && V(kTI) == 19;
        for (int k = 0; k < 3; ++k) {
            const int32_t source = V(kCounterSource[k]);
            if (source == 1 || (starts && (source == 2 || source == 3))) ++V(kCV0 + 3 * k);
        }
    }

    // ---- requests --------------------------------------------------------------------------

    std::string Named(const std::string& mnemonic, int32_t value) const {
        return mnemonic + "=" + std::to_string(value);
    }

    int32_t BlemishLimit(int id, int axis) const {
        if (CameraModels::Of(model).blemishWithinSensor) {
            return (axis == 0 ? sensor.width : sensor.height) - 1;
        }
        return RuleOf(id).maxValue;
    }

    void TrackStream(int id, char op, const std::string& arg) {
        const bool stream = id >= kLUTSR && id <= kLUTSB && (op == '=' || arg.empty());
        if (!stream) {
            streamChannel = -1;
            streamPos = 0;
            return;
        }
        const int channel = id - kLUTSR;
        const bool write = op == '=';
        if (channel != streamChannel || write != streamWrite) {
            streamChannel = channel;
            streamWrite = write;
            streamPos = 0;
        }
    }

    // nullopt: no reply (an empty line).
    std::optional<std::string> Execute(std::string_view raw) {
        const std::string norm = Normalise(raw);
        if (norm.empty()) return std::nullopt;
        const size_t pos = norm.find_first_of("=?");
        if (pos == std::string::npos || pos == 0 ||
            !IsAlnum(std::string_view(norm).substr(0, pos))) {
            TrackStream(-1, '?', {});
            return kErrSyntax;
        }
        const std::string mn = norm.substr(0, pos);
        const char op = norm[pos];
        const std::string arg = norm.substr(pos + 1);

        const int id = CommandTable::FindByMnemonic(mn);
        TrackStream(id, op, arg);
        int field = -1;
        std::string_view indexText;
        if ((id < 0 || (id >= kFirstSequencerId && id <= kLastSequencerId)) &&
            SplitSequencer(mn, field, indexText)) {
            int32_t entry = 0;
            if (!ParseInt(indexText, entry) || entry < 1 || entry > kSequencerEntries)
                return kErrBadParameter;
            return SequencerRequest(field, entry, op, arg);
        }
        if (id < 0) return kErrUnknown;
        if (IsTextCommand(id)) {
            if (op == '?') return TextQuery(id, mn, arg);
            // A camera keeps a text as it was sent: case, blanks and commas.
            const std::string_view line = raw.substr(0, raw.find_first_of("\r\n"));
            return TextSet(id, std::string(line.substr(line.find('=') + 1)));
        }
        return op == '?' ? Query(id, mn, arg) : Set(id, arg);
    }

    std::string SequencerRequest(int field, int entry, char op, const std::string& arg) {
        const std::string name = SequencerFieldName(field) + std::to_string(entry);
        int32_t& slot = current.Sequencer(entry, field);
        if (op == '?') return arg.empty() ? Named(name, slot) : kErrBadParameter;
        int32_t v = 0;
        if (!ParseInt(arg, v)) return kErrBadParameter;
        if (field != kSqW && field != kSqH && field != kSqOX && field != kSqOY)
            v = SequencerRule(field).Clamp(v);
        if (field == kSqHB || field == kSqVB) {
            const bool horizontal = field == kSqHB;
            RescaleForBinning(current.Sequencer(entry, horizontal ? kSqW : kSqH),
                              current.Sequencer(entry, horizontal ? kSqOX : kSqOY), slot, v);
        }
        slot = v;
        FitEntry(entry);
        return kComplete;
    }

    std::string TextQuery(int id, const std::string& mn, const std::string& arg) const {
        if (!arg.empty()) return kErrBadParameter;
        return mn + "=" + TextOf(id);
    }

    std::string TextOf(int id) const {
        switch (id) {
            case kVN: return firmware;
            case kMD:
            case kMD00: return modelName;
            case kUD: return userId;
            case kDV: return deviceVersion;
            case kID: return cameraId;
            case kFPVN: return fpga;
            default: return {};
        }
    }

    std::string TextSet(int id, const std::string& text) {
        switch (id) {
            case kUD:
            case kDV:
                if (text.size() > 16) return kErrBadParameter;
                (id == kUD ? userId : deviceVersion) = text;
                flashChanged = true;
                return kComplete;
            case kID: {
                // One unlock allows exactly one write attempt.
                const bool allowed = unlocked;
                unlocked = false;
                if (!allowed) return kErrLocked;
                if (text.size() > 10) return kErrBadParameter;
                cameraId = text;
                flashChanged = true;
                return kComplete;
            }
            case kMD00:
                if (text.empty() || text.size() > 32) return kErrBadParameter;
                ApplyModelName(text);
                return kComplete;
            default: return kErrReadOnly;
        }
    }

    std::optional<int32_t> PlainValue(int id) const {
        switch (id) {
            case kTMP0: return temperature;
            case kXMLVR: return xmlVersion;
            case kSBDRT: return supportedRates;
            case kBNUM:
                return current.BlemishCount(0) + current.BlemishCount(1) + current.BlemishCount(2);
            default: break;
        }
        if (const int c = BlemishCountColour(id); c >= 0) return current.BlemishCount(c);
        int colour = 0, axis = 0;
        if ((id >= kLUTSR && id <= kLUTB) || BlemishPosition(id, colour, axis)) return std::nullopt;
        return current.values[id];
    }

    std::string Query(int id, const std::string& mn, const std::string& arg) {
        int colour = 0, axis = 0;
        if (id >= kLUTR && id <= kLUTB) {
            int32_t index = 0;
            if (!ParseInt(arg, index) || index < 0 || index >= kLutEntries) return kErrBadParameter;
            return Named(mn, current.lut[id - kLUTR][index]);
        }
        if (BlemishPosition(id, colour, axis)) {
            int32_t index = 0;
            if (!ParseInt(arg, index) || index < 1 || index > kBlemishEntries)
                return kErrBadParameter;
            return Named(mn, current.blemish[colour][index - 1][axis]);
        }
        if (!arg.empty()) return kErrBadParameter;
        if (id >= kLUTSR && id <= kLUTSB) {
            const int32_t value = current.gamma[id - kLUTSR][streamPos];
            streamPos = (streamPos + 1) % kGammaEntries;
            return Named(mn, value);
        }
        return Named(mn, *PlainValue(id));
    }

    std::string Set(int id, const std::string& arg) {
        if (IsReadOnly(id)) return kErrReadOnly;
        int colour = 0, axis = 0;
        if (id >= kLUTR && id <= kLUTB) {
            int32_t index = 0, value = 0;
            if (!ParsePair(arg, index, value) || index < 0 || index >= kLutEntries)
                return kErrBadParameter;
            current.lut[id - kLUTR][index] = std::clamp(value, 0, kLutMaxValue);
            return kComplete;
        }
        if (BlemishPosition(id, colour, axis)) {
            int32_t index = 0, value = 0;
            if (!ParsePair(arg, index, value) || index < 1 || index > kBlemishEntries)
                return kErrBadParameter;
            current.blemish[colour][index - 1][axis] =
                std::clamp(value, -1, BlemishLimit(id, axis));
            return kComplete;
        }
        int32_t v = 0;
        if (!ParseInt(arg, v)) return kErrBadParameter;
        if (id >= kLUTSR && id <= kLUTSB) {
            current.gamma[id - kLUTSR][streamPos] = std::clamp(v, 0, kLutMaxValue);
            streamPos = (streamPos + 1) % kGammaEntries;
            return kComplete;
        }
        if (const int c = BlemishClearColour(id); c >= 0) {
            if (v < 1 || v > kBlemishEntries) return kErrBadParameter;
            current.blemish[c][v - 1] = {-1, -1};
            return kComplete;
        }
        return SetPlain(id, v);
    }

    static bool IsRegionCommand(int id) {
        return id == kWTC || id == kOFC || id == kHTL || id == kOFL ||
               (id >= kMRW0 && id < kMROY0 + 8);
    }

    std::string SetPlain(int id, int32_t v) {
        // Region limits follow the sensor and the binning, not the table.
        if (!IsRegionCommand(id)) v = RuleOf(id).Clamp(v);
        switch (id) {
            case kWTC:
            case kOFC:
            case kHTL:
            case kOFL:
                V(id) = v;
                FitMain();
                return kComplete;
            case kHB:
            case kVB: {
                const bool horizontal = id == kHB;
                RescaleForBinning(V(horizontal ? kWTC : kHTL), V(horizontal ? kOFC : kOFL), V(id),
                                  v);
                V(id) = v;
                FitMain();
                for (int e = kPE; e <= kPEB; ++e) V(e) = std::max(V(e), ExposureFloor());
                return kComplete;
            }
            case kAGC:
                if (v == 1) {
                    GainOnce();
                    v = 0;
                }
                break;
            case kASC:
                if (v == 1) {
                    ExposureOnce();
                    v = 0;
                }
                break;
            case kAWB:
                if (v == 1 || v == 3) {
                    WhiteBalanceOnce(v);
                    v = 0;
                }
                break;
            case kRS:
                V(kSDRS) = 1;  // Succeeded
                v = 0;
                break;
            case kBMRCW:
                DetectBlemishes();
                v = 0;
                break;
            case kSTRG:
                SoftTrigger();
                v = 0;
                break;
            case kCR0:
            case kCR0 + 3:
            case kCR0 + 6:
                V(id + 1) = 0;
                v = 0;
                break;
            case kSQRST:
                V(kSQIDX) = V(kSQSS);
                v = 0;
                break;
            case kSA:
            case kSA00:
                if (v < 0 || v >= kUserSetAreas) return kErrBadParameter;
                StoreArea(v);
                break;
            case kLD:
                if (v < 0 || v >= kUserSetAreas) return kErrBadParameter;
                LoadArea(v);
                break;
            case kULCK:
                if (v != unlockNumber) return kErrUnlock;
                unlocked = true;
                return kComplete;
            case kCRS00: PowerOn(); return kComplete;
            default:
                if (id >= kPE && id <= kPEB) v = std::max(v, ExposureFloor());
                if (id >= kMRW0 && id < kMROY0 + 8) {
                    V(id) = v;
                    FitMulti((id - kMRW0) % 8);
                    return kComplete;
                }
                break;
        }
        V(id) = v;
        return kComplete;
    }

    // ---- faults ----------------------------------------------------------------------------

    // The fault of this kind that applies to a request with this mnemonic (or its sequencer
    // field name, or the whole request, as "SA=2"); nullptr when none.
    Fault* Match(FaultKind kind, const std::string& mnemonic, const std::string& base,
                 const std::string& request) {
        for (Fault& f : faults) {
            if (f.kind != kind || f.count == 0) continue;
            if (f.AppliesToEveryRequest() || f.mnemonic == mnemonic ||
                (!base.empty() && f.mnemonic == base) || f.mnemonic == request) {
                return &f;
            }
        }
        return nullptr;
    }

    void Consume(Fault* f) {
        if (f->count > 0) --f->count;
    }

    void DropSpentFaults() {
        faults.erase(std::remove_if(faults.begin(), faults.end(),
                                    [](const Fault& f) { return f.count == 0; }),
                     faults.end());
    }

    std::string ValueNamed(const std::string& other, const std::string& answer) const {
        const size_t eq = answer.find('=');
        if (eq != std::string::npos) return other + answer.substr(eq);
        const int id = CommandTable::FindByMnemonic(other);
        std::optional<int32_t> value;
        if (id >= 0 && !IsTextCommand(id)) value = PlainValue(id);
        if (id >= 0 && IsTextCommand(id)) return other + "=" + TextOf(id);
        return other + "=" + std::to_string(value.value_or(0));
    }

    Reply Exchange(const std::string& line) {
        const std::string text = StripLineEnd(line);
        Record(true, text);
        Reply reply;
        for (std::string& bytes : lateLines) {
            Record(false, StripLineEnd(bytes));
            reply.lines.push_back(std::move(bytes));
        }
        lateLines.clear();

        for (Fault& f : faults) {
            if (f.kind == FaultKind::kDisconnect && f.count != 0 && --f.afterLines <= 0) {
                reply.hangUp = true;
                f.count = 0;
            }
        }

        // Our own reply texts coming back (a client with echo on) get no answer, so the camera
        // can never talk to itself.
        if (text == kComplete || text.rfind("ERR ", 0) == 0) {
            DropSpentFaults();
            return reply;
        }

        const std::string norm = Normalise(text);
        const std::string mn = norm.substr(0, std::min(norm.find_first_of("=?"), norm.size()));
        std::string base;
        int field = -1;
        std::string_view indexText;
        if (SplitSequencer(mn, field, indexText)) base = SequencerFieldName(field);

        if (Fault* f = Match(FaultKind::kSilence, mn, base, norm)) {
            Consume(f);
            DropSpentFaults();
            return reply;
        }
        std::optional<std::string> answer;
        bool terminate = true;
        if (Fault* f = Match(FaultKind::kError, mn, base, norm)) {
            Consume(f);
            answer = f->text;
        } else {
            answer = Execute(text);
            if (answer) {
                if (Fault* w = Match(FaultKind::kWrongMnemonic, mn, base, norm)) {
                    Consume(w);
                    answer = ValueNamed(w->text, *answer);
                } else if (Fault* g = Match(FaultKind::kGarbage, mn, base, norm)) {
                    Consume(g);
                    answer = std::string(kGarbageLine);
                } else if (Fault* o = Match(FaultKind::kOverflow, mn, base, norm)) {
                    Consume(o);
                    answer = std::string(kOverflowBytes, 'X');
                    terminate = false;
                }
            }
        }
        if (Fault* p = Match(FaultKind::kPreface, mn, base, norm)) {
            Consume(p);
            Record(false, p->text);
            reply.lines.push_back(p->text + "\r\n");
        }
        if (answer) {
            if (Fault* d = Match(FaultKind::kDelay, mn, base, norm)) {
                Consume(d);
                reply.delayMs = d->delayMs;
            }
            std::string bytes = *answer + (terminate ? "\r\n" : "");
            if (Fault* l = Match(FaultKind::kLate, mn, base, norm)) {
                Consume(l);
                lateLines.push_back(std::move(bytes));
            } else {
                Record(false, *answer);
                reply.lines.push_back(std::move(bytes));
            }
        }
        if (Fault* u = Match(FaultKind::kUnsolicited, mn, base, norm)) {
            Consume(u);
            Record(false, u->text);
            reply.lines.push_back(u->text + "\r\n");
        }
        DropSpentFaults();
        return reply;
    }

    // ---- state file ------------------------------------------------------------------------

    std::string StateText() const {
        std::ostringstream out;
        out << kStateHeader << '\n';
        out << "TEXT ID " << cameraId << '\n';
        out << "TEXT UD " << userId << '\n';
        out << "TEXT DV " << deviceVersion << '\n';
        const CameraSettings defaults = Defaults();
        for (int a = 0; a < kUserSetAreas; ++a) {
            if (!areas[a]) continue;
            out << "AREA " << a << '\n';
            areas[a]->WriteDiff(out, defaults);
        }
        out << "END\n";
        return out.str();
    }

    bool ApplyStateText(std::istream& in, std::string& error) {
        std::string line;
        if (!std::getline(in, line) || StripLineEnd(line) != kStateHeader) {
            error = "not a zadizavu-sim state file (first line is not \"" +
                    std::string(kStateHeader) + "\")";
            return false;
        }
        std::string id = cameraId, ud = userId, dv = deviceVersion;
        std::array<std::optional<CameraSettings>, kUserSetAreas> loaded;
        int area = -1;
        int number = 1;
        bool ended = false;
        const CameraSettings defaults = Defaults();
        while (std::getline(in, line)) {
            ++number;
            line = StripLineEnd(line);
            if (line.empty() || line[0] == '#') continue;
            bool ok = true;
            if (line == "END") {
                ended = true;
                break;
            } else if (line.rfind("TEXT ", 0) == 0) {
                const std::string rest = line.substr(5);
                const std::string key = rest.substr(0, rest.find(' '));
                const std::string value =
                    rest.size() > key.size() ? rest.substr(key.size() + 1) : std::string();
                if (key == "ID") {
                    id = value;
                } else if (key == "UD") {
                    ud = value;
                } else if (key == "DV") {
                    dv = value;
                } else {
                    ok = false;
                }
            } else if (line.rfind("AREA ", 0) == 0) {
                int32_t a = -1;
                ok = ParseInt(line.substr(5), a) && a >= 0 && a < kUserSetAreas;
                if (ok) {
                    area = a;
                    loaded[a] = defaults;
                }
            } else {
                ok = area >= 0 && loaded[area]->ApplyLine(line);
            }
            if (!ok) {
                error = "line " + std::to_string(number) + " not understood: " + line;
                return false;
            }
        }
        if (!ended) {
            error = "the file ends without its END line (truncated?)";
            return false;
        }
        cameraId = id;
        userId = ud;
        deviceVersion = dv;
        areas = loaded;
        PowerOn();
        return true;
    }
};

// ---- Camera ------------------------------------------------------------------------------------

std::string Camera::DefaultModelName(int model) { return std::string(CameraModels::Of(model).name); }

int Camera::ModelOfName(const std::string& name) { return CameraModels::OfName(name); }

Camera::Camera(int model) : state_(std::make_unique<State>(model)) {}
Camera::~Camera() = default;

std::vector<std::string> Camera::HandleLine(const std::string& line) {
    return Exchange(line).lines;
}

Reply Camera::Exchange(const std::string& line) {
    Reply reply;
    std::function<void()> flash;
    {
        std::lock_guard lock(mutex_);
        reply = state_->Exchange(line);
        if (state_->flashChanged) {
            state_->flashChanged = false;
            flash = state_->flashHandler;
        }
    }
    if (flash) flash();
    return reply;
}

std::string Camera::Evaluate(const std::string& line) {
    std::function<void()> flash;
    std::optional<std::string> answer;
    {
        std::lock_guard lock(mutex_);
        answer = state_->Execute(line);
        if (state_->flashChanged) {
            state_->flashChanged = false;
            flash = state_->flashHandler;
        }
    }
    if (flash) flash();
    return answer.value_or(std::string());
}

void Camera::SetModelName(const std::string& name) {
    std::lock_guard lock(mutex_);
    state_->ApplyModelName(name);
}

std::string Camera::ModelName() const {
    std::lock_guard lock(mutex_);
    return state_->modelName;
}

int Camera::Model() const {
    std::lock_guard lock(mutex_);
    return state_->model;
}

int Camera::SensorWidth() const {
    std::lock_guard lock(mutex_);
    return state_->sensor.width;
}

int Camera::SensorHeight() const {
    std::lock_guard lock(mutex_);
    return state_->sensor.height;
}

std::optional<int32_t> Camera::Value(const std::string& mnemonic) const {
    const std::string mn = Normalise(mnemonic);
    std::lock_guard lock(mutex_);
    const int id = CommandTable::FindByMnemonic(mn);
    int field = -1;
    std::string_view indexText;
    if ((id < 0 || (id >= kFirstSequencerId && id <= kLastSequencerId)) &&
        SplitSequencer(mn, field, indexText)) {
        int32_t entry = 0;
        if (!ParseInt(indexText, entry) || entry < 1 || entry > kSequencerEntries)
            return std::nullopt;
        return state_->current.Sequencer(entry, field);
    }
    if (id < 0 || IsTextCommand(id)) return std::nullopt;
    return state_->PlainValue(id);
}

std::optional<std::string> Camera::Text(const std::string& mnemonic) const {
    const int id = CommandTable::FindByMnemonic(Normalise(mnemonic));
    if (id < 0 || !IsTextCommand(id)) return std::nullopt;
    std::lock_guard lock(mutex_);
    return state_->TextOf(id);
}

void Camera::SetUnlockNumber(int32_t number) {
    std::lock_guard lock(mutex_);
    state_->unlockNumber = number;
}

int32_t Camera::UnlockNumber() const {
    std::lock_guard lock(mutex_);
    return state_->unlockNumber;
}

void Camera::SetSupportedRates(int32_t mask) {
    std::lock_guard lock(mutex_);
    state_->supportedRates = mask;
}

void Camera::SetXmlVersion(int32_t version) {
    std::lock_guard lock(mutex_);
    state_->xmlVersion = version;
}

void Camera::SetFirmwareVersion(const std::string& text) {
    std::lock_guard lock(mutex_);
    state_->firmware = StripLineEnd(text);
}

void Camera::SetFpgaVersion(const std::string& text) {
    std::lock_guard lock(mutex_);
    state_->fpga = StripLineEnd(text);
}

void Camera::SetTemperature(int32_t raw) {
    std::lock_guard lock(mutex_);
    state_->temperature = raw;
}

void Camera::PowerOn() {
    std::lock_guard lock(mutex_);
    state_->PowerOn();
}

bool Camera::SaveState(const std::string& path, std::string& error) const {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        text = state_->StateText();
    }
    // By the rules of every file the tools write: whole or not at all, no planted link followed.
    AtomicFileWriter file(path);
    if (!file.IsOpen() || !file.Write(text) || !file.Commit()) {
        error = "cannot write " + path + (file.Problem().empty() ? "" : ": " + file.Problem());
        return false;
    }
    return true;
}

bool Camera::LoadState(const std::string& path, std::string& error) {
    // Four user sets and three IDs: a state file is a few kilobytes.
    static constexpr InputFile::Kind kStateFile{"a simulator state file", 1024u * 1024u};
    std::string text, reason;
    if (InputFile::Read(path, kStateFile, text, reason) != InputFile::Outcome::kOk) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    std::istringstream in(text);
    std::lock_guard lock(mutex_);
    if (!state_->ApplyStateText(in, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void Camera::SetFlashChangedHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    state_->flashHandler = std::move(handler);
}

void Camera::SetFault(const Fault& fault) {
    std::lock_guard lock(mutex_);
    Fault f = fault;
    f.mnemonic = f.AppliesToEveryRequest() ? "*" : Normalise(f.mnemonic);
    auto& faults = state_->faults;
    faults.erase(std::remove_if(faults.begin(), faults.end(),
                                [&](const Fault& old) {
                                    return old.kind == f.kind &&
                                           (old.kind == FaultKind::kDisconnect ||
                                            old.mnemonic == f.mnemonic);
                                }),
                 faults.end());
    faults.push_back(f);
}

void Camera::ClearFault(FaultKind kind, const std::string& mnemonic) {
    std::lock_guard lock(mutex_);
    const std::string mn = mnemonic.empty() || mnemonic == "*" ? "*" : Normalise(mnemonic);
    auto& faults = state_->faults;
    faults.erase(std::remove_if(faults.begin(), faults.end(),
                                [&](const Fault& f) {
                                    return f.kind == kind &&
                                           (kind == FaultKind::kDisconnect || f.mnemonic == mn);
                                }),
                 faults.end());
}

void Camera::ClearFaults() {
    std::lock_guard lock(mutex_);
    state_->faults.clear();
    state_->lateLines.clear();
}

std::vector<Fault> Camera::Faults() const {
    std::lock_guard lock(mutex_);
    return state_->faults;
}

void Camera::SetBaudPace(int baud) {
    std::lock_guard lock(mutex_);
    state_->baudPace = std::max(0, baud);
}

int Camera::BaudPace() const {
    std::lock_guard lock(mutex_);
    return state_->baudPace;
}

std::vector<TranscriptLine> Camera::Transcript() const {
    std::lock_guard lock(mutex_);
    return {state_->transcript.begin(), state_->transcript.end()};
}

std::string Camera::TranscriptText(bool withTimes) const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const TranscriptLine& line : state_->transcript) {
        if (withTimes) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "[%8lld ms] ", static_cast<long long>(line.ms));
            out += stamp;
        }
        out += line.received ? "Rx: " : "Tx: ";
        out += line.text;
        out += '\n';
    }
    return out;
}

void Camera::ClearTranscript() {
    std::lock_guard lock(mutex_);
    state_->transcript.clear();
}

std::vector<std::string> Camera::ReceivedLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const TranscriptLine& line : state_->transcript) {
        if (line.received) lines.push_back(line.text);
    }
    return lines;
}

void Camera::SetTranscriptSink(std::function<void(const TranscriptLine&)> sink) {
    std::lock_guard lock(mutex_);
    state_->sink = std::move(sink);
}

void Camera::SetTranscriptLimit(size_t lines) {
    std::lock_guard lock(mutex_);
    state_->transcriptLimit = std::max<size_t>(1, lines);
    while (state_->transcript.size() > state_->transcriptLimit) state_->transcript.pop_front();
}

}  // namespace zz::sim
