#pragma once
// "Dispatch pending window messages" for long passes: painting, timers and input go on.
#include "platform/EventPump.h"

namespace zz {

class QtEventPump : public EventPump {
public:
    void DispatchPending() override;
};

}  // namespace zz
