#include "binding/LineWatch.h"

#include <system_error>

namespace zz {

namespace {

bool Exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

LineWatch::LineWatch(Core& core, std::function<void()> onBack)
    : core_(core), onBack_(std::move(onBack)) {}

std::string LineWatch::ByIdNameOf(const std::string& path) const {
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(path, error);
    if (error) return {};
    for (const auto& entry : std::filesystem::directory_iterator(byIdFolder_, error)) {
        std::error_code each;
        if (std::filesystem::canonical(entry.path(), each) == device && !each)
            return entry.path().string();
    }
    return {};
}

void LineWatch::Tick() {
    if (core_.command.Passes().InPass()) return;
    SerialChannel& channel = core_.channel;
    if (channel.Mode() != kModeCom) {
        wasOpen_ = waiting_ = false;
        return;
    }
    const bool open = channel.IsOpen();
    if (!waiting_) {
        if (open && !wasOpen_) {
            // Where the device is, noted while it is there: a device node goes with its device.
            path_ = channel.PortDevice(channel.CurrentPortIndex());
            byId_ = ByIdNameOf(path_);
        }
        if (wasOpen_ && !open) {
            // Hung up: let go of the dead device, so it can go and come back.
            channel.Close();
            waiting_ = true;
            sawGone_ = false;
        }
        wasOpen_ = open;
        return;
    }
    if (open) {  // opened again by other means (the communication dialog)
        waiting_ = false;
        wasOpen_ = true;
        return;
    }
    const bool atPath = Exists(path_);
    const bool atById = Exists(byId_);
    if (!atPath && !atById) {
        sawGone_ = true;
        return;
    }
    // A device node that never went is the dead one: wait for it to go and come back.
    if (!sawGone_) return;
    sawGone_ = false;
    const bool reopened = atPath ? channel.Reopen()
                                 : channel.OpenPath(byId_, channel.BaudRate());
    // A failed open has said why; the next try waits for the device to go and come back, so a
    // device that refuses does not bring a message every tick.
    waiting_ = !reopened;
    wasOpen_ = reopened;
    if (reopened && onBack_) onBack_();
}

}  // namespace zz
