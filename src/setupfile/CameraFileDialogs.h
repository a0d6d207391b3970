#pragma once
// The steps around the camera set-up file: offer the folder last used, ask for the file, ask
// before replacing one, load or write it, remember its folder. The file chooser is the
// platform's; the order of the steps lives here.
#include <optional>
#include <string>

#include "setupfile/CameraSetupFile.h"
#include "settings/SettingsStore.h"
#include "platform/FileChooser.h"
#include "platform/MessageSink.h"

namespace zz {

class CameraFileDialogs {
public:
    static constexpr const char* kPattern = "/*.cam";
    static constexpr const char* kExtension = "cam";
    static constexpr const char* kFilter = "Camera setting data (*.cam)";
    static constexpr const char* kDialogErrorFormat = "Error in Load Dialog! (Return-code = %d)";
    static constexpr const char* kDialogErrorCaption = "Load Error";
    static constexpr const char* kExistsText = "\nThis file already exists.";
    static constexpr const char* kReplaceText = "\nReplace existing file?";

    CameraFileDialogs(SettingsStore& settings, MessageSink& sink, FileChooser& chooser,
                      CameraSetupFile& file);

    // Each gives the result of the file step; false also when nothing was chosen or the user
    // kept an existing file.
    bool OpenCameraFile();
    bool SaveAllData();
    bool SaveShippingData();

private:
    enum class Action { Load, SaveAll, SaveShipping };
    bool Run(Action action);
    // After a load: one box naming the lines whose values were refused (nothing sent for them).
    void ReportRefusedLines();
    FileDialogRequest Request() const;

    SettingsStore& settings_;
    MessageSink& sink_;
    FileChooser& chooser_;
    CameraSetupFile& file_;
};

}  // namespace zz
