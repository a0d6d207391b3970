/*
 * Wires a new engine to a simulated camera. For Camera Link links it points ZADIZAVU_CL_DIR at the
 * built simulated libraries and ZADIZAVU_SIMCL at one port with the model. For the PTY link it
 * starts a SimulatedPort. It then opens the channel and splits the traffic log into received and
 * sent lines.
 */
#include "support/EngineWorld.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zz::test {

// Values outside the three enumerators fall through to "?".
const char* LinkName(Link link) {
    switch (link) {
        case Link::kPty: return "Pty";
        case Link::kCl11: return "Cl11";
        case Link::kCl2001: return "Cl2001";
    }
    return "?";
}

// Members start in declaration order, so both environment variables are set before the channel is
// built and opened; modelName is used only for the PTY link.
EngineWorld::EngineWorld(Link link, int model, const std::string& modelName)
    : link_(link),
      dir_("zz-engine"),
      clDir_(link == Link::kPty
                 ? nullptr
                 : std::make_unique<ScopedEnv>("ZADIZAVU_CL_DIR", (BuildDir() / "simcl").string())),
      clConfig_(link == Link::kPty
                    ? nullptr
                    : std::make_unique<ScopedEnv>("ZADIZAVU_SIMCL",
                                                  "Engine:e0:model=" + std::to_string(model))),
      port_(link == Link::kPty
                ? (modelName.empty() ? std::make_unique<sim::SimulatedPort>(model)
                                     : std::make_unique<sim::SimulatedPort>(modelName))
                : nullptr),
      settings(dir_.File("settings.conf")),
      channel(settings, sink),
      command(channel, notifier, sink),
      identity(command, sink) {
    // The log and the strip are attached before opening so the opening traffic is recorded; the
    // pictures it produced are then cleared, so tests see only later notifications.
    channel.SetTrafficLog(&log);
    notifier.Register(strip);
    switch (link) {
        case Link::kPty:
            opened_ = port_->IsReady() && channel.OpenPath(port_->DevicePath(), 115200);
            break;
        case Link::kCl11: opened_ = channel.Open(kModeCl11, 115200, 0); break;
        case Link::kCl2001:
            // The 2001 mode is selected first so PortCount counts that library's ports; with none,
            // the world stays unopened.
            channel.SetModeOnly(kModeCl2001);
            opened_ = channel.PortCount() > 0 && channel.Open(kModeCl2001, 115200, 0);
            break;
    }
    strip.pictures.clear();
}

// The strip is destroyed before the notifier, so it is unregistered here to leave the notifier no
// dangling reference.
EngineWorld::~EngineWorld() {
    notifier.Unregister(strip);
    channel.Close();
}

// Returns the ticks run: for example, two lines arriving after 60 ms take about three 25 ms ticks.
int EngineWorld::RunTimerUntilReceived(size_t rxLines, int timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    int ticks = 0;
    while (Received().size() < rxLines &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        command.OnTimer();
        ++ticks;
    }
    return ticks;
}

std::vector<std::string> EngineWorld::Received() const {
    std::vector<std::string> out;
    for (const std::string& line : log.terminal) {
        if (line.rfind("Rx: ", 0) == 0) out.push_back(line.substr(4));
    }
    return out;
}

std::vector<std::string> EngineWorld::Sent() const {
    std::vector<std::string> out;
    for (const std::string& line : log.terminal) {
        if (line.rfind("Tx: ", 0) == 0) out.push_back(line.substr(4));
    }
    return out;
}

}  // namespace zz::test
