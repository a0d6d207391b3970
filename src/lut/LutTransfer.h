#pragma once
// Moving a 32-entry gamma table between an editor and the camera: 32 successive reads or sets of
// the channel's mnemonic (LUTSR, LUTSG, LUTSB), entry 0 first, behind the progress window and
// with the tool's windows locked.
#include <functional>
#include <string>

#include "command/Command.h"
#include "command/WindowLockList.h"
#include "lut/LutEditor.h"
#include "platform/CProgressBarDialog.h"
#include "platform/EventPump.h"

namespace zz {

class LutTransfer {
public:
    static constexpr int kValueTimeoutMs = 5000;
    static constexpr const char* kReadText = "Now, reading camera gamma data  ";
    static constexpr const char* kWriteText = "Now, writing camera gamma data.";
    // What a stopped transfer leaves behind.
    static constexpr const char* kReadStoppedText = "The table shows what was read before.";
    static constexpr const char* kWriteStoppedText = "The entries after it were not written.";
    enum CommandId : int { kCmdLUTSR = 140, kCmdLUTSG = 141, kCmdLUTSB = 142 };

    // busy: the wait cursor, optional.
    LutTransfer(Command& command, WindowLockList& locks, CProgressBarDialog& progress,
                EventPump& pump, BusyIndicator* busy = nullptr);

    // Reads the camera table of the editor's channel into its values; true only when all 32
    // arrived, each as "LUTSx=<number>" of that channel (anything else ends the read, named in
    // the engine's LastFailure). A failed read keeps the entries from the failure on. The
    // editor ends in View mode either way. window: the editor's window, which owns the
    // progress window.
    bool ReadLutFromCamera(LutEditor& editor, ProgressOwner& window);
    // Writes the editor's 32 values to the camera table of channel (0..2; others do nothing).
    // Stops at the first failed set; true when all 32 were taken.
    bool WriteLutToCamera(LutEditor& editor, ProgressOwner& window, int channel);
    // "Write This Setting To All Other Color Tables": three complete writes, red, green, blue;
    // a failure in one does not stop the next. True when all three succeeded.
    bool WriteToAllChannels(LutEditor& editor, ProgressOwner& window);

    // Values that arrived or were taken in the last transfer.
    int LastCount() const { return lastCount_; }
    // Tests of a silent camera shorten the per-value time-out.
    void SetValueTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }

    static int CommandIdOf(int channel);  // -1 for an unknown channel
    static std::string ReadRequestOf(int channel);
    static std::string ProgressTagOf(int channel);
    // Progress after value i (0..31): trunc(i * 0.03125 * 100) in single precision.
    static int ProgressPosition(int i);
    // "  (n / 32)".
    static std::string CountText(int done);

private:
    // The 32 steps of a transfer behind the progress window, entry 0 first: step(i) moves entry
    // i; a stop of the pass or a failed step ends it. activate: the editor's window is raised
    // after each turn. True when all 32 were moved.
    bool TransferEntries(ProgressOwner& window, const std::string& text, bool activate,
                         const std::function<bool(int)>& step);
    // Closes the progress window, or aborts it when the pass was stopped.
    void EndProgress();

    Command& command_;
    WindowLockList& locks_;
    CProgressBarDialog& progress_;
    EventPump& pump_;
    BusyIndicator* busy_;
    int timeoutMs_ = kValueTimeoutMs;
    int lastCount_ = 0;
};

}  // namespace zz
