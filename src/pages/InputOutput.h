#pragma once
// The input and output page: the signal sources of the output lines, NAND gates and pulse
// generators, the counters and the temperature read-out.
#include <array>
#include <string>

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
    static constexpr std::array<int, 3> kCounterValues = {2812, 2817, 2822};  // CV0 CV1 CV2
    static constexpr int kTemperatureGet = 1432;
    static constexpr int kTemperature = 1134;

    // The temperature as shown: the camera counts 1/128 degree Celsius.
    static std::string TemperatureText(int raw);

    explicit InputOutput(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "InputOutput"; }
    Ids Owned(PageEvent event) const override;

    void ReplaceListChange(int ctrlId) override;
    void ButtonAction(int ctrlId) override;

private:
    // The set line of a signal or counter source list with the selected entry's code.
    void OnSource(int listId, const char* mnemonic);

    static constexpr auto kReplaceLists =
        JoinIds(kLineSources, kNandInputs, kPulseGeneratorSources, kCounterSources);
    static constexpr auto kButtons = JoinIds(kTemperatureGet, kCounterResets, kCounterReads);
};

}  // namespace zz
