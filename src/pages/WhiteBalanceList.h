#pragma once
// The entries of the white-balance list follow individual gain and exposure-time mode; the
// trigger page rebuilds it after either changes and the bypass rule of the image processing page
// selects in it by camera code. Each entry carries its camera code.
#include "pages/PageContext.h"

namespace zz {

class WhiteBalanceList {
public:
    // Camera codes of the white-balance modes.
    enum Code : int {
        kOff = 0,
        kOnce = 1,
        kContinuous = 2,
        kExposureOnce = 3,
        kExposureContinuous = 4,
        kPreset3200K = 5,
        kPreset5000K = 6,
        kPreset6500K = 7,
        kPreset7500K = 8,
    };

    explicit WhiteBalanceList(PageContext& ctx) : ctx_(ctx) {}

    // Rebuilds the entries for the current individual gain and exposure-time mode (selecting the
    // first) and applies the enable rule; with individual gain on and a common exposure time the
    // entries stay as they are.
    void Rebuild();
    // Enables the list, the gain-auto list and their labels as individual gain and exposure-time
    // mode allow; while the video process bypass is on both stay locked.
    void ApplyEnableRule();
    // Camera code of entry index; 0 (Off) for an index outside the list.
    int CodeAt(int index) const;
    // Index of the entry with that code, or -1.
    int IndexOf(int code) const;

private:
    PageContext& ctx_;
};

}  // namespace zz
