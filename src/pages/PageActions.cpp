/*
 * Turns scripted user actions into the model edits and dispatcher events the window itself would
 * produce, so pages react as if a user had acted. Resolve maps a target text to a control id;
 * Type, Choose, Click and Spin each check the control's class first, update the shared
 * ControlModel where the window would (text, selection, check state), then dispatch one event per
 * action or per spinner step. Describe reads the same model back as one tab-separated line.
 * Failures come back as a reason in the error string, never as an exception.
 */
#include "pages/PageActions.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "resources/ControlClassName.h"

namespace zz {

namespace {

// Each byte passes through unsigned char so that bytes above 127 never reach tolower as negative
// values.
std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Accepts only 1 to 9 decimal digits, so stoi can neither throw nor overflow int: "999999999" is
// the largest accepted, while "1234567890", "-5" and "+5" are refused and Resolve treats them as
// labels.
bool ParseId(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    value = std::stoi(text);
    return true;
}

// The classes Click accepts, and the only classes whose caption Resolve matches.
bool IsClickable(ControlClass cls) {
    return cls == ControlClass::PushButton || cls == ControlClass::CheckBox ||
           cls == ControlClass::Radio;
}

}  // namespace

int PageActions::Resolve(const ControlModel& model, const std::string& target, std::string& error) {
    int id = 0;
    // A target of up to nine digits is taken as an id only, so a label made of digits alone can
    // never be reached by name.
    if (ParseId(target, id)) {
        if (model.Exists(id)) return id;
        error = "no control " + target;
        return 0;
    }
    const std::string wanted = Lower(target);
    std::vector<int> found;
    for (const ControlState& control : model.All()) {
        if (control.cls == ControlClass::Label) continue;  // the label itself is no target
        // A clickable control matches by caption or label, any other control by label only; both
        // sides are lowered first.
        const bool captioned = IsClickable(control.cls) && Lower(control.text) == wanted;
        if (Lower(control.label) != wanted && !captioned) continue;
        // Keeps found free of repeats, so the count in the ambiguity message counts distinct ids.
        bool seen = false;
        for (int each : found) seen = seen || each == control.id;
        if (!seen) found.push_back(control.id);
    }
    // Exactly one match resolves; three matches for "gain" give the error "label 'gain' names 3
    // controls:" followed by the three ids.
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

bool PageActions::Type(int ctrlId, const std::string& text, std::string& error) {
    const ControlState* control = model_.Find(ctrlId);
    // Refused before the model changes, so a wrong or unknown control keeps its state.
    if (control == nullptr || control->cls != ControlClass::Edit) {
        error = "control " + std::to_string(ctrlId) + " is no edit field";
        return false;
    }
    // What the window would not take from a user is refused with the reason, not dropped.
    if (control->readOnly) {
        error = "control " + std::to_string(ctrlId) + " is read-only";
        return false;
    }
    // The model holds the new text before EditCommit is dispatched, as the window's field holds it
    // when Enter is reported.
    model_.SetText(ctrlId, text);
    dispatcher_.DispatchControlEvent({ControlEventKind::EditCommit, ctrlId});
    // The field's spinner did not take the value (outside its range even after the page's
    // own adjustment): the window drops it silently; a script is told.
    if (const std::string& dropped = dispatcher_.LastDroppedText(); !dropped.empty()) {
        // buddy may name no control or a control that is no spinner; the message then carries no
        // range.
        const ControlState* spinner = model_.Find(control->buddy);
        error = text + " is not taken by control " + std::to_string(ctrlId);
        if (spinner != nullptr && spinner->cls == ControlClass::Spinner) {
            // min and max put the bounds in order: a spinner with rangeMin 100 and rangeMax 10
            // reports "outside its range 10..100".
            error += ": outside its range " +
                     std::to_string(std::min(spinner->rangeMin, spinner->rangeMax)) + ".." +
                     std::to_string(std::max(spinner->rangeMin, spinner->rangeMax));
        }
        return false;
    }
    return true;
}

bool PageActions::Choose(int ctrlId, const std::string& entry, std::string& error) {
    const ControlState* control = model_.Find(ctrlId);
    if (control == nullptr || control->cls != ControlClass::List) {
        error = "control " + std::to_string(ctrlId) + " is no list";
        return false;
    }
    const std::vector<ListEntry>& entries = control->entries;
    int index = -1;
    int number = 0;
    // "#N" needs at least one digit after '#': "#3" picks index 3, "#7" on a five-entry list
    // leaves index -1 and fails, and "#" or "#x" is looked up as ordinary text.
    if (entry.size() > 1 && entry[0] == '#' && ParseId(entry.substr(1), number)) {
        if (number < static_cast<int>(entries.size())) index = number;
    } else {
        for (size_t i = 0; i < entries.size() && index < 0; ++i) {
            if (entries[i].text == entry) index = static_cast<int>(i);
        }
        // The case-blind pass succeeds only on a single match: entries "Auto" and "AUTO" with
        // input "auto" give two matches and fail, while input "Auto" matched exactly above.
        if (index < 0) {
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
        std::string names;
        // The error lists every entry joined by '|' so the caller sees what was available.
        for (const ListEntry& each : entries) names += (names.empty() ? "" : "|") + each.text;
        error = "no entry '" + entry + "' in list " + std::to_string(ctrlId) + " (" + names + ")";
        return false;
    }
    // The selection is set before ListChange is dispatched, so a handler reading Selection sees
    // the new entry.
    model_.SetSelection(ctrlId, index);
    dispatcher_.DispatchControlEvent({ControlEventKind::ListChange, ctrlId});
    return true;
}

bool PageActions::Click(int ctrlId, std::string& error) {
    const ControlState* control = model_.Find(ctrlId);
    if (control == nullptr || !IsClickable(control->cls)) {
        error = "control " + std::to_string(ctrlId) + " is no button, check box or radio button";
        return false;
    }
    ControlEventKind kind = ControlEventKind::ButtonClick;
    if (control->cls == ControlClass::CheckBox) {
        // An automatic check box changes its state before it reports the click.
        model_.SetChecked(ctrlId, !control->checked);
        kind = ControlEventKind::CheckClick;
    } else if (control->cls == ControlClass::Radio) {
        // A radio button's checked state is left to the handler; only a check box is toggled here.
        kind = ControlEventKind::RadioClick;
    }
    dispatcher_.DispatchControlEvent({kind, ctrlId});
    return true;
}

bool PageActions::Spin(int ctrlId, int steps, std::string& error) {
    const ControlState* control = model_.Find(ctrlId);
    // An edit field with a buddy is redirected to that buddy; the error still names the id the
    // caller gave.
    if (control != nullptr && control->cls == ControlClass::Edit && control->buddy != 0) {
        control = model_.Find(control->buddy);
    }
    if (control == nullptr || control->cls != ControlClass::Spinner) {
        error = "control " + std::to_string(ctrlId) + " has no spinner";
        return false;
    }
    const int spinner = control->id;
    // steps of 0 picks the up direction, but the count below is 0, so nothing is dispatched and
    // true is returned.
    const int step = steps < 0 ? -1 : 1;
    // Steps past the end of the range move nothing: clamped first, so a huge count costs no
    // more than the range, and stopped when a step leaves the spinner at its end.
    const auto room = [&](const ControlState& now) -> int64_t {
        const int64_t low = std::min(now.rangeMin, now.rangeMax);
        const int64_t high = std::max(now.rangeMin, now.rangeMax);
        return step > 0 ? std::max<int64_t>(0, high - now.position)
                        : std::max<int64_t>(0, now.position - low);
    };
    // Negating in int64_t keeps INT_MIN from overflowing. Range 0..10 at position 8 with steps 5:
    // room is 2, so two events are sent.
    const int64_t count = std::min<int64_t>(steps < 0 ? -int64_t{steps} : steps, room(*control));
    for (int64_t i = 0; i < count; ++i) {
        // The spinner is looked up anew each step because a handled step can move its position or
        // range; room reaching 0 ends the loop early.
        const ControlState* now = model_.Find(spinner);
        if (room(*now) == 0) break;
        dispatcher_.DispatchControlEvent({ControlEventKind::Spin, spinner, now->position, step});
    }
    return true;
}

std::string PageActions::Describe(int ctrlId) const {
    const ControlState* control = model_.Find(ctrlId);
    // An unknown id still yields a line, "ID<TAB>none", rather than an error.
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
            // A selection outside the entries, such as -1, shows an empty selection text but the
            // raw index.
            const bool valid = index >= 0 && index < static_cast<int>(control->entries.size());
            line += "\tselection=" + (valid ? control->entries[index].text : std::string()) +
                    "\tindex=" + std::to_string(index);
            std::string names;
            for (const ListEntry& each : control->entries) {
                names += (names.empty() ? "" : "|") + each.text;
            }
            line += "\tentries=" + names;
            break;
        }
        case ControlClass::CheckBox:
        case ControlClass::Radio:
            line += std::string("\tchecked=") + (control->checked ? "yes" : "no");
            break;
        // Every other class, edit fields included, shows its text.
        default: line += "\ttext=" + control->text; break;
    }
    // enabled and visible close every line, whatever the class.
    line += std::string("\tenabled=") + (control->enabled ? "yes" : "no");
    line += std::string("\tvisible=") + (control->visible ? "yes" : "no");
    return line;
}

}  // namespace zz
