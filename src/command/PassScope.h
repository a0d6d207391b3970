#pragma once
// Brackets one long pass on the engine's PassStop; when the outermost pass that stopped ends, the
// one message of the stop is shown (none after a Cancel or an exit, which the user chose).
#include <string>

#include "command/PassStop.h"
#include "platform/MessageSink.h"

namespace zz {

class PassScope {
public:
    // tail: what the pass leaves behind when stopped ("The pages show what was read before.").
    PassScope(PassStop& stop, MessageSink& sink, std::string tail);
    ~PassScope();
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    PassStop& stop_;
    MessageSink& sink_;
    std::string tail_;
};

}  // namespace zz
