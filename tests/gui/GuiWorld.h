#pragma once
// One tool per test: a throwaway settings file, a recording message sink, the process-wide
// objects, the real main window on the offscreen platform and, when asked, a simulated camera
// on a pseudo-terminal.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/CZadiZavuDlg.h"
#include "gui/QtEventPump.h"
#include "binding/Core.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"

namespace zz::test {

class GuiWorld {
public:
    GuiWorld() : settingsPath_(dir_.filePath(QStringLiteral("zadizavu.conf")).toStdString()) {}
    ~GuiWorld() { Stop(); }

    // Starts on a simulated camera of the model.
    void StartSimulated(int model = 0, int controlMode = 0) {
        camera = std::make_unique<sim::SimulatedPort>(model);
        Start(camera->DevicePath(), controlMode);
    }

    // Starts on the given device (mode 0): the main window's construction and initialisation.
    void Start(const std::string& device, int controlMode = 0) {
        core = std::make_unique<Core>(settingsPath_, sink, pump);
        core->factoryMode.Set(controlMode);
        core->channel.SetDeviceOverride(device);
        core->channel.SetModeOnly(kModeCom);
        window = std::make_unique<CZadiZavuDlg>(*core);
        // No one-second hold per transfer in tests.
        window->Progress().SetHoldFunction([](int) {});
        if (beforeInit) beforeInit(*window);
        window->InitDialog();
        QCoreApplication::processEvents();
    }

    // The window and the process-wide objects go, in the program's order.
    void Stop() {
        window.reset();
        core.reset();
    }

    std::vector<std::string> Received() const {
        return camera ? camera->Camera().ReceivedLines() : std::vector<std::string>{};
    }
    bool ReceivedLine(const std::string& line) const {
        const auto lines = Received();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int CountMessages(const std::string& text) const {
        return static_cast<int>(
            std::count_if(sink.messages.begin(), sink.messages.end(),
                          [&](const RecordedMessage& m) { return m.text == text; }));
    }
    const std::string& SettingsPath() const { return settingsPath_; }

    // Runs between the window's construction and its initialisation (companions join here).
    std::function<void(CZadiZavuDlg&)> beforeInit;

    RecordingMessageSink sink;
    QtEventPump pump;
    std::unique_ptr<sim::SimulatedPort> camera;
    std::unique_ptr<Core> core;
    std::unique_ptr<CZadiZavuDlg> window;

private:
    QTemporaryDir dir_;
    std::string settingsPath_;
};

}  // namespace zz::test
