/*
 * Binds the main window's Open, Save All Data and Save Shipping Data menu commands to camera
 * set-up file dialogs that work on the window's pass context. The destructor resets the same three
 * ids to nullptr, so the window keeps no handler that points into a destroyed object.
 */
#include "gui/CameraFileActions.h"

#include "gui/CZadiZavuDlg.h"
#include "gui/QtFileChooser.h"

namespace zz {

namespace {

FileChooser& ChooserOf(FileChooser* given, std::unique_ptr<QtFileChooser>& own,
                       CZadiZavuDlg& window) {
    if (given != nullptr) return *given;
    // qtChooser_ is declared before dialogs_, so it already exists when this runs during dialogs_'
    // initialisation, and from then on it owns the Qt chooser.
    own = std::make_unique<QtFileChooser>(&window);
    return *own;
}

}  // namespace

CameraFileActions::CameraFileActions(CZadiZavuDlg& window, FileChooser* chooser)
    : window_(window),
      file_(window.Pass()),
      dialogs_(window.GetCore().settings, window.GetCore().Sink(),
               ChooserOf(chooser, qtChooser_, window), file_) {
    window_.SetMenuHandler(CZadiZavuDlg::kCmdOpen, [this] { OpenCameraFile(); });
    window_.SetMenuHandler(CZadiZavuDlg::kCmdSaveAllData, [this] { SaveAllData(); });
    window_.SetMenuHandler(CZadiZavuDlg::kCmdSaveShippingData, [this] { SaveShippingData(); });
}

CameraFileActions::~CameraFileActions() {
    for (int id : {CZadiZavuDlg::kCmdOpen, CZadiZavuDlg::kCmdSaveAllData,
                   CZadiZavuDlg::kCmdSaveShippingData}) {
        window_.SetMenuHandler(id, nullptr);
    }
}

}  // namespace zz
