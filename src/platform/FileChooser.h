#pragma once
// The platform's file open and save dialogs, as the core asks for them. The Qt layer implements
// it with QFileDialog; tests script the answers.
#include <optional>
#include <string>

namespace zz {

struct FileDialogRequest {
    std::string defaultName;       // offered path: a folder and a pattern, "/home/me/*.cam"
    std::string defaultExtension;  // without the dot, "cam": added to a name that has none
    std::string filter;            // "Camera setting data (*.cam)"
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or nothing. The open dialog offers only files that exist; the save dialog
    // does not ask about replacing a file (the caller asks).
    virtual std::optional<std::string> ChooseOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ChooseSave(const FileDialogRequest& request) = 0;
    // Why the last choice gave no path: 0 when the user cancelled, otherwise the dialog's own
    // failure code.
    virtual int LastFailureCode() const { return 0; }
};

}  // namespace zz
