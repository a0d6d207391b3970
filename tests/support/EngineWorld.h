#pragma once
#include "support/BuildDir.h"
// A fresh engine per test, talking to a simulated camera through a real transport: the camera
// on a pseudo-terminal (COM mode), or one of the simulated Camera Link libraries (dlopen'ed).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "command/CameraIdentity.h"
#include "command/Command.h"
#include "command/OnlineStatusNotifier.h"
#include "platform/RecordingMessageSink.h"
#include "settings/SettingsStore.h"
#include "sim/SimulatedPort.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "transport/SerialChannel.h"
#include "transport/TrafficLog.h"

namespace zz::test {

struct EngineTrafficLog : TrafficLog {
    void AppendTerminalLine(const std::string& line) override { terminal.push_back(line); }
    void AppendMessage(const std::string& line) override { messages.push_back(line); }
    std::vector<std::string> terminal;
    std::vector<std::string> messages;
};

// Counts every picture the notifier hands out, so "unchanged" can mean "not notified at all".
struct StripRecorder : COnlineStatusUpdater {
    void SetStripPicture(int pictureId) override { pictures.push_back(pictureId); }
    std::vector<int> pictures;
};

struct BusyRecorder : BusyIndicator {
    void Begin() override { ++begins; }
    void End() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

enum class Link { kPty, kCl11, kCl2001 };
const char* LinkName(Link link);
inline std::ostream& operator<<(std::ostream& out, Link link) { return out << LinkName(link); }

class EngineWorld {
public:
    // model: the simulated camera's model (0..3); modelName: any name instead (PTY only).
    explicit EngineWorld(Link link = Link::kPty, int model = 0, const std::string& modelName = "");
    ~EngineWorld();

    bool Opened() const { return opened_; }
    Link GetLink() const { return link_; }
    // The simulated camera behind the pseudo-terminal; null for a Camera Link library, whose
    // cameras live inside the library.
    sim::Camera* Camera() { return port_ ? &port_->Camera() : nullptr; }

    // Calls OnTimer every 25 ms until lines have arrived in the log or timeoutMs has passed.
    int RunTimerUntilReceived(size_t rxLines, int timeoutMs);
    // "Rx: " lines of the terminal log.
    std::vector<std::string> Received() const;
    std::vector<std::string> Sent() const;

private:
    Link link_;
    TempDir dir_;
    std::unique_ptr<ScopedEnv> clDir_;
    std::unique_ptr<ScopedEnv> clConfig_;
    std::unique_ptr<sim::SimulatedPort> port_;  // outlives the channel that opened it

public:
    RecordingMessageSink sink;
    EngineTrafficLog log;
    SettingsStore settings;
    SerialChannel channel;
    OnlineStatusNotifier notifier;
    StripRecorder strip;
    Command command;
    CameraIdentity identity;

private:
    bool opened_ = false;
};

}  // namespace zz::test
