#include "setupfile/CameraSetupFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <thread>

#include "binding/CameraLinkLists.h"
#include "binding/ControlIdList.h"
#include "binding/HeadlessSession.h"
#include "command/CommandTable.h"
#include "command/CommandText.h"
#include "settings/AtomicFileWriter.h"

namespace zz {

namespace {

namespace fs = std::filesystem;

constexpr int kExposureModeList = 1337;
constexpr int kTriggerModeRow = 1341;
constexpr int kIndividualGainList = 2542;
constexpr int kCommonGainRow = 1055;         // FGA
constexpr int kGreenGainRow = 1789;          // FGG
constexpr int kBitAllocationRow = 1354;      // BA
constexpr int kLinkConfigurationRow = 1407;  // CLCFG
constexpr int kClockFrequencyRow = 2573;     // CLCF

// The multi-ROI regions 0 to 3, which model 2 does not have.
constexpr std::initializer_list<int> kModel2NotSaved = {
    2712, 2714, 2716, 2718, 2720, 2722, 2724, 2726, 2728, 2730, 2732, 2734, 2736, 2738, 2740, 2742};

std::string Assignment(const std::string& mnemonic, int value) {
    return mnemonic + "=" + std::to_string(value);
}

// A text that would put more than one request, or a raw control byte, on the wire.
bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// As opening the file for writing would: an existing file must be a writable regular file.
bool TargetWritable(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) == 0;
}

}  // namespace

CameraSetupFile::CameraSetupFile(Core& core, ControlModel& model, MainWindowState& state,
                                 ControlDispatcher& dispatcher, PageHooks& hooks,
                                 CProgressBarDialog& progress, ProgressOwner& mainWindow)
    : core_(core),
      model_(model),
      state_(state),
      dispatcher_(dispatcher),
      hooks_(hooks),
      progress_(progress),
      mainWindow_(mainWindow) {}

CameraSetupFile::CameraSetupFile(HeadlessSession& session)
    : CameraSetupFile(session.core, session.model, session.state, session.dispatcher, session.hooks,
                      session.progress, session.mainWindow) {}

// ---- Writing --------------------------------------------------------------------------------

std::vector<std::string> CameraSetupFile::DataLines(bool shipping) {
    ControlTable& table = core_.table;
    std::vector<std::string> lines;
    lines.push_back(Assignment(CommandTable::GetMnemonic(table.ToCmdId(kExposureModeList)), 1));
    lines.push_back(Assignment(CommandTable::GetMnemonic(table.ToCmdId(kTriggerModeRow)), 0));

    const bool factoryOn = core_.factoryMode.IsOn();
    const bool model2 = core_.identity.Model() == kModel460;
    const ControlState* exposureMode = model_.Find(kExposureModeList);
    const bool exposureOff = exposureMode != nullptr && exposureMode->selection == 0;
    const bool individualGain = table.GetDataValue(kIndividualGainList) == 1;

    for (int i = 0; i < table.RowCount(); ++i) {
        const ControlBinding& row = table.Row(i);
        if (row.paramClass == kClassFactory && (shipping || !factoryOn)) continue;
        if (row.masterFile == 0) continue;
        if (!shipping && row.ctrlId == kTriggerModeRow && exposureOff) continue;
        if (model2 && Contains(kModel2NotSaved, row.ctrlId)) continue;
        if (individualGain ? row.ctrlId == kCommonGainRow : row.ctrlId == kGreenGainRow) continue;
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        if (mnemonic.empty()) continue;  // nothing a file could name
        lines.push_back(Assignment(mnemonic, row.dataValue));
    }
    return lines;
}

bool CameraSetupFile::WriteAllData(const std::string& path) { return Write(path, false); }

bool CameraSetupFile::WriteShippingData(const std::string& path) { return Write(path, true); }

bool CameraSetupFile::Write(const std::string& path, bool shipping) {
    AtomicFileWriter file(path);
    if (!TargetWritable(file.Target()) || !file.IsOpen()) {
        core_.Sink().Show(path + kOpenErrorText, kOpenErrorCaption, MsgIcon::Warning);
        return false;
    }
    if (!shipping && core_.factoryMode.IsExactlyOne()) core_.identity.IdentifyModel();

    const std::vector<std::string> lines = DataLines(shipping);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    if (!file.Write(text) || !file.Commit()) {
        core_.Sink().Show(path + kWriteErrorText, kWriteErrorCaption, MsgIcon::Warning);
        return false;
    }
    lastWriteLines_ = static_cast<int>(lines.size());
    return true;
}

// ---- Loading --------------------------------------------------------------------------------

void CameraSetupFile::Wait(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CameraSetupFile::LoadCameraFile(const std::string& path) {
    lastLoad_ = LoadSummary{};
    std::error_code ec;
    std::ifstream file;
    if (!fs::is_directory(path, ec)) file.open(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        core_.Sink().Show(path + kOpenErrorText, kOpenErrorCaption, MsgIcon::Warning);
        return false;
    }

    // Lines are read whole, however long: a piece of a line must never reach the camera as a
    // line of its own.
    int count = 0;
    for (std::string line; std::getline(file, line);) ++count;
    file.clear();
    file.seekg(0);

    progress_.Open(mainWindow_, kProgressText);
    int k = 0;
    for (std::string line; k < count && std::getline(file, line); ++k) {
        progress_.SetPosition(static_cast<int>(100LL * k / count));
        core_.Pump().DispatchPending();
        ApplyLine(line);
    }
    lastLoad_.lines = k;
    file.close();

    dispatcher_.RefreshAll();
    core_.table.CommitAll();
    progress_.Close();

    hooks_.ApplyModelLayout();
    hooks_.ApplyIndividualGainRule();
    hooks_.ApplyEnableRules();
    hooks_.ApplyLutModeRule();
    return true;
}

void CameraSetupFile::ApplyLine(const std::string& line) {
    ReplyFields fields;
    if (!ParseReply(line, fields)) return;  // no operator, or a mnemonic the table lacks
    // Only assignments with a value: a query line, or a line cut off after its "=", would
    // otherwise set the parameter to 0.
    if (fields.op != "=" || (fields.value1.empty() && fields.paramCount < 2)) return;

    int32_t c = -1, v = 0;
    std::string mnemonic, t;
    if (!ParseSettingLine(line, c, mnemonic, v, t)) return;
    Command& command = core_.command;

    if (mnemonic == "MD00" || mnemonic == "DV") {
        if (HasControlCharacter(t)) return;
        const bool model = mnemonic == "MD00";
        if (!command.SetText(c, t, model ? kModelTextTimeoutMs : kSetTimeoutMs)) {
            ++lastLoad_.failedWrites;
        }
        if (model) core_.identity.IdentifyModel();
        return;
    }
    if (mnemonic == "LUTR" || mnemonic == "LUTG" || mnemonic == "LUTB") {
        int32_t index = 0, value = 0;
        if (!ParseValuePair(line, index, value)) return;
        char text[32];
        std::snprintf(text, sizeof text, "%d,%d", index, value);
        if (!command.SetText(c, text, kLutTimeoutMs)) ++lastLoad_.failedWrites;
        return;
    }

    ControlTable& table = core_.table;
    const int id = table.ToCtrlId(c);
    if (id < 0) return;
    if (table.IsFactoryParam(id) && !core_.factoryMode.IsOn()) return;
    if (!table.IsMasterFileParam(id)) return;

    // A failed write is reported by the engine; the load goes on and the table takes the value.
    const bool written = command.SetValue(c, v, kSetTimeoutMs);
    if (!written) ++lastLoad_.failedWrites;
    table.SetDataValue(id, v);
    ++lastLoad_.applied;
    if (id == kBitAllocationRow || id == kLinkConfigurationRow || id == kClockFrequencyRow) {
        if (id == kBitAllocationRow) state_.m_BitAllocation = v;
        if (id == kLinkConfigurationRow) state_.m_ClConfguration = v;
        if (id == kClockFrequencyRow) state_.m_SensClkFreq = v;
        Wait(linkFormatWaitMs_);
        CameraLinkLists(core_, model_).Refill();
        Wait(linkFormatWaitMs_);
    }
    if (observer_) observer_(id, c, v, written);
}

}  // namespace zz
