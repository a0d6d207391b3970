#pragma once
// The lists whose entries are rebuilt from the camera: the Camera Link format group (configuration,
// tap geometry, clock frequency, pixel format) and the camera's own baud-rate list. Used by the
// reload and by the dispatcher after a format change.
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "transport/Timeouts.h"

namespace zz {

class CameraLinkLists {
public:
    static constexpr int kFormatQueryTimeoutMs = 500;
    static constexpr int kBaudQueryTimeoutMs = timeouts::kRequestMs;

    CameraLinkLists(Core& core, ControlModel& model) : core_(core), model_(model) {}

    // Empties and refills 1407, 5129, 2573 and 1354 and selects what the camera reports; a list
    // whose query fails keeps the entry it had selected.
    void Refill();
    // List 1422: the five base rates plus what SBDRT allows, then the entry of FCBDRT.
    void FillBaudList();

    // Entry of list 1422 for a rate code: 2 -> 1, 4 -> 2, ... 128 -> 7, anything else 0.
    static int BaudEntryForCode(int code);

private:
    Core& core_;
    ControlModel& model_;
};

}  // namespace zz
