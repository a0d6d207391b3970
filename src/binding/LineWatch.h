#pragma once
// Watches a COM device that hung up (an unplugged USB adapter, an ended simulator) and opens it
// again when it comes back, under the same path or the same /dev/serial/by-id name; the caller
// then reloads. The desktop tool calls Tick from a timer; nothing here blocks.
#include <filesystem>
#include <functional>
#include <string>

#include "binding/Core.h"

namespace zz {

class LineWatch {
public:
    static constexpr int kTickMs = 500;
    static constexpr const char* kByIdFolder = "/dev/serial/by-id";

    // onBack runs after the device was opened again (the reload goes there).
    LineWatch(Core& core, std::function<void()> onBack);

    // One look: notices a hang-up (closing the dead device so it can go and come back), and
    // opens the device again once it has gone and is there again. Does nothing during a pass.
    void Tick();

    bool Waiting() const { return waiting_; }
    const std::string& WatchedPath() const { return path_; }
    const std::string& WatchedById() const { return byId_; }
    // Tests point the by-id look-up elsewhere.
    void SetByIdFolder(std::filesystem::path folder) { byIdFolder_ = std::move(folder); }

private:
    // The by-id link that leads to the same device as path, or "".
    std::string ByIdNameOf(const std::string& path) const;

    Core& core_;
    std::function<void()> onBack_;
    std::filesystem::path byIdFolder_ = kByIdFolder;
    bool wasOpen_ = false;
    bool waiting_ = false;
    bool sawGone_ = false;
    std::string path_;
    std::string byId_;
};

}  // namespace zz
