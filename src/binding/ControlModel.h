#pragma once
// The state of every control of every page and window, one record per control id, with a change
// signal. The camera logic works on this model only; the Qt layer mirrors it into real widgets
// and turns user actions into dispatcher events. Nothing here knows Qt.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "layouts/Inventory.h"

namespace zz {

struct ListEntry {
    std::string text;
    int itemData = 0;
};

struct ControlState {
    int id = 0;
    int dialogId = 0;  // page or window holding it
    ControlClass cls = ControlClass::Edit;
    std::string text;                  // Edit / Text / label-like text; button caption
    int position = 0;                  // Spinner
    int rangeMin = 0, rangeMax = 100;  // Spinner
    int buddy = 0;                     // Spinner: its edit. Edit: its spinner (the user-data slot)
    std::vector<ListEntry> entries;    // List / ListBox
    int selection = -1;                // List: selected index, -1 none
    bool checked = false;              // CheckBox / Radio
    bool enabled = true;
    bool visible = true;
    bool dropDownOpen = false;  // List
    bool radioGroupStart = false;
    bool readOnly = false;  // Edit shown but not typed into
    std::string label;      // label in front of it (from the inventory)
    std::string group;      // caption of its group box
    std::string column;     // column caption where the group is laid out as a table
};

// What changed, so that a view refreshes only that aspect.
enum class ControlChange { Text, Position, Range, Entries, Selection, Checked, Enabled, Visible };

// Spinners follow their edit field: setting a field's text to a whole number inside the
// spinner's range moves the spinner there, and a spinner whose position is set writes it into
// its field (ControlDispatcher::SetControlValue); text that is no such number leaves the
// spinner where it was.
class ControlModel {
public:
    using Listener = std::function<void(int id, ControlChange what)>;

    // Builds one record per control of every page and window of the inventory.
    explicit ControlModel(const std::vector<PageSpec>& inventory);

    // Lookup in page order (112, 113, 114, 115, 123, 125, 107), then the main window; or nullptr.
    ControlState* Find(int id);
    const ControlState* Find(int id) const;
    bool Exists(int id) const { return Find(id) != nullptr; }
    // The record of id on one page only (ids are not unique across windows), or nullptr.
    ControlState* FindOnPage(int dialogId, int id);
    // The radio buttons of the group that id leads, leader first; empty when id is no radio.
    std::vector<int> RadioGroup(int id) const;
    // The leader of the group that radio button id belongs to, or 0 when none starts it.
    int RadioGroupLeader(int id) const;

    void SetText(int id, const std::string& text);
    void SetPosition(int id, int position);
    void SetRange(int id, int minValue, int maxValue);
    void ClearEntries(int id);
    int AddEntry(int id, const std::string& text, int itemData = 0);  // index, -1 if no list
    void InsertEntry(int id, int index, const std::string& text, int itemData = 0);
    void RemoveEntry(int id, int index);
    void SetItemData(int id, int index, int itemData);
    void SetSelection(int id, int index);  // -1 clears; an index outside the list clears too
    void SetChecked(int id, bool checked);
    void SetEnabled(int id, bool enabled);
    void SetVisible(int id, bool visible);
    void SetDropDownOpen(int id, bool open);

    // A whole number as an up-down control reads it from its edit field: blanks, an optional
    // sign, digits, blanks; false for anything else or a value beyond 32 bits.
    static bool ParseWholeNumber(const std::string& text, int& value);

    // Every change of every control; the token unsubscribes.
    int Subscribe(Listener listener);
    void Unsubscribe(int token);

    const std::vector<ControlState>& All() const { return controls_; }

private:
    void Notify(int id, ControlChange what);
    // Sets one yes/no aspect of a control and notifies what only when it changed.
    void SetFlag(int id, bool ControlState::*flag, bool value, ControlChange what);
    // An edit field's spinner keeps the field's text as its position whenever that text is a
    // whole number inside the spinner's range (how an up-down control follows its buddy).
    void SyncSpinnerToBuddy(const ControlState& edit);
    std::vector<ControlState> controls_;     // pages in page order, then the other windows
    std::unordered_map<int, size_t> index_;  // id -> first record in that order
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 1;
};

}  // namespace zz
