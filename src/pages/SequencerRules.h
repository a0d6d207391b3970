#pragma once
// The sequencer entry's enable rules that follow the trigger page's exposure-time mode and
// individual gain, and the reset button that follows the sequencer mode. The trigger page runs the
// first two after its own rules; the reload runs all three in the order ReadSequence gives.
#include <array>

#include "pages/PageContext.h"

namespace zz {

class SequencerRules {
public:
    static constexpr std::array<int, 2> kCommonExposure = {
        ctl::kSequencerSettingsCommonExposureTime, ctl::kSequencerSettingsCommonExposureTimeSpin};
    static constexpr std::array<int, 6> kColourExposures = {
        ctl::kSequencerSettingsRedExposureTime,   ctl::kSequencerSettingsRedExposureTimeSpin,
        ctl::kSequencerSettingsGreenExposureTime, ctl::kSequencerSettingsGreenExposureTimeSpin,
        ctl::kSequencerSettingsBlueExposureTime,  ctl::kSequencerSettingsBlueExposureTimeSpin};
    static constexpr std::array<int, 2> kAnalogAll = {ctl::kSequencerSettingsAnalogAllGain,
                                                      ctl::kSequencerSettingsAnalogAllGainSpin};
    static constexpr std::array<int, 2> kAnalogGreen = {ctl::kSequencerSettingsAnalogGreenGain,
                                                        ctl::kSequencerSettingsAnalogGreenGainSpin};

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
