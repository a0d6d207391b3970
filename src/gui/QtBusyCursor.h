#pragma once
// The wait cursor while the engine waits for a reply.
#include "command/Command.h"

namespace zz {

class QtBusyCursor : public BusyIndicator {
public:
    void Begin() override;
    void End() override;
};

}  // namespace zz
