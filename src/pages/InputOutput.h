#pragma once
// The input and output page: the signal sources of the output lines, NAND gates and pulse
// generators, the counters and the temperature read-out.
#include <array>
#include <string>

#include "pages/PageUnit.h"

namespace zz {

class InputOutput : public PageUnit {
public:
    static constexpr std::array<int, 4> kLineSources = {
        ctl::kLineSourceLine1TTLOut1Source, ctl::kLineSourceLine2OptOut1Source,
        ctl::kLineSourceLine3OptOut2Source, ctl::kLineSourceLine8TTLOut2Source};  // LS1 LS2 LS3 LS8
    static constexpr std::array<int, 4> kNandInputs = {
        ctl::kNANDNand0In1Input, ctl::kNANDNand0In2Input, ctl::kNANDNand1In1Input,
        ctl::kNANDNand1In2Input};
    static constexpr std::array<int, 4> kPulseGeneratorSources = {
        ctl::kPulseGenerator0Source, ctl::kPulseGenerator1Source, ctl::kPulseGenerator2Source,
        ctl::kPulseGenerator3Source};
    // CE0, CE1, CE2 and the counter source row that no page shows.
    static constexpr std::array<int, 4> kCounterSources = {
        ctl::kCounter0Source, ctl::kCounter1Source, ctl::kCounter2Source, ctl::kRow2877};
    static constexpr std::array<int, 3> kCounterResets = {
        ctl::kCounter0ResetButton, ctl::kCounter1ResetButton, ctl::kCounter2ResetButton};
    static constexpr std::array<int, 3> kCounterReads = {
        ctl::kCounter0ReadButton, ctl::kCounter1ReadButton, ctl::kCounter2ReadButton};
    static constexpr std::array<int, 3> kCounterValues = {ctl::kCounter0Value, ctl::kCounter1Value,
                                                          ctl::kCounter2Value};  // CV0 CV1 CV2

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
    static constexpr auto kButtons =
        JoinIds(ctl::kTemperatureGetButton, kCounterResets, kCounterReads);
};

}  // namespace zz
