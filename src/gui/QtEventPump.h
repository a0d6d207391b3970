#pragma once
// "Dispatch pending window messages" for long passes: painting, timers and input go on.
#include <chrono>

#include "platform/EventPump.h"

namespace zz {

class QtEventPump : public EventPump {
public:
    void DispatchPending() override;
    void PassTurn() override;

    // A pass's turns run at most this often: about the refresh of a screen.
    static constexpr std::chrono::milliseconds kPassTurnInterval{16};

private:
    std::chrono::steady_clock::time_point lastPassTurn_{};
};

}  // namespace zz
