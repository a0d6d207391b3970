/*
 * Writes the control table to camera set-up files and loads such files back into the camera and
 * the table. For writing, WritesRow decides which rows belong in all data or in shipping data, and
 * DataLines turns them into "MNEMONIC=value" lines. Write stores those lines with CR LF ends
 * through an AtomicFileWriter, and ReadBeforeSaving can first fill the table from the camera. For
 * loading, LoadCameraFile reads the file whole through SetupFileText and hands the lines to
 * LoadLines, which passes each one to ApplyLine inside a PassScope while a progress window runs.
 * Every load resets lastLoad_ and then counts and lists in it what was sent, accepted and refused.
 */
#include "setupfile/CameraSetupFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <thread>

#include "binding/BindingSession.h"
#include "binding/CameraLinkLists.h"
#include "binding/ControlFacts.h"
#include "binding/SettingsReloader.h"
#include "command/CommandTable.h"
#include "command/CommandText.h"
#include "command/PassScope.h"
#include "command/SentText.h"
#include "layouts/ControlIds.h"
#include "settings/AtomicFileWriter.h"
#include "setupfile/SetupFileText.h"

namespace zz {

namespace {

namespace fs = std::filesystem;

// Joins a mnemonic and a decimal value, e.g. ("ABC", -5) gives "ABC=-5".
std::string Assignment(const std::string& mnemonic, int value) {
    return mnemonic + "=" + std::to_string(value);
}

}  // namespace

CameraSetupFile::CameraSetupFile(const PassContext& pass) : PassParts(pass) {}

CameraSetupFile::CameraSetupFile(BindingSession& session) : CameraSetupFile(session.Pass()) {}

// ---- Writing --------------------------------------------------------------------------------

bool CameraSetupFile::WritesRow(int rowIndex, bool shipping) {
    ControlTable& table = core_.table;
    const ControlBinding& row = table.Row(rowIndex);
    // A factory-class row never goes into shipping data, and goes into all data only while factory
    // mode is on.
    if (row.paramClass == kClassFactory && (shipping || !core_.factoryMode.IsOn())) return false;
    // Rows whose masterFile is 0 are never written, whatever the mode.
    if (row.masterFile == 0) return false;
    // This check applies to all data only: trigger mode is left out when the exposure mode
    // selection is 0, and kept when model_ has no exposure mode control.
    if (!shipping && row.ctrlId == ctl::kTriggerMode) {
        const ControlState* exposureMode = model_.Find(ctl::kExposureMode);
        if (exposureMode != nullptr && exposureMode->selection == 0) return false;
    }
    if (!ControlFacts::OnModel(row.ctrlId, core_.identity.Model())) {
        return false;
    }
    // Only one of the two analog gain rows is written: with individual gain on (data value 1) the
    // all-channel row is left out, otherwise the green one is.
    const bool individualGain = table.GetDataValue(ctl::kGainIndividualMode) == 1;
    if (individualGain ? row.ctrlId == ctl::kGainAnalogAll : row.ctrlId == ctl::kGainAnalogGreen)
        return false;
    return !CommandTable::GetMnemonic(row.cmdId).empty();  // else nothing a file could name
}

std::vector<std::string> CameraSetupFile::DataLines(bool shipping) {
    ControlTable& table = core_.table;
    std::vector<std::string> lines;
    // These two lines always come first, before any row and without WritesRow, so a load sends
    // exposure mode 1 and trigger mode 0 before the row values.
    lines.push_back(Assignment(CommandTable::GetMnemonic(table.ToCmdId(ctl::kExposureMode)), 1));
    lines.push_back(Assignment(CommandTable::GetMnemonic(table.ToCmdId(ctl::kTriggerMode)), 0));
    for (int i = 0; i < table.RowCount(); ++i) {
        if (!WritesRow(i, shipping)) continue;
        const ControlBinding& row = table.Row(i);
        lines.push_back(Assignment(CommandTable::GetMnemonic(row.cmdId), row.dataValue));
    }
    return lines;
}

std::vector<std::string> CameraSetupFile::ReadRowsNotReloaded(bool shipping, int timeoutMs) {
    ControlTable& table = core_.table;
    std::vector<std::string> unanswered;
    // The individual gain row decides between FGA and FGG: it is read before them.
    std::vector<int> order;
    // FindRow is negative when the table lacks the row; the table order is then used unchanged.
    const int gainRow = table.FindRow(ctl::kGainIndividualMode);
    if (gainRow >= 0) order.push_back(gainRow);
    for (int i = 0; i < table.RowCount(); ++i) {
        if (i != gainRow) order.push_back(i);
    }
    for (const int i : order) {
        // The stop is checked before each query, so a stopped pass returns the mnemonics gathered
        // so far.
        if (!WritesRow(i, shipping) || SettingsReloader::ReadsRow(core_, i)) continue;
        if (core_.command.Passes().ShouldStop()) break;
        const ControlBinding row = table.Row(i);
        int32_t value = 0;
        // An answer goes into the table, so a later DataLines writes the camera's value; a row
        // with no answer keeps its old table value and its mnemonic is listed.
        if (core_.command.QueryValue(row.cmdId, timeoutMs, value)) {
            table.SetDataValue(row.ctrlId, value);
        } else {
            unanswered.push_back(CommandTable::GetMnemonic(row.cmdId));
        }
    }
    return unanswered;
}

bool CameraSetupFile::ReadBeforeSaving(bool shipping) {
    // Offline there is nothing to read, so the save goes ahead from the table.
    if (!core_.notifier.IsOnline()) return true;
    std::vector<std::string> unanswered;
    {
        PassScope pass(core_.command.Passes(), core_.Sink(), kNotSavedText);
        unanswered = ReadRowsNotReloaded(shipping);
        // The stop says it all, once.
        if (core_.command.Passes().Stopped()) return false;
    }
    if (unanswered.empty()) return true;
    // E.g. unanswered {"A","B"} gives "2 parameters could not be read from the camera: A B"
    // followed by the not-saved line.
    std::string text = std::to_string(unanswered.size()) + kUnreadText;
    for (const std::string& mnemonic : unanswered) text += " " + mnemonic;
    core_.Sink().Show(text + "\nNothing was saved.", kUnreadCaption, MsgIcon::Warning);
    return false;
}

bool CameraSetupFile::WriteAllData(const std::string& path) { return Write(path, false); }

bool CameraSetupFile::WriteShippingData(const std::string& path) { return Write(path, true); }

bool CameraSetupFile::Write(const std::string& path, bool shipping) {
    // The file stays closed until Commit, so the reads and checks below can still give up without
    // touching the target.
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        // A planted link is named, so the user sees why a plain-looking save was refused.
        core_.Sink().Show(path + kOpenErrorText + (file.LinkRefused() ? "\n" + file.Problem() : ""),
                          kOpenErrorCaption, MsgIcon::Warning);
        return false;
    }
    // An all-data write with factoryMode exactly one identifies the model again before the lines
    // are built, since WritesRow filters rows by identity.Model().
    if (!shipping && core_.factoryMode.IsExactlyOne()) core_.identity.IdentifyModel();

    const std::vector<std::string> lines = DataLines(shipping);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // Commit is only reached when Write succeeded; either failure shows one message naming the
    // path.
    if (!file.Write(text) || !file.Commit()) {
        core_.Sink().Show(path + kWriteErrorText, kWriteErrorCaption, MsgIcon::Warning);
        return false;
    }
    // Updated only on success, so a failed write leaves the previous count.
    lastWriteLines_ = static_cast<int>(lines.size());
    return true;
}

// ---- Loading --------------------------------------------------------------------------------

void CameraSetupFile::Wait(int ms) {
    // A zero or negative wait skips the sleep.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CameraSetupFile::LoadCameraFile(const std::string& path) {
    // Reset here as well, so a file that cannot be read leaves an empty summary and not the
    // previous load's.
    lastLoad_ = LoadSummary{};
    // Read once and whole: a pipe or standard input cannot be read a second time.
    std::vector<std::string> lines;
    std::string reason;
    const SetupFileText::Outcome outcome = SetupFileText::ReadPath(path, lines, reason);
    if (outcome == SetupFileText::Outcome::kCannotOpen) {
        core_.Sink().Show(path + kOpenErrorText, kOpenErrorCaption, MsgIcon::Warning);
        return false;
    }
    // kTooLarge and kNotText come with a reason in words, shown under the path.
    if (outcome != SetupFileText::Outcome::kOk) {
        core_.Sink().Show(path + "\n" + reason, kOpenErrorCaption, MsgIcon::Warning);
        return false;
    }
    return LoadLines(lines);
}

bool CameraSetupFile::LoadLines(const std::vector<std::string>& lines) {
    // Reset again because LoadLines can also be called directly.
    lastLoad_ = LoadSummary{};
    const int count = static_cast<int>(lines.size());
    PassStop& stop = core_.command.Passes();
    PassScope pass(stop, core_.Sink(), kLinesNotSentText);
    progress_.Open(mainWindow_, kProgressText);
    for (int k = 0; k < count; ++k) {
        // Checked before each line, so a stop leaves the current and later lines unsent.
        if (stop.ShouldStop()) break;
        // 100LL keeps 100*k from overflowing int; count is at least 1 inside the loop. E.g. k=3,
        // count=8 gives 37.
        progress_.SetPosition(static_cast<int>(100LL * k / count));
        if (lineObserver_) lineObserver_(k, count, lines[k]);
        core_.Pump().PassTurn();
        ApplyLine(lines[k], k + 1);
    }
    // Records every line given, even when a stop ended the loop early.
    lastLoad_.lines = count;

    // Refresh and commit run whether or not the load was stopped; only the progress window's
    // ending differs.
    dispatcher_.RefreshAll();
    core_.table.CommitAll();
    if (stop.Stopped())
        progress_.Abort();
    else
        progress_.Close();

    hooks_.AfterFullRead(ReadKind::SetupFile);
    // Always true; stops, refusals and failed writes are reported only through LastLoad().
    return true;
}

void CameraSetupFile::NoteFailedWrite(const std::string& line, int lineNumber) {
    ++lastLoad_.failedWrites;
    lastLoad_.failures.push_back({lineNumber, line, core_.command.LastFailure()});
}

void CameraSetupFile::NoteRefusedLine(const std::string& line, int lineNumber,
                                      const char* reason) {
    ++lastLoad_.refusedLines;
    lastLoad_.failures.push_back({lineNumber, line, reason, true});
}

bool CameraSetupFile::Send(bool written, const std::string& line, int lineNumber) {
    // Each send raises exactly one of accepted or failedWrites, which keeps failedWrites equal to
    // sent minus accepted.
    ++lastLoad_.sent;
    if (written)
        ++lastLoad_.accepted;
    else
        NoteFailedWrite(line, lineNumber);
    return written;
}

namespace {

// The value of a table row's line: one whole decimal number in the 32-bit range, as "set"
// takes it. "1OO", "1E3", "0X10", "=2" or ",5" would otherwise reach the camera as 1, 1, 0, 0,
// 0, and a long number as 2147483647. Null when the value is good.
const char* RowValueProblem(const ReplyFields& fields, int32_t& value) {
    // A table row takes exactly one value, so a line with two values is refused outright.
    if (fields.paramCount != 1) return CameraSetupFile::kNotWholeNumber;
    if (ReadWholeDecimal(fields.value1, value)) return nullptr;
    std::string_view digits = fields.value1;
    // Drops one sign. If only digits remain, the number is valid apart from its size, e.g.
    // "99999999999" gives kOutOfRange, while "1E3" or a lone "-" gives kNotWholeNumber.
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
        return CameraSetupFile::kOutOfRange;
    return CameraSetupFile::kNotWholeNumber;
}

bool IsSetupLine(const std::string& line, ReplyFields& fields) {
    // No operator or a mnemonic the table lacks: not ours; a query line sets nothing up.
    return ParseReply(line, fields) && fields.op == "=";
}

}  // namespace

int CameraSetupFile::CountSetupLines(const std::vector<std::string>& lines) {
    int count = 0;
    ReplyFields fields;
    // The same test as ApplyLine uses, so the count equals what a load would reach in
    // lastLoad_.setupLines.
    for (const std::string& line : lines) count += IsSetupLine(line, fields) ? 1 : 0;
    return count;
}

void CameraSetupFile::ApplyLine(const std::string& line, int lineNumber) {
    ReplyFields fields;
    if (!IsSetupLine(line, fields)) return;
    // Counted before ParseSettingLine, so a set-up line it rejects is counted but neither sent nor
    // listed.
    ++lastLoad_.setupLines;

    int32_t c = -1, v = 0;
    std::string mnemonic, t;
    if (!ParseSettingLine(line, c, mnemonic, v, t)) return;
    Command& command = core_.command;

    if (mnemonic == "MD00" || mnemonic == "DV") {
        // Control characters could end the request early or start another: never sent. A text
        // too long for a line is refused by the engine and listed as a failed write.
        if (!SentText::Problem(t).empty()) {
            NoteRefusedLine(line, lineNumber, kControlCharacter);
            return;
        }
        // The model name gets the longer model time-out, and the model is identified again
        // straight after, with the same time-out.
        const bool model = mnemonic == "MD00";
        Send(command.SetText(c, t, TimeoutMs(model ? kModelTextTimeoutMs : kSetTimeoutMs)), line,
             lineNumber);
        if (model) core_.identity.IdentifyModel(TimeoutMs(kModelTextTimeoutMs));
        return;
    }
    if (mnemonic == "LUTR" || mnemonic == "LUTG" || mnemonic == "LUTB") {
        int32_t index = 0, value = 0;
        // Exactly two values, each read by ReadWholeAutoBase; anything else is refused before
        // sending.
        if (fields.paramCount != 2 || !ReadWholeAutoBase(fields.value1, index) ||
            !ReadWholeAutoBase(fields.value2, value)) {
            NoteRefusedLine(line, lineNumber, kNotTwoNumbers);
            return;
        }
        char text[32];
        // Sent in decimal whatever base the file used, e.g. values read as 16 and 255 give
        // "16,255"; 32 bytes hold two signed 32-bit numbers and a comma.
        std::snprintf(text, sizeof text, "%d,%d", index, value);
        Send(command.SetText(c, text, TimeoutMs(kLutTimeoutMs)), line, lineNumber);
        return;
    }

    ControlTable& table = core_.table;
    const int id = table.ToCtrlId(c);
    // Commands the table cannot map, factory rows outside factory mode and rows outside the file
    // are dropped silently: they are neither sent nor listed as refused.
    if (id < 0) return;
    if (table.IsFactoryParam(id) && !core_.factoryMode.IsOn()) return;
    if (!table.IsMasterFileParam(id)) return;
    if (const char* problem = RowValueProblem(fields, v)) {
        // Refused as "set" refuses it: nothing is sent and the table keeps its value.
        NoteRefusedLine(line, lineNumber, problem);
        return;
    }

    // A failed write is reported by the engine; the load goes on and the table takes the value.
    const bool written = Send(command.SetValue(c, v, TimeoutMs(kSetTimeoutMs)), line, lineNumber);
    table.SetDataValue(id, v);
    // Counts the row whether or not the camera accepted the write.
    ++lastLoad_.applied;
    // A change of pixel format, Camera Link configuration or clock frequency is stored in state_,
    // then the Camera Link lists are refilled with a pause before and after (linkFormatWaitMs_, 20
    // ms unless set).
    if (id == ctl::kImageFormatPixelFormat || id == ctl::kCameraLinkConfiguration ||
        id == ctl::kCameraLinkClockFrequency) {
        if (id == ctl::kImageFormatPixelFormat) state_.m_BitAllocation = v;
        if (id == ctl::kCameraLinkConfiguration) state_.m_ClConfguration = v;
        if (id == ctl::kCameraLinkClockFrequency) state_.m_SensClkFreq = v;
        Wait(linkFormatWaitMs_);
        CameraLinkLists(core_, model_).Refill();
        Wait(linkFormatWaitMs_);
    }
    // Called last, after the table and any link lists have taken the value, and with the write
    // result.
    if (observer_) observer_(id, c, v, written);
}

}  // namespace zz
