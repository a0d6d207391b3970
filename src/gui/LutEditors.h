#pragma once
// The three LUT editors (red, green, blue), owned by the main window. Their windows are created
// hidden at start-up, each moved right and down from its default place (50, 100, 150 pixels in
// creation order), and live until the tool exits. Only the green one is ever shown: the image
// processing page shows and hides it through the LutEditorPort as the monochrome editor.
#include <array>
#include <memory>

#include "platform/LutEditorPort.h"

namespace zz {

class CLUTDlg;
class CProgressBarDialog;
class Core;

class LutEditors : public LutEditorPort {
public:
    LutEditors(Core& core, CProgressBarDialog& progress);
    ~LutEditors() override;

    // Creates the windows that do not exist yet, red, green, blue, hidden.
    void CreateWindows();
    void DestroyWindows();

    // LutEditorPort
    void ShowMonochromeEditor() override;
    void HideMonochromeEditor() override;

    // null until created.
    CLUTDlg* Editor(int channel) const;

    // How far each window created in one call moves from its default place.
    static constexpr int kOffsetStep = 50;

private:
    Core& core_;
    CProgressBarDialog& progress_;
    std::array<std::unique_ptr<CLUTDlg>, 3> editors_;
};

}  // namespace zz
