/*
 * Builds a flat table of control records from a page inventory and changes it only through setters
 * that tell subscribers what changed. The constructor orders pages by a fixed search rank and adds
 * a label record in front of each labelled control. It then links each edit field to the spinner
 * that names it as buddy, and indexes ids so that Find returns the first record of an id. Each
 * setter writes only when the value differs and then calls Notify with the kind of change. Text
 * and range changes also pull a spinner's position from its buddy edit field. RadioGroup and
 * RadioGroupLeader rely on records keeping inventory order within a page.
 */
#include "binding/ControlModel.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace zz {

namespace {

// Pages in the order lookups search them; the main window (103) comes after them.
constexpr int kPageOrder[] = {112, 113, 114, 115, 123, 125, 107};

// Gives the position in kPageOrder, or one past the end for any other dialog: 123 gives 4, 107
// gives 6, and 103 gives 7. All unlisted dialogs tie at 7.
int PageRank(int dialogId) {
    for (size_t i = 0; i < std::size(kPageOrder); ++i) {
        if (kPageOrder[i] == dialogId) return static_cast<int>(i);
    }
    // The main window and any other window after the pages, in inventory order.
    return static_cast<int>(std::size(kPageOrder));
}

}  // namespace

// Pages are sorted through pointers, so the inventory is only read. stable_sort keeps inventory
// order among pages of equal rank, such as the main window and any other unlisted window.
ControlModel::ControlModel(const std::vector<PageSpec>& inventory) {
    std::vector<const PageSpec*> pages;
    for (const PageSpec& page : inventory) pages.push_back(&page);
    std::stable_sort(pages.begin(), pages.end(), [](const PageSpec* a, const PageSpec* b) {
        return PageRank(a->dialogId) < PageRank(b->dialogId);
    });

    // first marks where this page's records start, so the buddy walk below stays inside the page.
    for (const PageSpec* page : pages) {
        const size_t first = controls_.size();
        for (const ControlSpec& spec : page->controls) {
            if (spec.labelId != 0) {
                // The label in front of the control gets a record of its own, so that the
                // enable rules can grey it with its control.
                ControlState label;
                label.id = spec.labelId;
                label.dialogId = page->dialogId;
                label.cls = ControlClass::Label;
                label.text = spec.label;
                label.group = spec.group;
                label.column = spec.column;
                label.enabled = !spec.disabled;
                label.visible = !spec.hidden;
                controls_.push_back(std::move(label));
            }
            ControlState state;
            state.id = spec.id;
            state.dialogId = page->dialogId;
            state.cls = spec.cls;
            state.label = spec.label;
            state.group = spec.group;
            state.readOnly = spec.readOnly;
            state.column = spec.column;
            // Only spinners take their buddy from the spec; an edit field's buddy is filled in by
            // the walk below, pointing back at its spinner.
            if (spec.cls == ControlClass::Spinner) state.buddy = spec.buddy;
            // Buttons and check boxes carry their caption as their text.
            if (spec.cls == ControlClass::PushButton || spec.cls == ControlClass::CheckBox ||
                spec.cls == ControlClass::Radio) {
                state.text = spec.label;
            }
            // Entries are copied, so later list edits change the record and never the inventory.
            for (const ListEntrySpec& entry : spec.entries) {
                state.entries.push_back(ListEntry{entry.text, entry.itemData});
            }
            state.enabled = !spec.disabled;
            state.visible = !spec.hidden;
            // Marks the first button of a radio group. Radio records stay adjacent in inventory
            // order, which lets the group walks below find their ends.
            state.radioGroupStart = spec.radioGroupStart;
            controls_.push_back(std::move(state));
        }
        // The page initialisation walk: every spinner stores its id in its buddy edit field's
        // user-data slot; an edit field without a spinner keeps 0 there.
        for (size_t i = first; i < controls_.size(); ++i) {
            const ControlState& spinner = controls_[i];
            if (spinner.cls != ControlClass::Spinner || spinner.buddy == 0) continue;
            for (size_t j = first; j < controls_.size(); ++j) {
                ControlState& edit = controls_[j];
                if (edit.id == spinner.buddy &&
                    (edit.cls == ControlClass::Edit || edit.cls == ControlClass::Text)) {
                    edit.buddy = spinner.id;
                    break;
                }
            }
        }
    }
    // The index is built after all pages are in place, so the stored positions are final. Because
    // pages were sorted by PageRank, an id present on several pages resolves to the page earliest
    // in kPageOrder.
    for (size_t i = 0; i < controls_.size(); ++i) {
        index_.emplace(controls_[i].id, i);  // keeps the first record of an id
    }
}

// Returns nullptr for an unknown id; a later record with a repeated id is reachable only through
// FindOnPage.
ControlState* ControlModel::Find(int id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

const ControlState* ControlModel::Find(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &controls_[it->second];
}

// A linear scan that can reach a record Find hides, such as the same id on a page further down
// kPageOrder.
ControlState* ControlModel::FindOnPage(int dialogId, int id) {
    for (ControlState& state : controls_) {
        if (state.dialogId == dialogId && state.id == id) return &state;
    }
    return nullptr;
}

// Walks forward from the record Find gives, while records stay radios on the same page, up to the
// next group start. For radios A (start), B, C, D (start), RadioGroup(A) gives A, B, C, but
// RadioGroup(B) gives only B, C. An unknown or non-radio id gives an empty list.
std::vector<int> ControlModel::RadioGroup(int id) const {
    std::vector<int> group;
    const ControlState* leader = Find(id);
    if (leader == nullptr || leader->cls != ControlClass::Radio) return group;
    // The pointer difference is the vector index; this is valid because Find returns a pointer
    // into controls_.
    const size_t start = static_cast<size_t>(leader - controls_.data());
    for (size_t i = start; i < controls_.size(); ++i) {
        const ControlState& state = controls_[i];
        if (state.dialogId != leader->dialogId || state.cls != ControlClass::Radio) break;
        // The starting button itself is taken even when it starts a group; only a later start ends
        // the walk.
        if (i != start && state.radioGroupStart) break;
        group.push_back(state.id);
    }
    return group;
}

// In the example above, C gives A and D gives D itself. The answer is 0 when the walk leaves the
// page or meets a non-radio record before reaching a start.
int ControlModel::RadioGroupLeader(int id) const {
    const ControlState* button = Find(id);
    if (button == nullptr || button->cls != ControlClass::Radio) return 0;
    // Walk backwards through the group until the button that starts it.
    for (const ControlState* state = button; state >= controls_.data(); --state) {
        if (state->dialogId != button->dialogId || state->cls != ControlClass::Radio) return 0;
        if (state->radioGroupStart) return state->id;
        // Stops at the first record instead of decrementing past the array start, which would
        // leave the vector's storage.
        if (state == controls_.data()) break;
    }
    return 0;
}

// Accepts optional surrounding whitespace, one optional sign and at least one digit, and rejects
// anything else: " 42 " gives 42, while "4 2", "-" and "" fail. value is written only on success.
bool ControlModel::ParseWholeNumber(const std::string& text, int& value) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t digitsStart = i;
    int64_t result = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        result = result * 10 + (text[i] - '0');
        // The bound 2147483648 leaves room for the magnitude of INT32_MIN and keeps a long run of
        // digits from overflowing int64. "-2147483648" passes, while "2147483648" fails at the
        // range check below.
        if (result > INT64_C(0x80000000)) return false;
        ++i;
    }
    if (i == digitsStart) return false;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i != text.size()) return false;
    if (negative) result = -result;
    if (result < INT32_MIN || result > INT32_MAX) return false;
    value = static_cast<int>(result);
    return true;
}

// Only Edit records are followed here, not Text. The range may be stored in either order, so it is
// normalised first: a range of 100..0 still accepts 50. Text that is unparsable or out of range
// leaves the position alone, and an equal value sends no notice.
void ControlModel::SyncSpinnerToBuddy(const ControlState& edit) {
    if (edit.cls != ControlClass::Edit || edit.buddy == 0) return;
    ControlState* spinner = Find(edit.buddy);
    if (spinner == nullptr || spinner->cls != ControlClass::Spinner) return;
    int value = 0;
    if (!ParseWholeNumber(edit.text, value)) return;
    const int low = std::min(spinner->rangeMin, spinner->rangeMax);
    const int high = std::max(spinner->rangeMin, spinner->rangeMax);
    if (value < low || value > high || spinner->position == value) return;
    spinner->position = value;
    Notify(spinner->id, ControlChange::Position);
}

// Listeners hear the Text change before any Position change the spinner sync causes. Unchanged
// text returns early, so no sync happens either.
void ControlModel::SetText(int id, const std::string& text) {
    ControlState* state = Find(id);
    if (state == nullptr || state->text == text) return;
    state->text = text;
    Notify(id, ControlChange::Text);
    SyncSpinnerToBuddy(*state);
}

// Neither clamps to the range nor rewrites the buddy edit field's text.
void ControlModel::SetPosition(int id, int position) {
    ControlState* state = Find(id);
    if (state == nullptr || state->position == position) return;
    state->position = position;
    Notify(id, ControlChange::Position);
}

// A new range can admit text that was out of range before. For example, text "150" left the
// position alone under 0..100, but widening the range to 0..200 moves the position to 150.
void ControlModel::SetRange(int id, int minValue, int maxValue) {
    ControlState* state = Find(id);
    if (state == nullptr || (state->rangeMin == minValue && state->rangeMax == maxValue)) return;
    state->rangeMin = minValue;
    state->rangeMax = maxValue;
    Notify(id, ControlChange::Range);
    if (state->cls == ControlClass::Spinner && state->buddy != 0) {
        if (const ControlState* edit = Find(state->buddy)) SyncSpinnerToBuddy(*edit);
    }
}

// Always sends Entries, even for a list that was already empty; Selection is sent only when an
// entry was selected. There is no class check here.
void ControlModel::ClearEntries(int id) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    const bool hadSelection = state->selection != -1;
    state->entries.clear();
    state->selection = -1;
    Notify(id, ControlChange::Entries);
    if (hadSelection) Notify(id, ControlChange::Selection);
}

// Only List and ListBox records take entries. The result is the new entry's index, or -1; the
// selection is unchanged.
int ControlModel::AddEntry(int id, const std::string& text, int itemData) {
    ControlState* state = Find(id);
    if (state == nullptr ||
        (state->cls != ControlClass::List && state->cls != ControlClass::ListBox)) {
        return -1;
    }
    state->entries.push_back(ListEntry{text, itemData});
    Notify(id, ControlChange::Entries);
    return static_cast<int>(state->entries.size()) - 1;
}

// index may equal the size, which appends. There is no class check here, unlike AddEntry.
void ControlModel::InsertEntry(int id, int index, const std::string& text, int itemData) {
    ControlState* state = Find(id);
    if (state == nullptr || index < 0 || index > static_cast<int>(state->entries.size())) return;
    state->entries.insert(state->entries.begin() + index, ListEntry{text, itemData});
    // A selection at or after the insert point shifts with its entry: selection 2 with an insert
    // at 1 becomes 3. A selection of -1 never shifts, because index is at least 0.
    const bool selectionMoved = state->selection >= index;
    if (selectionMoved) ++state->selection;
    Notify(id, ControlChange::Entries);
    if (selectionMoved) Notify(id, ControlChange::Selection);
}

void ControlModel::RemoveEntry(int id, int index) {
    ControlState* state = Find(id);
    if (state == nullptr || index < 0 || index >= static_cast<int>(state->entries.size())) return;
    state->entries.erase(state->entries.begin() + index);
    bool selectionChanged = false;
    // Removing the selected entry clears the selection rather than moving it. With selection 3,
    // removing index 1 makes it 2.
    if (state->selection == index) {
        state->selection = -1;
        selectionChanged = true;
    } else if (state->selection > index) {
        --state->selection;
        selectionChanged = true;
    }
    Notify(id, ControlChange::Entries);
    if (selectionChanged) Notify(id, ControlChange::Selection);
}

// An item-data change is reported as an Entries change.
void ControlModel::SetItemData(int id, int index, int itemData) {
    ControlState* state = Find(id);
    if (state == nullptr || index < 0 || index >= static_cast<int>(state->entries.size())) return;
    if (state->entries[index].itemData == itemData) return;
    state->entries[index].itemData = itemData;
    Notify(id, ControlChange::Entries);
}

void ControlModel::SetSelection(int id, int index) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    // Any out-of-range index becomes -1, which clears the selection; on an empty list every index
    // does.
    if (index < 0 || index >= static_cast<int>(state->entries.size())) index = -1;
    if (state->selection == index) return;
    state->selection = index;
    Notify(id, ControlChange::Selection);
}

void ControlModel::SetChecked(int id, bool checked) {
    SetFlag(id, &ControlState::checked, checked, ControlChange::Checked);
}

void ControlModel::SetEnabled(int id, bool enabled) {
    SetFlag(id, &ControlState::enabled, enabled, ControlChange::Enabled);
}

void ControlModel::SetVisible(int id, bool visible) {
    SetFlag(id, &ControlState::visible, visible, ControlChange::Visible);
}

// The pointer to a member lets the checked, enabled and visible setters share one compare, set and
// notify step.
void ControlModel::SetFlag(int id, bool ControlState::*flag, bool value, ControlChange what) {
    ControlState* state = Find(id);
    if (state == nullptr || state->*flag == value) return;
    state->*flag = value;
    Notify(id, what);
}

void ControlModel::SetDropDownOpen(int id, bool open) {
    ControlState* state = Find(id);
    if (state == nullptr) return;
    // No notice is sent, because the widget is where this state comes from.
    state->dropDownOpen = open;  // follows the widget; nothing to mirror back
}

int ControlModel::Subscribe(Listener listener) {
    // Each call takes the next token; Unsubscribe identifies the listener by it.
    const int token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void ControlModel::Unsubscribe(int token) {
    // Removes every entry with the token; an unknown token changes nothing.
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void ControlModel::Notify(int id, ControlChange what) {
    // A listener may subscribe or unsubscribe while being told; work on a copy.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) entry.second(id, what);
}

}  // namespace zz
