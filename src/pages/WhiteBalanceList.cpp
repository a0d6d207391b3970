/*
 * Fills the white-balance list from one of three fixed entry tables, chosen by individual gain and
 * the exposure-time mode, and maps between list positions and camera codes. Rebuild swaps the
 * entries, selects the first one and then always runs ApplyEnableRule, so the enable state follows
 * even when the entries stay. CodeAt and IndexOf read the item data that Rebuild stored with each
 * entry.
 */
#include "pages/WhiteBalanceList.h"

#include <vector>

namespace zz {

namespace {

// One list entry: the text shown and the camera code stored as the entry's item data.
struct Entry {
    const char* text;
    int code;
};

const std::vector<Entry> kCommonEntries = {
    {"Off", WhiteBalanceList::kOff},
    {"Once", WhiteBalanceList::kOnce},
    {"Continuous", WhiteBalanceList::kContinuous},
    {"Preset3200K", WhiteBalanceList::kPreset3200K},
    {"Preset5000K", WhiteBalanceList::kPreset5000K},
    {"Preset6500K", WhiteBalanceList::kPreset6500K},
    {"Preset7500K", WhiteBalanceList::kPreset7500K},
};

// Individual exposure time inserts the two exposure-based modes between Continuous and the
// presets, giving nine entries.
const std::vector<Entry> kIndividualEntries = {
    {"Off", WhiteBalanceList::kOff},
    {"Once", WhiteBalanceList::kOnce},
    {"Continuous", WhiteBalanceList::kContinuous},
    {"ExposureOnce", WhiteBalanceList::kExposureOnce},
    {"ExposureContinuous", WhiteBalanceList::kExposureContinuous},
    {"Preset3200K", WhiteBalanceList::kPreset3200K},
    {"Preset5000K", WhiteBalanceList::kPreset5000K},
    {"Preset6500K", WhiteBalanceList::kPreset6500K},
    {"Preset7500K", WhiteBalanceList::kPreset7500K},
};

// Individual gain leaves only the modes that balance by exposure.
const std::vector<Entry> kIndividualGainEntries = {
    {"Off", WhiteBalanceList::kOff},
    {"ExposureOnce", WhiteBalanceList::kExposureOnce},
    {"ExposureContinuous", WhiteBalanceList::kExposureContinuous},
};

}  // namespace

void WhiteBalanceList::Rebuild() {
    const bool individualGain = ctx_.IndividualGainOn();
    const bool individualTime =
        ctx_.Selection(ctl::kExposureTimeMode) == 1;  // "Common", "Individual"

    // Cases: gain off and Common gives the 7 common entries; gain off and Individual gives 9; gain
    // on and Individual gives 3; gain on and Common leaves entries null, so the list keeps what it
    // had.
    const std::vector<Entry>* entries = nullptr;
    if (!individualGain) {
        entries = individualTime ? &kIndividualEntries : &kCommonEntries;
    } else if (individualTime) {
        entries = &kIndividualGainEntries;
    }
    if (entries != nullptr) {
        ControlModel& model = ctx_.Model();
        model.ClearEntries(ctl::kBalanceWhiteAutoMode);
        for (const Entry& entry : *entries)
            model.AddEntry(ctl::kBalanceWhiteAutoMode, entry.text, entry.code);
        // Index 0 is "Off" in every table, so a rebuild always leaves white balance on Off.
        ctx_.Select(ctl::kBalanceWhiteAutoMode, 0);
    }
    ApplyEnableRule();
}

void WhiteBalanceList::ApplyEnableRule() {
    const bool individualGain = ctx_.IndividualGainOn();
    const bool individualTime = ctx_.Selection(ctl::kExposureTimeMode) == 1;
    const bool bypassed = ctx_.Selection(ctl::kVideoProcessBypassMode) == 1;
    // Gain auto and individual gain exclude each other; the balance list needs a mode to offer.
    const bool listUsable = !individualGain || individualTime;
    ctx_.Enable({ctl::kBalanceWhiteAutoMode, ctl::kBalanceWhiteAutoModeLabel},
                listUsable && !bypassed);
    // The gain-auto list ignores exposure-time mode; only individual gain and the bypass lock it.
    ctx_.Enable({ctl::kGainAutoMode, ctl::kGainAutoModeLabel}, !individualGain && !bypassed);
}

int WhiteBalanceList::CodeAt(int index) const {
    return ctx_.ItemCode(ctl::kBalanceWhiteAutoMode, index);
}

int WhiteBalanceList::IndexOf(int code) const {
    const ControlState* list = ctx_.Model().Find(ctl::kBalanceWhiteAutoMode);
    // A list missing from the model answers -1, the same as an unknown code.
    if (list == nullptr) return -1;
    for (size_t i = 0; i < list->entries.size(); ++i) {
        // The first match wins; with the individual-gain table, code 4 (ExposureContinuous) gives
        // index 2.
        if (list->entries[i].itemData == code) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace zz
