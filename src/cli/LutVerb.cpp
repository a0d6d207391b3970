// The lut verb: a channel's 32-entry gamma table read from the camera or written to it, as the
// LUT editor's "Read Table Data" and "Write Table Data" do.
#include <sstream>
#include <string>
#include <vector>

#include "binding/HeadlessWindow.h"
#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "cli/TerminalProgress.h"
#include "lut/LutEditor.h"
#include "lut/LutTransfer.h"
#include "platform/CProgressBarDialog.h"
#include "platform/HeadlessProgressPort.h"
#include "settings/AtomicFileWriter.h"
#include "settings/InputFile.h"
#include "setupfile/SetupFileText.h"

namespace zz::cli {

namespace {

int ParseChannel(const std::string& text) {
    if (text == "R" || text == "r") return kLutRed;
    if (text == "G" || text == "g") return kLutGreen;
    if (text == "B" || text == "b") return kLutBlue;
    return -1;
}

const char* kMnemonics[] = {"LUTSR", "LUTSG", "LUTSB"};

// A table file holds 32 short lines; far more than that is no table file (and /dev/zero stops).
constexpr InputFile::Kind kLutFile{"a LUT file", 64u * 1024u};

// Reads exactly 32 whole numbers 0..4095, one per line, by the rules of set-up files (a UTF-8
// byte-order mark is skipped, CR LF, LF and CR end lines, NUL bytes are refused); blank lines
// and surrounding blanks are ignored. On failure error names the file and the line.
bool ReadTableFile(const std::string& path, std::vector<int>& values, std::string& error) {
    std::vector<std::string> lines;
    std::string reason;
    if (SetupFileText::ReadPath(path, lines, reason, kLutFile) != SetupFileText::Outcome::kOk) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    values.clear();
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        size_t b = 0, e = line.size();
        while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
        while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r')) --e;
        const std::string text = line.substr(b, e - b);
        if (text.empty()) continue;
        int value = 0;
        if (!ParseInt(text, value) || text[0] == '+' || text[0] == '-' || value < 0 ||
            value > static_cast<int>(kLutMaxValue)) {
            error = path + ":" + std::to_string(number) + ": '" + text +
                    "' is not a whole number from 0 to 4095";
            return false;
        }
        if (values.size() == kLutEntryCount) {
            error = path + ":" + std::to_string(number) + ": more than 32 values";
            return false;
        }
        values.push_back(value);
    }
    if (values.size() != kLutEntryCount) {
        error = path + ": " + std::to_string(values.size()) + " values; a table has exactly 32";
        return false;
    }
    return true;
}

// The transfer's progress window, drawn as a line on standard error when it is a terminal.
class LutProgressPort : public HeadlessProgressPort {
public:
    explicit LutProgressPort(CliContext& ctx)
        : line_(ctx.Err(), ctx.ErrIsTerminal(), ctx.Options().verb) {}
    void SetPosition(int percent) override {
        HeadlessProgressPort::SetPosition(percent);
        line_.Update(percent * kLutEntryCount / 100, kLutEntryCount, text);
    }
    void Destroy() override {
        HeadlessProgressPort::Destroy();
        line_.Clear();
    }

private:
    TerminalProgress line_;
};

// What the editor's window is to a transfer, without a screen.
struct Transfer {
    explicit Transfer(CliContext& ctx)
        : port(ctx),
          progress(port),
          transfer(ctx.GetCore().command, ctx.GetCore().windowLocks, progress,
                   ctx.GetCore().Pump()) {
        // A script gains nothing from the one-second look at the full bar.
        progress.SetHoldFunction(nullptr);
        transfer.SetValueTimeoutMs(ctx.TimeoutMs(LutTransfer::kValueTimeoutMs));
    }
    LutProgressPort port;
    CProgressBarDialog progress;
    HeadlessWindow window;
    LutTransfer transfer;
};

int Read(CliContext& ctx, int channel, std::string path) {
    if (!path.empty() && path != "-") {
        if (int rc = ctx.TakeOutputFile(path); rc != kExitOk) return rc;
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    LutEditor editor(channel);
    editor.Initialise();
    Transfer t(ctx);
    if (!t.transfer.ReadLutFromCamera(editor, t.window)) {
        // The entry and what came for it; an older file stays as it was.
        ctx.Error(std::string(kMnemonics[channel]) + "? entry " +
                  std::to_string(t.transfer.LastCount()) + " of 32: " +
                  ctx.GetCore().command.LastFailure() + "; nothing written");
        return kExitFailed;
    }
    std::ostringstream text;
    for (int i = 0; i < kLutEntryCount; ++i) text << editor.Value(i) << '\n';
    if (path.empty() || path == "-") {
        ctx.Out() << text.str();
        ctx.Out().flush();
        return kExitOk;
    }
    // Replaced whole or not at all: a failure leaves an older file as it was.
    AtomicFileWriter file(path);
    if (!file.IsOpen() || !file.Write(text.str()) || !file.Commit()) {
        ctx.Error("cannot write " + path + (file.Problem().empty() ? "" : ": " + file.Problem()));
        return kExitFailed;
    }
    return kExitOk;
}

int Write(CliContext& ctx, int channel, const std::string& path, bool verify) {
    std::vector<int> values;
    std::string error;
    // The file is checked whole before anything goes to the camera.
    if (!ReadTableFile(path, values, error)) return ctx.Usage(error);
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    LutEditor editor(channel);
    editor.Initialise();
    editor.SetMode(kLutView);
    for (int i = 0; i < kLutEntryCount; ++i) editor.SetValue(i, values[i]);
    Transfer t(ctx);
    if (!t.transfer.WriteLutToCamera(editor, t.window, channel)) {
        ctx.Error(std::string(kMnemonics[channel]) + "= entry " +
                  std::to_string(t.transfer.LastCount()) + " of 32: " +
                  ctx.GetCore().command.LastFailure() + "; the rest not sent");
        return kExitFailed;
    }
    if (!verify) return kExitOk;
    LutEditor back(channel);
    back.Initialise();
    if (!t.transfer.ReadLutFromCamera(back, t.window)) {
        ctx.Error(std::string(kMnemonics[channel]) + "? entry " +
                  std::to_string(t.transfer.LastCount()) + " of 32 while verifying: " +
                  ctx.GetCore().command.LastFailure());
        return kExitFailed;
    }
    int differing = 0;
    for (int i = 0; i < kLutEntryCount; ++i) {
        if (back.Value(i) == editor.Value(i)) continue;
        ctx.Out() << "entry " << i << ": wrote " << editor.Value(i) << ", camera has "
                  << back.Value(i) << '\n';
        ++differing;
    }
    ctx.Out().flush();
    if (differing > 0) {
        ctx.Error(std::to_string(differing) + " of 32 entries did not stick");
        return kExitFailed;
    }
    return kExitOk;
}

int RunLut(CliContext& ctx, const std::vector<std::string>& args) {
    if (args.size() < 2) return ctx.Usage("lut needs 'read R|G|B [FILE]' or 'write R|G|B FILE'");
    const std::string& action = args[0];
    const int channel = ParseChannel(args[1]);
    if (channel < 0) return ctx.Usage("the channel is R, G or B, not '" + args[1] + "'");
    if (action == "read") {
        if (args.size() > 3) return ctx.Usage("lut read takes one file, not '" + args[3] + "'");
        return Read(ctx, channel, args.size() == 3 ? args[2] : std::string());
    }
    if (action == "write") {
        std::string path;
        bool verify = false;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--verify") {
                verify = true;
            } else if (!args[i].empty() && args[i][0] == '-') {
                return ctx.Usage("lut write takes --verify, not '" + args[i] + "'");
            } else if (path.empty()) {
                path = args[i];
            } else {
                return ctx.Usage("lut write takes one file, not '" + args[i] + "' as well");
            }
        }
        if (path.empty()) return ctx.Usage("lut write needs a file of 32 values");
        return Write(ctx, channel, path, verify);
    }
    return ctx.Usage("lut takes read or write, not '" + action + "'");
}

const VerbRegistrar kLut(
    {"lut", "lut read R|G|B [FILE] | lut write R|G|B FILE [--verify]",
     "read or write a channel's 32-entry gamma table",
     "read: sends LUTSR?, LUTSG? or LUTSB? 32 times (time-out 5000 ms each) and prints the\n"
     "32 values, entry 0 first, one per line, to FILE or standard output. Answers above\n"
     "4095 are taken as 4095. Only 'LUTSx=<number>' for the channel asked counts as a value: a\n"
     "camera that stops answering, or answers anything else (an error text, another channel's\n"
     "reply, a line nobody asked for), ends the read: the entry and what came are named on\n"
     "standard error, exit status 1, and nothing is printed or written (an existing FILE is\n"
     "kept). FILE may hold {port} and {id}, as save's FILE does.\n"
     "write: FILE holds exactly 32 whole numbers from 0 to 4095, one per line (blank lines\n"
     "are skipped; CR LF, LF or CR end a line, a UTF-8 byte-order mark is skipped, a file\n"
     "over 64 KB is refused); they are sent as LUTSR=v, LUTSG=v or LUTSB=v, entry 0 first, and the\n"
     "write stops at the first set the camera does not complete (exit status 1). A file\n"
     "with any other content is refused with exit status 2 before anything is sent, naming\n"
     "the line. --verify then reads the table back and lists the entries that differ.\n",
     RunLut, 90});

}  // namespace

}  // namespace zz::cli
