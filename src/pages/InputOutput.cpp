#include "pages/InputOutput.h"

#include <cstdio>

namespace zz {

namespace {

constexpr int kCounterReadTimeoutMs = 1000;
constexpr int kTemperatureTimeoutMs = 500;

// The command of each source list; the list's entries carry the signal codes (the reload's item
// data).
struct Source {
    int listId;
    const char* mnemonic;
};
constexpr Source kSources[] = {
    {ctl::kLineSourceLine1TTLOut1Source, "LS1"},
    {ctl::kLineSourceLine2OptOut1Source, "LS2"},
    {ctl::kLineSourceLine3OptOut2Source, "LS3"},
    {ctl::kLineSourceLine8TTLOut2Source, "LS8"},
    {ctl::kNANDNand0In1Input, "ND0IN1"},
    {ctl::kNANDNand0In2Input, "ND0IN2"},
    {ctl::kNANDNand1In1Input, "ND1IN1"},
    {ctl::kNANDNand1In2Input, "ND1IN2"},
    {ctl::kPulseGenerator0Source, "PGIN0"},
    {ctl::kPulseGenerator1Source, "PGIN1"},
    {ctl::kPulseGenerator2Source, "PGIN2"},
    {ctl::kPulseGenerator3Source, "PGIN3"},
    {ctl::kCounter0Source, "CE0"},
    {ctl::kCounter1Source, "CE1"},
    {ctl::kCounter2Source, "CE2"},
};

constexpr const char* kCounterResetMnemonics[] = {"CR0", "CR1", "CR2"};
constexpr const char* kCounterValueMnemonics[] = {"CV0", "CV1", "CV2"};

}  // namespace

std::string InputOutput::TemperatureText(int raw) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", raw / 128.0);
    return text;
}

Ids InputOutput::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

void InputOutput::ReplaceListChange(int ctrlId) {
    // 2877 has no command: the camera has no counter 3 to set.
    for (const Source& source : kSources) {
        if (source.listId == ctrlId) OnSource(ctrlId, source.mnemonic);
    }
}

void InputOutput::OnSource(int listId, const char* mnemonic) {
    const int index = ctx_.Selection(listId);
    if (index < 0) return;
    const int code = ctx_.ItemCode(listId, index);
    // A camera that does not answer has been told anyway; the engine reports it, the list keeps
    // the user's choice.
    ctx_.SendSetLine(mnemonic, code);
    ctx_.Store(listId, code);
    ctx_.MarkAllSent();
}

void InputOutput::ButtonAction(int ctrlId) {
    if (ctrlId == ctl::kTemperatureGetButton) {
        int raw = 0;
        if (ctx_.Query("TMP0", raw, kTemperatureTimeoutMs)) {
            ctx_.SetText(ctl::kTemperatureC, TemperatureText(raw));
        }
        return;
    }
    for (size_t k = 0; k < kCounterResets.size(); ++k) {
        if (ctrlId == kCounterResets[k]) ctx_.SendSetLine(kCounterResetMnemonics[k], 1);
        if (ctrlId == kCounterReads[k]) {
            int count = 0;
            if (!ctx_.Query(kCounterValueMnemonics[k], count, kCounterReadTimeoutMs)) continue;
            ctx_.StoreAndShow(kCounterValues[k], count);
            // A count is read, never written: it must not look like a change to the next flush.
            ctx_.MarkAllSent();
        }
    }
}

}  // namespace zz
