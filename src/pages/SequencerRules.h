#pragma once
// The sequencer entry's enable rules that follow the trigger page's exposure-time mode and
// individual gain, and the reset button that follows the sequencer mode. The trigger page runs the
// first two after its own rules; the reload runs all three in the order EnableRuleOrder gives.
#include <array>

#include "pages/PageContext.h"

namespace zz {

class SequencerRules {
public:
    static constexpr int kExposureTimeMode = 1368;
    static constexpr int kSequencerMode = 2901;
    static constexpr std::array<int, 2> kCommonExposure = {2795, 2796};
    static constexpr std::array<int, 6> kColourExposures = {2912, 2913, 2914, 2915, 2916, 2917};
    static constexpr std::array<int, 2> kAnalogAll = {2793, 2794};
    static constexpr std::array<int, 2> kAnalogGreen = {2918, 2919};
    static constexpr int kReset = 2571;

    explicit SequencerRules(PageContext& ctx) : ctx_(ctx) {}

    // "Common": the entry's common exposure; "Individual": its red, green and blue exposures.
    void ApplyExposureRule();
    // Individual gain off: the entry's analog all gain; on: its analog green gain.
    void ApplyGainRule();
    // "Reset" only while the sequencer runs.
    void ApplyResetRule();

private:
    PageContext& ctx_;
};

}  // namespace zz
