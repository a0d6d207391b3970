#pragma once
// The writes behind "&Load settings" and "&Store settings": load a flash area into the camera's
// working settings (LD), or store the working settings into an area (SA00 for the factory
// area, SA for the user areas) and say so.
#include "command/Command.h"
#include "platform/MessageSink.h"
#include "transport/Timeouts.h"

namespace zz {

class FlashAreaWriter {
public:
    static constexpr int kLD = 395;
    static constexpr int kSA = 396;
    static constexpr int kSA00 = 398;
    // Loading an area is an ordinary write; storing one writes the whole flash area.
    static constexpr int kLoadTimeoutMs = timeouts::kRequestMs;
    static constexpr int kStoreTimeoutMs = 8000;
    static constexpr const char* kInvalidArea = "Selected invalid area !";
    static constexpr const char* kStoreCompleted = "Completed saving current setting data !";

    FlashAreaWriter(Command& command, MessageSink& sink) : command_(command), sink_(sink) {}

    static bool IsValidArea(int area) { return area >= 0 && area <= 3; }
    // The command that stores into the area (valid areas only).
    static int StoreCommand(int area) { return area == 0 ? kSA00 : kSA; }

    // LD=area. A refusal or silence is reported by the engine, nothing more here; the caller
    // reads the settings again on success.
    bool Load(int area);

    enum class StoreResult { kStored, kInvalidArea, kFailed };
    // An area outside 0..3 is refused with a message and nothing is sent; otherwise SA00 / SA
    // and, on success, the completion message.
    StoreResult Store(int area);

private:
    Command& command_;
    MessageSink& sink_;
};

}  // namespace zz
