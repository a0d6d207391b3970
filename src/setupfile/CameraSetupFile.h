#pragma once
// Camera set-up files (.cam): the control table's values as "MNEMONIC=value" lines, written as all
// data or as the shipping data, and loaded back line by line into the camera and the table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "binding/PageHooks.h"
#include "dialogs/CProgressBarDialog.h"

namespace zz {

class HeadlessSession;

class CameraSetupFile {
public:
    static constexpr const char* kProgressText = "Now, reading camera setting file.";
    static constexpr const char* kOpenErrorText = "\nCouldn't open this file";
    static constexpr const char* kOpenErrorCaption = "File Open Error";
    static constexpr const char* kWriteErrorText = "\nCouldn't write this file";
    static constexpr const char* kWriteErrorCaption = "File Write Error";
    static constexpr int kSetTimeoutMs = 2500;
    static constexpr int kModelTextTimeoutMs = 1000;
    static constexpr int kLutTimeoutMs = 1000;
    static constexpr int kLinkFormatWaitMs = 20;

    // mainWindow owns the progress window of the load.
    CameraSetupFile(Core& core, ControlModel& model, MainWindowState& state,
                    ControlDispatcher& dispatcher, PageHooks& hooks, CProgressBarDialog& progress,
                    ProgressOwner& mainWindow);
    explicit CameraSetupFile(HeadlessSession& session);

    // Each shows its own failure message and gives false; true once the file is in place.
    // The file is written beside its target and renamed over it, so a failed write leaves any
    // earlier file as it was.
    bool WriteAllData(const std::string& path);
    bool WriteShippingData(const std::string& path);
    bool LoadCameraFile(const std::string& path);

    // What the last load did.
    struct LoadSummary {
        int lines = 0;         // lines read
        int applied = 0;       // table rows written to the camera and stored
        int failedWrites = 0;  // of all writes (rows, model name, version text, LUT entries)
    };
    const LoadSummary& LastLoad() const { return lastLoad_; }
    // Lines the last successful write put into the file.
    int LastWriteLineCount() const { return lastWriteLines_; }

    // Told about every table row the load applies: control id, command id, value, write result.
    using AppliedObserver = std::function<void(int ctrlId, int cmdId, int value, bool written)>;
    void SetAppliedObserver(AppliedObserver observer) { observer_ = std::move(observer); }
    // The pause around a Camera Link format change (tests shorten it).
    void SetLinkFormatWaitMs(int ms) { linkFormatWaitMs_ = ms; }

    // The "MNEMONIC=value" lines of the file, in file order, without line ends.
    std::vector<std::string> DataLines(bool shipping);

private:
    bool Write(const std::string& path, bool shipping);
    void ApplyLine(const std::string& line);
    void Wait(int ms);

    Core& core_;
    ControlModel& model_;
    MainWindowState& state_;
    ControlDispatcher& dispatcher_;
    PageHooks& hooks_;
    CProgressBarDialog& progress_;
    ProgressOwner& mainWindow_;
    AppliedObserver observer_;
    LoadSummary lastLoad_;
    int lastWriteLines_ = 0;
    int linkFormatWaitMs_ = kLinkFormatWaitMs;
};

}  // namespace zz
