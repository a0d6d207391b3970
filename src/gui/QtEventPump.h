#pragma once
// "Dispatch pending window messages" for long passes: painting, timers and input go on.
#include <chrono>

#include "platform/EventPump.h"

namespace zz {

class QtEventPump : public EventPump {
public:
    void DispatchPending() override;
    void PassTurn() override;

    // A pass's turns run at most this often. The progress bar and the traffic lists move at
    // most 30 times a second, so a turn between two of their frames finds little to draw; input
    // (Cancel) still waits no longer than a frame.
    static constexpr std::chrono::milliseconds kPassTurnInterval{33};

private:
    std::chrono::steady_clock::time_point lastPassTurn_{};
};

}  // namespace zz
