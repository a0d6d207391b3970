#pragma once
// File > "&Open", "&Save as" > "All Data" and "Shipping Data" of the main window: camera set-up
// files through the platform's file dialogs. Registers its menu handlers on construction and
// removes them when it goes.
#include <memory>

#include "setupfile/CameraFileDialogs.h"
#include "setupfile/CameraSetupFile.h"
#include "platform/FileChooser.h"

namespace zz {

class CZadiZavuDlg;
class QtFileChooser;

class CameraFileActions {
public:
    // chooser: null uses the Qt file dialogs; otherwise it must outlive this object.
    explicit CameraFileActions(CZadiZavuDlg& window, FileChooser* chooser = nullptr);
    ~CameraFileActions();
    CameraFileActions(const CameraFileActions&) = delete;
    CameraFileActions& operator=(const CameraFileActions&) = delete;

    // Also for the communication dialog's "Write To File..." and "Read To FIle....".
    bool OpenCameraFile() { return dialogs_.OpenCameraFile(); }
    bool SaveAllData() { return dialogs_.SaveAllData(); }
    bool SaveShippingData() { return dialogs_.SaveShippingData(); }

    CameraSetupFile& File() { return file_; }

private:
    CZadiZavuDlg& window_;
    std::unique_ptr<QtFileChooser> qtChooser_;
    CameraSetupFile file_;
    CameraFileDialogs dialogs_;
};

}  // namespace zz
