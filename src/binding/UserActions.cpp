/*
 * Carries out what a user does to the controls, acting on the control model and through the
 * dispatcher, and explains in words why an action is refused. A target comes as a number, a label
 * or a caption, and Resolve turns it into an id. Each action first checks with WhyUnreachable that
 * the control is visible and enabled on a shown tab page. Typing and committing are separate
 * steps: Edit remembers the focused field and its text before typing, and any action on another
 * control first leaves that field, which commits only if its text changed. List choices, clicks
 * and spinner steps become control events for the dispatcher, and Describe reports a control's
 * state as one tab-separated line.
 */
#include "binding/UserActions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "layouts/ControlClassName.h"
#include "layouts/Inventory.h"

namespace zz {

namespace {

// The main window's own children (tab control, status strip) are on no tab page.
constexpr int kMainWindowDialogId = 103;

// Folds case byte by byte through unsigned char, so bytes above 127 never reach tolower as
// negative values. Every comparison of labels, captions and entries uses it.
std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool ParseId(const std::string& text, int& value) {
    // At most 9 digits, so stoi cannot overflow: the largest such number, 999999999, is below the
    // int maximum. Signs, spaces and the empty string are refused.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    value = std::stoi(text);
    return true;
}

// These classes are the ones Click accepts and the ones whose own caption can name them in
// Resolve.
bool IsClickable(ControlClass cls) {
    return cls == ControlClass::PushButton || cls == ControlClass::CheckBox ||
           cls == ControlClass::Radio;
}

// Joins the entry texts with '|' for error messages and Describe; a list with no entries gives an
// empty string.
std::string Joined(const std::vector<ListEntry>& entries) {
    std::string names;
    for (const ListEntry& each : entries) {
        if (!names.empty()) names += '|';
        names += each.text;
    }
    return names;
}

}  // namespace

UserActions::UserActions(ControlModel& model, ControlDispatcher& dispatcher,
                         const FactoryControlMode& controlMode)
    : model_(model), dispatcher_(dispatcher), controlMode_(controlMode) {}

int UserActions::Resolve(const ControlModel& model, const std::string& target, std::string& error) {
    int id = 0;
    // A target made only of digits is always taken as an id and never as a label, so a label such
    // as "100" cannot be reached by name.
    if (ParseId(target, id)) {
        if (model.Exists(id)) return id;
        error = "no control " + target;
        return 0;
    }
    const std::string wanted = Lower(target);
    std::vector<int> found;
    for (const ControlState& control : model.All()) {
        if (control.cls == ControlClass::Label) continue;  // the label itself is no target
        // A clickable control also matches by its own caption; any other control matches only by
        // its label. Both comparisons ignore case.
        const bool captioned = IsClickable(control.cls) && Lower(control.text) == wanted;
        if (Lower(control.label) != wanted && !captioned) continue;
        // An id that was already found is not added again, so the count below counts distinct
        // controls.
        bool seen = false;
        for (int each : found) seen = seen || each == control.id;
        if (!seen) found.push_back(control.id);
    }
    // Exactly one match is the result. None or several give 0 and an error, for example "label
    // 'Gain' names 2 controls: 10 11".
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        error = "no control labelled '" + target + "'";
    } else {
        error = "label '" + target + "' names " + std::to_string(found.size()) + " controls:";
        for (int each : found) {
            error += ' ';  // appended apart: GCC 12 warns falsely (-Wrestrict) on " " + string
            error += std::to_string(each);
        }
    }
    return 0;
}

std::string UserActions::Name(const ControlModel& model, int ctrlId) {
    // Without a control, the name stays the bare "control <id>".
    std::string name = "control " + std::to_string(ctrlId);
    const ControlState* control = model.Find(ctrlId);
    if (control == nullptr) return name;
    // Group, label and column together name it as a user reads it off the page.
    std::string words;
    for (const std::string* part : {&control->group, &control->label, &control->column}) {
        if (part->empty()) continue;
        if (!words.empty()) words += ' ';
        words += *part;
    }
    if (words.empty() && control->cls == ControlClass::Spinner) {
        // A spinner with no words of its own borrows its field's name. "control 12 (Width)" loses
        // its first 8 characters, "control ", which gives "control 13 (the arrows of 12 (Width))".
        if (const ControlState* field = model.Find(control->buddy)) {
            return name + " (the arrows of " + Name(model, field->id).substr(8) + ")";
        }
    }
    return words.empty() ? name : name + " (" + words + ")";
}

std::string UserActions::PageCaption(const ControlModel& model, int ctrlId) {
    const ControlState* control = model.Find(ctrlId);
    if (control == nullptr) return {};
    const PageSpec* page = FindPage(control->dialogId);
    // Empty for a control on the main window itself, on a page without a tab, or on no known page.
    return page != nullptr && page->hasTab && control->dialogId != kMainWindowDialogId
               ? page->caption
               : std::string();
}

std::string UserActions::WhyUnreachable(int ctrlId) const {
    const ControlState* control = model_.Find(ctrlId);
    if (control == nullptr) return "no control " + std::to_string(ctrlId);
    const std::string name = Name(model_, ctrlId);
    const PageSpec* page = FindPage(control->dialogId);
    // The checks go from the page to the control: page, then factory mode, then visibility, then
    // enabling. The first failure is the reason, and an empty string means the control is
    // reachable.
    if (page == nullptr || !page->hasTab || control->dialogId == kMainWindowDialogId) {
        return name + " is on no tab page";
    }
    // A factory-only page counts only while factory control mode is on.
    if (page->factoryOnly && !controlMode_.IsOn()) {
        return name + " is on the factory page, which user control mode does not show";
    }
    if (!control->visible) return name + " is hidden";
    if (!control->enabled) return name + " is disabled";
    // A spinner's arrows step its field: a greyed or hidden field is not stepped either.
    if (control->cls == ControlClass::Spinner && control->buddy != 0) {
        if (const ControlState* field = model_.Find(control->buddy)) {
            if (!field->visible) return Name(model_, field->id) + " is hidden";
            if (!field->enabled) return Name(model_, field->id) + " is disabled";
        }
    }
    return {};
}

bool UserActions::Visible(int ctrlId) const {
    const ControlState* control = model_.Find(ctrlId);
    // Applies the same page and factory rules as WhyUnreachable and the control's own visibility,
    // but does not check enabling; Describe reports it.
    if (control == nullptr || !control->visible) return false;
    const PageSpec* page = FindPage(control->dialogId);
    return page != nullptr && page->hasTab && control->dialogId != kMainWindowDialogId &&
           (!page->factoryOnly || controlMode_.IsOn());
}

const ControlState* UserActions::Reachable(int ctrlId, std::string& error) const {
    // Gives the control for the action, or null with the reason in error.
    const std::string why = WhyUnreachable(ctrlId);
    if (!why.empty()) {
        error = why;
        return nullptr;
    }
    return model_.Find(ctrlId);
}

void UserActions::LeaveFocusedEdit(int nextCtrlId) {
    const int field = focusedEdit_;
    // Nothing happens when no field is focused, or when the next action is on the focused field
    // itself, which then stays focused.
    if (field == 0 || field == nextCtrlId) return;
    std::string ignored;  // a field that became unreachable meanwhile is left without a commit
    Leave(field, ignored);
}

bool UserActions::Leave(int ctrlId, std::string& error) {
    if (focusedEdit_ != ctrlId) return true;  // moved through without typing
    const ControlState* control = model_.Find(ctrlId);
    // Text equal to what the field held before the first keystroke means no commit. For example,
    // "10" typed over with "12" and then back to "10" sends nothing.
    if (control != nullptr && control->text == textBeforeEdit_) {
        focusedEdit_ = 0;
        return true;
    }
    return Commit(ctrlId, error);
}

bool UserActions::Edit(int ctrlId, const std::string& text, std::string& error) {
    const ControlState* control = Reachable(ctrlId, error);
    if (control == nullptr) return false;
    // Every refusal comes before the previous field is left, so a refused edit keeps that field
    // focused and uncommitted.
    if (control->cls != ControlClass::Edit) {
        error = Name(model_, ctrlId) + " is no edit field";
        return false;
    }
    if (control->readOnly) {
        error = Name(model_, ctrlId) + " is read-only";
        return false;
    }
    LeaveFocusedEdit(ctrlId);
    // The text before editing is taken only when the focus arrives here, so repeated Edit calls on
    // the same field keep the first one.
    if (focusedEdit_ != ctrlId) {
        const ControlState* field = model_.Find(ctrlId);
        textBeforeEdit_ = field != nullptr ? field->text : std::string();
    }
    focusedEdit_ = ctrlId;
    // The model keeps the field's spinner on the typed number (ControlModel::SetText): that is
    // where a step starts from.
    model_.SetText(ctrlId, text);
    return true;
}

bool UserActions::Commit(int ctrlId, std::string& error) {
    // The focus is dropped first, so a commit counts as leaving the field even when it is refused.
    if (focusedEdit_ == ctrlId) focusedEdit_ = 0;
    // A message box shown by the commit takes the focus from the field; that must not start a
    // second commit of the same field while the first is still running.
    if (committing_ == ctrlId) return true;
    const ControlState* control = Reachable(ctrlId, error);
    if (control == nullptr) return false;
    if (control->cls != ControlClass::Edit) {
        error = Name(model_, ctrlId) + " is no edit field";
        return false;
    }
    // The previous value is restored afterwards, so a commit of one field that runs inside another
    // field's commit keeps the outer guard.
    const int previous = committing_;
    committing_ = ctrlId;
    // The text is taken before the dispatch, because the error message needs it exactly as typed.
    const std::string typed = control->text;
    const int spinnerId = control->buddy;
    dispatcher_.DispatchControlEvent({ControlEventKind::EditCommit, ctrlId});
    committing_ = previous;
    // The field's spinner did not take the value (outside its range even after the page's own
    // rules): the window drops it without a word; an action says why.
    if (!dispatcher_.LastDroppedText().empty()) {
        error = typed + " is not taken by " + Name(model_, ctrlId);
        const ControlState* spinner = model_.Find(spinnerId);
        if (spinner != nullptr && spinner->cls == ControlClass::Spinner) {
            // min and max put the ends in order, so a spinner whose range runs downward still
            // prints low..high, for example 1..100.
            error += ": outside its range " +
                     std::to_string(std::min(spinner->rangeMin, spinner->rangeMax)) + ".." +
                     std::to_string(std::max(spinner->rangeMin, spinner->rangeMax));
        }
        return false;
    }
    return true;
}

bool UserActions::Type(int ctrlId, const std::string& text, std::string& error) {
    // Commit runs only when Edit succeeded; error then holds the first failure's reason.
    return Edit(ctrlId, text, error) && Commit(ctrlId, error);
}

bool UserActions::Choose(int ctrlId, const std::string& entry, std::string& error) {
    const ControlState* control = Reachable(ctrlId, error);
    if (control == nullptr) return false;
    if (control->cls != ControlClass::List) {
        error = Name(model_, ctrlId) + " is no list";
        return false;
    }
    const std::vector<ListEntry>& entries = control->entries;
    int index = -1;
    int number = 0;
    // "#n" picks entry n by index, while "#" alone or "#" followed by a non-digit is looked up as
    // text. An index at or past the entry count finds nothing.
    if (entry.size() > 1 && entry[0] == '#' && ParseId(entry.substr(1), number)) {
        if (number < static_cast<int>(entries.size())) index = number;
    } else {
        // An exact text match comes first, and the first such entry wins.
        for (size_t i = 0; i < entries.size() && index < 0; ++i) {
            if (entries[i].text == entry) index = static_cast<int>(i);
        }
        if (index < 0) {
            // Otherwise a case-insensitive match counts only when it is unique: with entries "On"
            // and "ON", "on" finds nothing.
            int matches = 0;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (Lower(entries[i].text) == Lower(entry)) {
                    index = static_cast<int>(i);
                    ++matches;
                }
            }
            if (matches > 1) index = -1;
        }
    }
    if (index < 0) {
        error = "no entry '" + entry + "' in list " + std::to_string(ctrlId) + " (" +
                Joined(entries) + ")";
        return false;
    }
    return ChooseIndex(ctrlId, index, error);
}

bool UserActions::ChooseIndex(int ctrlId, int index, std::string& error) {
    const ControlState* control = Reachable(ctrlId, error);
    if (control == nullptr) return false;
    if (control->cls != ControlClass::List) {
        error = Name(model_, ctrlId) + " is no list";
        return false;
    }
    // The index is checked here as well, because ChooseIndex is also called directly.
    if (index < 0 || index >= static_cast<int>(control->entries.size())) {
        error = "no entry #" + std::to_string(index) + " in list " + std::to_string(ctrlId) +
                " (" + Joined(control->entries) + ")";
        return false;
    }
    // The focused field is left before the selection moves, so its commit comes first.
    LeaveFocusedEdit(ctrlId);
    model_.SetSelection(ctrlId, index);
    // The selection is set before the event, as a list shows the new entry before it reports the
    // change.
    dispatcher_.DispatchControlEvent({ControlEventKind::ListChange, ctrlId});
    return true;
}

bool UserActions::Click(int ctrlId, std::string& error) {
    const ControlState* control = Reachable(ctrlId, error);
    if (control == nullptr) return false;
    if (!IsClickable(control->cls)) {
        error = Name(model_, ctrlId) + " is no button, check box or radio button";
        return false;
    }
    LeaveFocusedEdit(ctrlId);
    control = model_.Find(ctrlId);  // the commit may have changed the page
    if (control == nullptr) return false;
    ControlEventKind kind = ControlEventKind::ButtonClick;
    if (control->cls == ControlClass::CheckBox) {
        // An automatic check box changes its state before it reports the click.
        model_.SetChecked(ctrlId, !control->checked);
        kind = ControlEventKind::CheckClick;
    } else if (control->cls == ControlClass::Radio) {
        // The dispatcher walks the group: it checks this button and clears the others.
        kind = ControlEventKind::RadioClick;
    }
    dispatcher_.DispatchControlEvent({kind, ctrlId});
    return true;
}

bool UserActions::Step(int spinnerId, int delta, std::string& error) {
    // Each press checks reachability, so a spinner that one press greyed out or hid refuses the
    // next.
    const ControlState* spinner = Reachable(spinnerId, error);
    if (spinner == nullptr) return false;
    if (spinner->cls != ControlClass::Spinner) {
        error = Name(model_, spinnerId) + " has no spinner";
        return false;
    }
    // The arrows never take the focus: a field typed into elsewhere stays as it is.
    dispatcher_.DispatchControlEvent({ControlEventKind::Spin, spinnerId, spinner->position, delta});
    return true;
}

bool UserActions::Spin(int ctrlId, int steps, std::string& error) {
    // No reachability check here: Step checks each press, so an unreachable spinner fails at its
    // first press whenever there is room to move.
    const ControlState* control = model_.Find(ctrlId);
    if (control == nullptr) {
        error = WhyUnreachable(ctrlId);
        return false;
    }
    // Takes either the field or its spinner; a field's buddy names its arrows.
    const int spinner = control->cls == ControlClass::Edit ? control->buddy : ctrlId;
    const ControlState* arrows = model_.Find(spinner);
    if (arrows == nullptr || arrows->cls != ControlClass::Spinner) {
        error = Name(model_, ctrlId) + " has no spinner";
        return false;
    }
    // Only the sign of steps gives the direction; zero counts as upward but moves nothing.
    const int step = steps < 0 ? -1 : 1;
    // Presses past the end of the range move nothing: clamped first, so a huge count costs no
    // more than the range, and stopped when the spinner stands at its end.
    const auto room = [&](const ControlState& now) -> int64_t {
        const int64_t low = std::min(now.rangeMin, now.rangeMax);
        const int64_t high = std::max(now.rangeMin, now.rangeMax);
        return step > 0 ? std::max<int64_t>(0, high - now.position)
                        : std::max<int64_t>(0, now.position - low);
    };
    // Negated in 64 bits, so steps of INT_MIN does not overflow. For example, with range 0..10,
    // position 8 and steps 5 the room is 2, so there are two presses.
    const int64_t count = std::min<int64_t>(steps < 0 ? -int64_t{steps} : steps, room(*arrows));
    for (int64_t i = 0; i < count; ++i) {
        // Looked up again for each press, because a dispatch may move the position or change the
        // range.
        const ControlState* now = model_.Find(spinner);
        if (now == nullptr || room(*now) == 0) break;
        if (!Step(spinner, step, error)) return false;
    }
    return true;
}

std::string UserActions::Describe(int ctrlId) const {
    const ControlState* control = model_.Find(ctrlId);
    // An unknown id still gives a line: the id, a tab and "none".
    if (control == nullptr) return std::to_string(ctrlId) + "\tnone";
    std::string line = std::to_string(ctrlId) + "\t" + ControlClassName(control->cls);
    switch (control->cls) {
        case ControlClass::Spinner:
            line += "\tposition=" + std::to_string(control->position) +
                    "\trange=" + std::to_string(control->rangeMin) + ".." +
                    std::to_string(control->rangeMax);
            break;
        case ControlClass::List:
        case ControlClass::ListBox: {
            const int index = control->selection;
            // A selection outside the entries, such as -1, shows an empty text together with its
            // index.
            const bool valid = index >= 0 && index < static_cast<int>(control->entries.size());
            line += "\tselection=" + (valid ? control->entries[index].text : std::string()) +
                    "\tindex=" + std::to_string(index);
            line += "\tentries=" + Joined(control->entries);
            break;
        }
        case ControlClass::CheckBox:
        case ControlClass::Radio:
            line += std::string("\tchecked=") + (control->checked ? "yes" : "no");
            break;
        default: line += "\ttext=" + control->text; break;
    }
    line += std::string("\tenabled=") + (control->enabled ? "yes" : "no");
    // visible follows Visible's page and factory rules, not only the control's own flag.
    line += std::string("\tvisible=") + (Visible(ctrlId) ? "yes" : "no");
    // page is empty for a control on no tab page.
    line += "\tpage=" + PageCaption(model_, ctrlId);
    return line;
}

}  // namespace zz
