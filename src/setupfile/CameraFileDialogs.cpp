/*
 * Runs the open and save flows for camera set-up files. Each flow asks the chooser for a path,
 * starting in the folder remembered under kSetCameraFilePath. A save asks before replacing an
 * existing file. The flow then loads or writes through the CameraSetupFile, and stores the chosen
 * path's folder back into the settings.
 */
#include "setupfile/CameraFileDialogs.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace zz {

CameraFileDialogs::CameraFileDialogs(SettingsStore& settings, MessageSink& sink,
                                     FileChooser& chooser, CameraSetupFile& file)
    : settings_(settings), sink_(sink), chooser_(chooser), file_(file) {}

bool CameraFileDialogs::OpenCameraFile() { return Run(Action::Load); }

bool CameraFileDialogs::SaveAllData() { return Run(Action::SaveAll); }

bool CameraFileDialogs::SaveShippingData() { return Run(Action::SaveShipping); }

FileDialogRequest CameraFileDialogs::Request() const {
    FileDialogRequest request;
    std::string folder = settings_.ReadFolder(kSetCameraFilePath);
    // FolderOf stores "/" for a file in the root folder, so it is cut to "" here before kPattern
    // is appended.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();  // the root folder
    request.defaultName = folder + kPattern;
    request.defaultExtension = kExtension;
    request.filter = kFilter;
    return request;
}

void CameraFileDialogs::ReportRefusedLines() {
    // The camera's refusals have had their own boxes; lines the load would not send have not.
    std::string text;
    // Only lines marked refused are gathered; other failures of the last load are left out of this
    // box.
    for (const CameraSetupFile::FailedLine& line : file_.LastLoad().failures) {
        if (line.refused) {
            text += "\nline " + std::to_string(line.lineNumber) + ": " + line.text + ": " +
                    line.reason;
        }
    }
    if (text.empty()) return;
    sink_.Show(CameraSetupFile::kRefusedLinesText + text, CameraSetupFile::kRefusedLinesCaption,
               MsgIcon::Warning);
}

bool CameraFileDialogs::Run(Action action) {
    const FileDialogRequest request = Request();
    const std::optional<std::string> chosen =
        action == Action::Load ? chooser_.ChooseOpen(request) : chooser_.ChooseSave(request);
    // No path: a zero failure code means the user cancelled and nothing is shown; any other code
    // is reported.
    if (!chosen) {
        if (const int code = chooser_.LastFailureCode(); code != 0) {
            char text[96];
            std::snprintf(text, sizeof text, kDialogErrorFormat, code);
            sink_.Show(text, kDialogErrorCaption, MsgIcon::Warning);
        }
        return false;
    }
    const std::string& path = *chosen;

    // A save onto an existing file needs a Yes; any other answer returns false before anything is
    // written or remembered.
    if (action != Action::Load) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) &&
            sink_.Show(path + kExistsText + kReplaceText, "", MsgIcon::Question,
                       MsgButtons::YesNo) != MsgAnswer::Yes) {
            return false;
        }
    }

    bool result = false;
    switch (action) {
        case Action::Load:
            result = file_.LoadCameraFile(path);
            if (result) ReportRefusedLines();
            break;
        case Action::SaveAll:
            // The && stops the write when reading before saving fails.
            result = file_.ReadBeforeSaving(false) && file_.WriteAllData(path);
            break;
        case Action::SaveShipping:
            result = file_.ReadBeforeSaving(true) && file_.WriteShippingData(path);
            break;
    }
    // Reached once a path was chosen, so the folder is remembered even when the load or save
    // failed.
    settings_.WriteText(kSetCameraFilePath, SettingsStore::FolderOf(path));
    return result;
}

}  // namespace zz
