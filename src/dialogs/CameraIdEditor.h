#pragma once
// The camera ID: ten characters, edited one per box. Writing it takes an unlock step first
// (ULCK with the unlock number from the settings); the camera accepts one ID write per unlock.
#include <array>
#include <cstdint>
#include <string>

#include "command/Command.h"
#include "platform/MessageSink.h"
#include "settings/FactoryControlMode.h"
#include "transport/Timeouts.h"

namespace zz {

class CameraIdEditor {
public:
    static constexpr int kULCK = 399;
    static constexpr int kID = 400;
    static constexpr int kTimeoutMs = timeouts::kRequestMs;
    static constexpr size_t kBoxCount = 10;
    static constexpr const char* kUnlockFailed = "Couldn't save camera id.";
    static constexpr const char* kWriteFailed = "Couldn't save the camera id.";
    static constexpr const char* kCompleted = "Completed saving camera id: %s.";
    static constexpr const char* kControlCharacters =
        "The camera id must not hold control characters.";

    using Boxes = std::array<std::string, kBoxCount>;

    CameraIdEditor(Command& command, MessageSink& sink, uint32_t unlockNumber)
        : command_(command), sink_(sink), unlockNumber_(unlockNumber) {}

    // ID?: character k of the reply into box k; a shorter reply leaves the rest empty, a longer
    // one is cut at ten. False (every box empty) when the camera did not answer.
    bool Read(Boxes& boxes);

    // Saving is a factory operation: only when the control mode is exactly 1.
    static bool CanSave(const FactoryControlMode& mode) { return mode.IsExactlyOne(); }

    // The first character of every box in order; an empty box adds nothing.
    static std::string JoinBoxes(const Boxes& boxes);

    // ULCK, then ID with the joined boxes; the outcome is shown. True when the camera took it.
    bool Save(const Boxes& boxes);

private:
    Command& command_;
    MessageSink& sink_;
    uint32_t unlockNumber_;
};

}  // namespace zz
