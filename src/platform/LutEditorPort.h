#pragma once
// The LUT editor windows, as the page logic asks for them: the image processing page shows the
// monochrome (green) editor and hides it again. The desktop implements it with its three editor
// windows; a run without windows uses the recording double below.
namespace zz {

class LutEditorPort {
public:
    virtual ~LutEditorPort() = default;
    // Shows the green editor with the caption "LUT Setting for Monochrome".
    virtual void ShowMonochromeEditor() = 0;
    // Hides the green editor.
    virtual void HideMonochromeEditor() = 0;
};

// Remembers the calls, for the CLI and tests.
class RecordingLutEditorPort : public LutEditorPort {
public:
    void ShowMonochromeEditor() override {
        ++shown;
        visible = true;
    }
    void HideMonochromeEditor() override {
        ++hidden;
        visible = false;
    }
    int shown = 0;
    int hidden = 0;
    bool visible = false;
};

}  // namespace zz
