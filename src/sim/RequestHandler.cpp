/*
 * Turns one request line into the camera's reply text. Execute normalises the line, splits it at
 * the first '=' or '?' into mnemonic, operator and argument, and reports each request to the gamma
 * stream. It then dispatches: a sequencer field with an entry index goes to SequencerRequest, text
 * commands go to TextQuery or TextSet, and everything else goes to Query or Set, with Set passing
 * plain integers on to SetPlain. All state lives in the referenced parameter store, flash memory,
 * gamma stream and device info. The handler itself holds only the CameraFunctions built on the
 * parameters and the power-on callback.
 */
#include "sim/RequestHandler.h"

#include <algorithm>
#include <utility>

#include "command/CommandTable.h"
#include "sim/CommandIds.h"
#include "sim/FlashMemory.h"
#include "sim/GammaStream.h"
#include "sim/ParameterStore.h"
#include "sim/RequestText.h"

namespace zz::sim {

namespace {

// Builds a value reply, for example ("GA", 100) gives "GA=100".
std::string Named(const std::string& mnemonic, int32_t value) {
    return mnemonic + "=" + std::to_string(value);
}

}  // namespace

RequestHandler::RequestHandler(ParameterStore& params, FlashMemory& flash, GammaStream& stream,
                               DeviceInfo& device, std::function<void()> powerOn)
    : params_(params),
      flash_(flash),
      stream_(stream),
      device_(device),
      functions_(params),
      powerOn_(std::move(powerOn)) {}

std::optional<std::string> RequestHandler::Execute(std::string_view raw) {
    // Normalising drops blanks and line ends and upper-cases the line, so "ga = 5\r\n" becomes
    // "GA=5". A blank line becomes empty and gets no reply at all.
    const std::string norm = Normalise(raw);
    if (norm.empty()) return std::nullopt;
    const size_t pos = norm.find_first_of("=?");
    // A line with no '=' or '?' ("GA"), one that starts with an operator ("=5"), or one whose
    // mnemonic holds other characters ("G-A?") is a syntax error. It is still reported to the
    // stream, with id -1 and '?'.
    if (pos == std::string::npos || pos == 0 || !IsAlnum(std::string_view(norm).substr(0, pos))) {
        stream_.Track(-1, '?', {});
        return kErrSyntax;
    }
    // Only the first operator splits the line, so "GA=?" gives op '=' and arg "?", which then
    // fails as a bad parameter.
    const std::string mn = norm.substr(0, pos);
    const char op = norm[pos];
    const std::string arg = norm.substr(pos + 1);

    const int id = CommandTable::FindByMnemonic(mn);
    // Tracking happens before any further check, so unknown commands and bad arguments reach the
    // stream too.
    stream_.Track(id, op, arg);
    int field = -1;
    int32_t entry = 0;
    // Sequencer names are tried before the unknown-id test, so an indexed name such as "SQW5" is
    // served even when the table has no id for it. A bad entry index answers bad parameter.
    switch (ParseSequencerName(mn, id, field, entry)) {
        case SequencerName::kBadEntry: return kErrBadParameter;
        case SequencerName::kEntry: return SequencerRequest(field, entry, op, arg);
        case SequencerName::kNone: break;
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

std::string RequestHandler::SequencerRequest(int field, int entry, char op,
                                             const std::string& arg) {
    // slot refers into the current settings, so writing it changes that sequencer entry directly.
    CameraSettings& current = params_.Current();
    const std::string name = SequencerFieldName(field) + std::to_string(entry);
    int32_t& slot = current.Sequencer(entry, field);
    // A query takes no argument; "SQW5?" answers with the field name plus the entry, for example
    // "SQW5=640".
    if (op == '?') return arg.empty() ? Named(name, slot) : kErrBadParameter;
    int32_t v = 0;
    if (!ParseInt(arg, v)) return kErrBadParameter;
    // Width, height and offsets are left unclamped here, the same way SetPlain skips region
    // commands; every other field is clamped by its rule.
    if (field != kSqW && field != kSqH && field != kSqOX && field != kSqOY)
        v = SequencerRule(field).Clamp(v);
    if (field == kSqHB || field == kSqVB) {
        const bool horizontal = field == kSqHB;
        // The old binning (still in slot) and the new one v are both passed, so width or height
        // and the offset of the same entry are rescaled before the new binning is stored.
        RescaleForBinning(current.Sequencer(entry, horizontal ? kSqW : kSqH),
                          current.Sequencer(entry, horizontal ? kSqOX : kSqOY), slot, v);
    }
    slot = v;
    // FitEntry runs after the store, so it sees the new value of that one entry.
    params_.FitEntry(entry);
    return kComplete;
}

std::string RequestHandler::TextQuery(int id, const std::string& mn, const std::string& arg) const {
    // A text query takes no argument. The reply uses the upper-cased mnemonic but returns the
    // stored text unchanged.
    if (!arg.empty()) return kErrBadParameter;
    return mn + "=" + TextOf(id);
}

std::string RequestHandler::TextOf(int id) const {
    switch (id) {
        case kVN: return device_.firmware;
        case kMD:
        // MD and MD00 both read the model name. Any id not listed gives an empty text.
        case kMD00: return params_.ModelName();
        case kUD: return flash_.userId;
        case kDV: return flash_.deviceVersion;
        case kID: return flash_.cameraId;
        case kFPVN: return device_.fpga;
        default: return {};
    }
}

std::string RequestHandler::TextSet(int id, const std::string& text) {
    switch (id) {
        case kUD:
        case kDV:
            // UD and DV accept 0 to 16 characters. Setting either one marks the flash as changed.
            if (text.size() > 16) return kErrBadParameter;
            (id == kUD ? flash_.userId : flash_.deviceVersion) = text;
            flash_.changed = true;
            return kComplete;
        case kID: {
            // One unlock allows exactly one write attempt.
            const bool allowed = device_.unlocked;
            device_.unlocked = false;
            if (!allowed) return kErrLocked;
            if (text.size() > 10) return kErrBadParameter;
            flash_.cameraId = text;
            flash_.changed = true;
            return kComplete;
        }
        case kMD00:
            // MD00 needs 1 to 32 characters. It goes to the parameter store, not the flash, so it
            // does not set flash_.changed.
            if (text.empty() || text.size() > 32) return kErrBadParameter;
            params_.ApplyModelName(text);
            return kComplete;
        // Other text commands, such as VN, MD and FPVN, are read only.
        default: return kErrReadOnly;
    }
}

std::optional<int32_t> RequestHandler::PlainValue(int id) const {
    const CameraSettings& current = params_.Current();
    switch (id) {
        case kTMP0: return device_.temperature;
        case kXMLVR: return device_.xmlVersion;
        case kSBDRT: return device_.supportedRates;
        case kBNUM:
            // BNUM is the sum of the blemish counts of colours 0, 1 and 2.
            return current.BlemishCount(0) + current.BlemishCount(1) + current.BlemishCount(2);
        default: break;
    }
    if (const int c = BlemishCountColour(id); c >= 0) return current.BlemishCount(c);
    int colour = 0, axis = 0;
    // The LUT id range and the blemish-position ids have no single value, so they give nullopt.
    // Everything else is read from current.values.
    if ((id >= kLUTSR && id <= kLUTB) || BlemishPosition(id, colour, axis)) return std::nullopt;
    return current.values[id];
}

std::string RequestHandler::Query(int id, const std::string& mn, const std::string& arg) {
    const CameraSettings& current = params_.Current();
    int colour = 0, axis = 0;
    if (id >= kLUTR && id <= kLUTB) {
        int32_t index = 0;
        // A LUT query takes a 0-based index argument, so "5" reads lut[table][5]. The index must
        // be inside 0..kLutEntries-1.
        if (!ParseInt(arg, index) || index < 0 || index >= kLutEntries) return kErrBadParameter;
        return Named(mn, current.lut[id - kLUTR][index]);
    }
    if (BlemishPosition(id, colour, axis)) {
        int32_t index = 0;
        // Blemish indices are 1-based: argument 1 reads blemish[colour][0][axis].
        if (!ParseInt(arg, index) || index < 1 || index > kBlemishEntries) return kErrBadParameter;
        return Named(mn, current.blemish[colour][index - 1][axis]);
    }
    if (!arg.empty()) return kErrBadParameter;
    // Each gamma query calls stream_.Next() once, so the stream decides which entry is read.
    // Repeated queries therefore move through the table.
    if (id >= kLUTSR && id <= kLUTSB) return Named(mn, current.gamma[id - kLUTSR][stream_.Next()]);
    return Named(mn, *PlainValue(id));
}

std::string RequestHandler::Set(int id, const std::string& arg) {
    // The read-only check comes first, so a read-only command with a malformed argument still
    // answers read only.
    if (IsReadOnly(id)) return kErrReadOnly;
    CameraSettings& current = params_.Current();
    int colour = 0, axis = 0;
    if (id >= kLUTR && id <= kLUTB) {
        int32_t index = 0, value = 0;
        if (!ParsePair(arg, index, value) || index < 0 || index >= kLutEntries)
            return kErrBadParameter;
        // The value is clamped, not rejected: "3,-7" stores 0 at entry 3.
        current.lut[id - kLUTR][index] = std::clamp(value, 0, kLutMaxValue);
        return kComplete;
    }
    if (BlemishPosition(id, colour, axis)) {
        int32_t index = 0, value = 0;
        if (!ParsePair(arg, index, value) || index < 1 || index > kBlemishEntries)
            return kErrBadParameter;
        current.blemish[colour][index - 1][axis] =
            std::clamp(value, -1, params_.BlemishLimit(id, axis));
        return kComplete;
    }
    int32_t v = 0;
    if (!ParseInt(arg, v)) return kErrBadParameter;
    if (id >= kLUTSR && id <= kLUTSB) {
        // A gamma write goes to the entry the stream hands out next, the same way queries do.
        current.gamma[id - kLUTSR][stream_.Next()] = std::clamp(v, 0, kLutMaxValue);
        return kComplete;
    }
    if (const int c = BlemishClearColour(id); c >= 0) {
        // The argument is the 1-based entry to clear; both its coordinates become -1.
        if (v < 1 || v > kBlemishEntries) return kErrBadParameter;
        current.blemish[c][v - 1] = {-1, -1};
        return kComplete;
    }
    return SetPlain(id, v);
}

std::string RequestHandler::SetPlain(int id, int32_t v) {
    // Region limits follow the sensor and the binning, not the table.
    if (!IsRegionCommand(id)) v = RuleOf(id).Clamp(v);
    switch (id) {
        case kWTC:
        case kOFC:
        case kHTL:
        case kOFL:
            params_.V(id) = v;
            // FitMain runs after the raw value is stored, so it adjusts the region that contains
            // the new value.
            params_.FitMain();
            return kComplete;
        case kHB:
        case kVB: {
            const bool horizontal = id == kHB;
            // The width or height and the offset on the same axis are rescaled from the old
            // binning to v before v is stored. After FitMain, every exposure kPE..kPEB is raised
            // to at least the exposure floor.
            RescaleForBinning(params_.V(horizontal ? kWTC : kHTL),
                              params_.V(horizontal ? kOFC : kOFL), params_.V(id), v);
            params_.V(id) = v;
            params_.FitMain();
            for (int e = kPE; e <= kPEB; ++e)
                params_.V(e) = std::max(params_.V(e), params_.ExposureFloor());
            return kComplete;
        }
        case kAGC:
            // Writing 1 runs the one-shot function and stores 0, so a later read shows 0. Other
            // values are stored as sent. AWB does the same for 1 and 3.
            if (v == 1) {
                functions_.GainOnce();
                v = 0;
            }
            break;
        case kASC:
            if (v == 1) {
                functions_.ExposureOnce();
                v = 0;
            }
            break;
        case kAWB:
            if (v == 1 || v == 3) {
                functions_.WhiteBalanceOnce(v);
                v = 0;
            }
            break;
        case kRS:
            // The value written is ignored: SDRS becomes 1 and RS itself reads back 0.
            params_.V(kSDRS) = 1;  // Succeeded
            v = 0;
            break;
        case kBMRCW:
            functions_.DetectBlemishes();
            v = 0;
            break;
        case kSTRG:
            functions_.SoftTrigger();
            v = 0;
            break;
        case kCR0:
        case kCR0 + 3:
        case kCR0 + 6:
            // These three commands clear the id that follows each of them and read back 0.
            params_.V(id + 1) = 0;
            v = 0;
            break;
        case kSQRST:
            // The sequencer index restarts from the value of SQSS.
            params_.V(kSQIDX) = params_.V(kSQSS);
            v = 0;
            break;
        case kSA:
        case kSA00:
            if (v < 0 || v >= kUserSetAreas) return kErrBadParameter;
            // The current settings are stored in flash area v (0..kUserSetAreas-1), and v itself
            // is stored afterwards.
            flash_.Store(v, params_.Current());
            break;
        case kLD:
            if (v < 0 || v >= kUserSetAreas) return kErrBadParameter;
            // v is written after the load, so the loaded settings keep it.
            params_.Load(flash_.Area(v));
            break;
        case kULCK:
            if (v != device_.unlockNumber) return kErrUnlock;
            device_.unlocked = true;
            // The unlock number is checked but not stored as a value.
            return kComplete;
        case kCRS00: powerOn_(); return kComplete;
        default:
            // Exposure writes are raised to the floor. Multi-region ids are stored and then fitted
            // per region: kMRW0+10 fits region 10 % 8 = 2.
            if (id >= kPE && id <= kPEB) v = std::max(v, params_.ExposureFloor());
            if (id >= kMRW0 && id < kMROY0 + 8) {
                params_.V(id) = v;
                params_.FitMulti((id - kMRW0) % 8);
                return kComplete;
            }
            break;
    }
    params_.V(id) = v;
    return kComplete;
}

}  // namespace zz::sim
