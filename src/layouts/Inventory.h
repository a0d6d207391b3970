#pragma once
// What each window and tab page holds, as plain data: the controls by resource id with their class,
// group, label, paired spinner and the entries a list holds before any camera value arrives.
// The Qt layer lays these out; the headless binding layer uses them as they are.
#include <string>
#include <vector>

namespace zz {

enum class ControlClass {
    Edit,     // number or text field
    Spinner,  // up-down control paired with the edit field named in buddy
    List,     // combo box (drop-down list)
    CheckBox,
    Radio,  // radio button; radioGroupStart marks the first of a group
    PushButton,
    Text,     // read-only text the logic writes (status texts, values shown)
    ListBox,  // multi-line list of texts (logs)
    Tab,      // tab control of the main window
    Bitmap,   // picture control (the online status strip)
    Label,    // static text; the model keeps one for every labelId so the logic can enable it
};

struct ListEntrySpec {
    std::string text;
    int itemData = 0;  // camera value; 0 when the template sets none
};

struct ControlSpec {
    int id = 0;
    ControlClass cls = ControlClass::Edit;
    std::string group;  // caption of the group box it sits in ("" when none)
    std::string label;  // text of the label in front of it, or the caption of a button / check box
    // Resource id of that label when the logic addresses it (to enable it), else 0. The label is
    // no separate entry of the page: it belongs to this control.
    int labelId = 0;
    int buddy = 0;  // Spinner: the edit field it is attached to. Edit: its spinner id, or 0.
    std::vector<ListEntrySpec> entries;  // List: template entries, in order
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;  // Edit shown but not typed into
    bool radioGroupStart = false;
    // Where a group is laid out as a table (channel-area grids, colour matrix, multi-ROI columns,
    // line and NAND sources beside their inverters, sequencer exposure and gain columns): the
    // caption of this control's column; label then names the row. Empty elsewhere.
    std::string column;
};

// Spinners whose resource id the logic never uses get this offset plus their edit's id, so their
// ids cannot clash with any control of any page.
inline constexpr int kOwnSpinnerIdOffset = 10000;

struct PageSpec {
    int dialogId = 0;     // 103 main window, 112 .. 107 pages
    std::string caption;  // tab text ("User A" ...), or the window title
    bool factoryOnly = false;
    bool hasTab = true;                 // page 123 is created but never gets a tab
    std::vector<ControlSpec> controls;  // in template (tab) order
};

// Main window (103) first, then the pages in creation order: 112, 113, 114, 115, 123, 125, 107.
const std::vector<PageSpec>& PageInventory();
// The page (or main window) with that dialog id, or nullptr.
const PageSpec* FindPage(int dialogId);
// First control with that id, searching pages in page order and then the main window; or nullptr.
const ControlSpec* FindControlSpec(int ctrlId, int* dialogIdOut = nullptr);

}  // namespace zz
