#include "lut/LutTransfer.h"

#include <cstdio>

#include "command/CommandTable.h"
#include "command/PassScope.h"

namespace zz {

namespace {

// The wait cursor for the length of a transfer.
class BusyScope {
public:
    explicit BusyScope(BusyIndicator* busy) : busy_(busy) {
        if (busy_) busy_->Begin();
    }
    ~BusyScope() {
        if (busy_) busy_->End();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyIndicator* busy_;
};

}  // namespace

LutTransfer::LutTransfer(Command& command, WindowLockList& locks, CProgressBarDialog& progress,
                         EventPump& pump, BusyIndicator* busy)
    : command_(command), locks_(locks), progress_(progress), pump_(pump), busy_(busy) {}

int LutTransfer::CommandIdOf(int channel) {
    switch (channel) {
        case kLutRed: return kCmdLUTSR;
        case kLutGreen: return kCmdLUTSG;
        case kLutBlue: return kCmdLUTSB;
        default: return -1;
    }
}

std::string LutTransfer::ReadRequestOf(int channel) {
    switch (channel) {
        case kLutRed: return "LUTSR?\r\n";
        case kLutGreen: return "LUTSG?\r\n";
        case kLutBlue: return "LUTSB?\r\n";
        default: return "";
    }
}

std::string LutTransfer::ProgressTagOf(int channel) {
    switch (channel) {
        case kLutRed: return "[R]. ";
        case kLutGreen: return "[G]. ";
        case kLutBlue: return "[B]. ";
        default: return "";
    }
}

int LutTransfer::ProgressPosition(int i) {
    return static_cast<int>(static_cast<float>(i) * 0.03125f * 100.0f);
}

std::string LutTransfer::CountText(int done) {
    char text[32];
    std::snprintf(text, sizeof text, "  (%d / %d)", done, kLutEntryCount);
    return text;
}

bool LutTransfer::ReadLutFromCamera(LutEditor& editor, ProgressOwner& window) {
    lastCount_ = 0;
    const int channel = editor.Channel();
    const std::string request = ReadRequestOf(channel);
    if (request.empty()) return false;
    const std::string mnemonic = CommandTable::GetMnemonic(CommandIdOf(channel));
    BusyScope busy(busy_);
    locks_.DisableAll();
    // The read ends in View mode; from its first value on, as Edit mode would draw the edit
    // curve's start joined to the camera's first entry (a spike at entry 0).
    editor.SetMode(kLutView);

    const std::string message = kReadText + ProgressTagOf(channel);
    PassScope pass(command_.Passes(), command_.Sink(), kReadStoppedText);
    // Only "LUTSx=<number>" for the channel asked is a table value: an error text, another
    // channel's reply or a stray line ends the read as silence does, rather than shifting the
    // entries or putting a 0 into the table.
    const bool complete = TransferEntries(window, message, true, [&](int i) {
        int32_t value = 0;
        if (!command_.QueryNumber(request, mnemonic, timeoutMs_, true, value)) return false;
        // Above 4095 is clamped to 4095; a negative answer cannot be a table value either.
        editor.SetValue(i, value);
        return true;
    });
    EndProgress();

    editor.SetMode(kLutView);
    editor.DrawCurveNow();
    locks_.EnableAll();
    return complete;
}

bool LutTransfer::WriteLutToCamera(LutEditor& editor, ProgressOwner& window, int channel) {
    lastCount_ = 0;
    const int commandId = CommandIdOf(channel);
    if (commandId < 0) return false;
    BusyScope busy(busy_);
    locks_.DisableAll();

    PassScope pass(command_.Passes(), command_.Sink(), kWriteStoppedText);
    const bool complete = TransferEntries(window, kWriteText, false, [&](int i) {
        return command_.SetValue(commandId, static_cast<int32_t>(editor.Value(i)), timeoutMs_);
    });
    locks_.EnableAll();
    EndProgress();
    return complete;
}

bool LutTransfer::TransferEntries(ProgressOwner& window, const std::string& text, bool activate,
                                  const std::function<bool(int)>& step) {
    PassStop& stop = command_.Passes();
    progress_.Open(window, text);
    progress_.SetPosition(0);
    for (int i = 0; i < kLutEntryCount; ++i) {
        if (stop.ShouldStop() || !step(i)) return false;
        ++lastCount_;
        progress_.SetText(text + CountText(i + 1));
        progress_.SetPosition(ProgressPosition(i));
        pump_.PassTurn();
        if (activate) window.Activate();
    }
    return true;
}

void LutTransfer::EndProgress() {
    if (command_.Passes().Stopped())
        progress_.Abort();
    else
        progress_.Close();
}

bool LutTransfer::WriteToAllChannels(LutEditor& editor, ProgressOwner& window) {
    bool all = true;
    for (int channel = kLutRed; channel <= kLutBlue; ++channel)
        all = WriteLutToCamera(editor, window, channel) && all;
    return all;
}

}  // namespace zz
