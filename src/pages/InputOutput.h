#pragma once
// The input and output page: the signal sources of the output lines, NAND gates and pulse
// generators, the counters and the temperature read-out.
#include <array>

#include "pages/PageUnit.h"

namespace zz {

class InputOutput : public PageUnit {
public:
    static constexpr std::array<int, 4> kLineSources = {1356, 2907, 5139, 5141};  // LS1 LS2 LS3 LS8
    static constexpr std::array<int, 4> kNandInputs = {2339, 2340, 2341, 2342};
    static constexpr std::array<int, 4> kPulseGeneratorSources = {2345, 2346, 2347, 2348};
    // CE0, CE1, CE2 and the counter source row that no page shows.
    static constexpr std::array<int, 4> kCounterSources = {2810, 2815, 2820, 2877};
    static constexpr std::array<int, 3> kCounterResets = {2811, 2816, 2821};
    static constexpr std::array<int, 3> kCounterReads = {2814, 2819, 2824};
    static constexpr int kTemperatureGet = 1432;

    explicit InputOutput(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "InputOutput"; }
    Ids Owned(PageEvent event) const override;

    // Not yet built: the handlers of this page.
    void ReplaceListChange(int /*ctrlId*/) override {}
    void ButtonAction(int /*ctrlId*/) override {}

private:
    static constexpr std::array<int, 16> kReplaceLists = {1356, 2907, 5139, 5141, 2339, 2340,
                                                          2341, 2342, 2345, 2346, 2347, 2348,
                                                          2810, 2815, 2820, 2877};
    static constexpr std::array<int, 7> kButtons = {
        kTemperatureGet, 2811, 2816, 2821, 2814, 2819, 2824};
};

}  // namespace zz
