#include "GuiBench.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ReloadBench.h"
#include "binding/Core.h"
#include "binding/SettingsReloader.h"
#include "dialogs/TerminalLog.h"
#include "gui/CCommunicationDialog.h"
#include "gui/CTerminalDialog.h"
#include "gui/CZadiZavuDlg.h"
#include "gui/CameraFileActions.h"
#include "gui/QtEventPump.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"

namespace zz::bench {

namespace {

// Microseconds per terminal line, each followed by one event-loop turn as a pass gives it,
// with the list holding `size` lines before the first.
double TerminalAppendUs(CTerminalDialog& terminal, size_t size) {
    terminal.OnClear();
    for (size_t i = 0; i < size; ++i) terminal.AppendTerminalLine("Rx: GA=" + std::to_string(i));
    QCoreApplication::processEvents();
    constexpr int kLines = 1000;
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        terminal.AppendTerminalLine("Tx: GA?");
        QCoreApplication::processEvents();
    }
    return MsSince(start) * 1000.0 / kLines;
}

// The event-loop turns a pass gives between its requests, timed.
class TimedPump : public EventPump {
public:
    void DispatchPending() override {
        Timed([this] { qt_.DispatchPending(); });
    }
    // Per row of a pass; a skipped turn counts as one that took no time.
    void PassTurn() override {
        Timed([this] { qt_.PassTurn(); });
    }
    double spentMs = 0;
    int turns = 0;

private:
    template <class F>
    void Timed(F turn) {
        const auto start = Clock::now();
        turn();
        spentMs += MsSince(start);
        ++turns;
    }
    QtEventPump qt_;
};

}  // namespace

bool PrintGuiFigures(int baud, bool onX) {
    qputenv("QT_QPA_PLATFORM", onX ? "xcb" : "offscreen");
    static int argc = 1;
    static char name[] = "zadizavu-bench";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return false;

    sim::SimulatedPort port(0);
    RecordingMessageSink sink;
    TimedPump pump;
    Core core(dir.filePath(QStringLiteral("zadizavu.conf")).toStdString(), sink, pump);
    core.channel.SetDeviceOverride(port.DevicePath());
    core.channel.SetModeOnly(kModeCom);
    port.Camera().SetBaudPace(baud);
    bool ok = false;
    {
        CZadiZavuDlg window(core);
        CameraFileActions files(window);
        CCommunicationDialog communication(window, &files);
        window.SetCommunicationDialog(&communication);
        window.Progress().SetHoldFunction(nullptr);  // the pass alone, no closing hold
        window.show();
        window.InitDialog();
        // The port runs at the camera's pace: the receive path times its naps by the port's rate.
        if (core.channel.BaudRate() != baud) core.channel.SelectBaudRate(baud);
        communication.ShowWindow();
        QCoreApplication::processEvents();
        auto* terminal = window.findChild<CTerminalDialog*>();
        if (terminal && core.channel.IsOpen()) {
            const double at2000 = TerminalAppendUs(*terminal, 2000);
            const double atLimit = TerminalAppendUs(*terminal, TerminalLog::kMaxEntries);
            terminal->ShowWindow();
            const double at2000Shown = TerminalAppendUs(*terminal, 2000);
            const double atLimitShown = TerminalAppendUs(*terminal, TerminalLog::kMaxEntries);
            terminal->hide();
            Figure("terminal_append_us_at_2000", at2000, "us");
            Figure("terminal_append_us_at_limit", atLimit, "us");
            Figure("terminal_append_us_at_2000_shown", at2000Shown, "us");
            Figure("terminal_append_us_at_limit_shown", atLimitShown, "us");

            // As the tool runs after a long session: the dialog shown, the terminal list full.
            // Each pass is followed by a plain client replaying its lines, so both meet the
            // same machine load.
            std::vector<double> passMs, plainMs;
            std::vector<sim::TranscriptLine> transcript;
            pump.spentMs = 0;
            pump.turns = 0;
            for (int i = 0; i < kReadAllPasses && core.channel.IsOpen(); ++i) {
                // The message list keeps its first 4096 lines, then stops moving: each pass
                // starts it empty, so every pass pays for a moving list.
                communication.OnClear();
                // The previous pass's last repaints (the main window enabled again) belong to
                // it, not to this one.
                QCoreApplication::processEvents();
                port.Camera().ClearTranscript();
                const auto start = Clock::now();
                window.Reloader().ReadAllSettings();
                passMs.push_back(MsSince(start));
                transcript = port.Camera().Transcript();
                // The port is exclusive: the window lets go of it for the replay.
                core.channel.Close();
                const double plain = PlainClientReplayMs(port.DevicePath(), transcript);
                if (plain >= 0) plainMs.push_back(plain);
                core.channel.Reopen();
            }
            if (passMs.size() == static_cast<size_t>(kReadAllPasses)) {
                const double wireMs = WireMs(transcript, baud);
                const double pass = Percentile(passMs, 50);
                const std::string prefix =
                    std::string(onX ? "readall_gui_x11_" : "readall_gui_") + std::to_string(baud);
                Figure(prefix, pass, "ms");
                Figure(prefix + "_ratio", pass / wireMs, "x");
                if (plainMs.size() == passMs.size()) {
                    const double plain = Percentile(plainMs, 50);
                    Figure(prefix + "_plain_client", plain, "ms");
                    Figure(prefix + "_over_plain_client", pass / plain, "x");
                }
                Figure(prefix + "_event_loop_us_per_row",
                       pump.turns > 0 ? pump.spentMs * 1000.0 / pump.turns : 0.0, "us");
                ok = true;
            }
        }
        window.SetCommunicationDialog(nullptr);
    }
    return ok;
}

}  // namespace zz::bench
