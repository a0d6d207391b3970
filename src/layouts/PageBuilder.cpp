/*
 * Builds a PageSpec control by control. Each add appends a ControlSpec stamped with the current
 * group and returns a Handle, an index into the page's controls whose setters change that entry
 * afterwards. An index is kept rather than a reference because a later append may reallocate the
 * vector. An edit with a spinner gets the spinner as the very next entry, which is where Hidden,
 * Disabled and Column look for it so that they apply to both.
 */
#include "layouts/PageBuilder.h"

#include <utility>

namespace zz {

ControlSpec& PageBuilder::Handle::Control() { return builder_.page_.controls[index_]; }

ControlSpec* PageBuilder::Handle::Spinner() {
    auto& controls = builder_.page_.controls;
    const ControlSpec& edit = controls[index_];
    // The spinner counts only if it is the entry right after an edit and carries the edit's buddy
    // id; a non-edit, an edit without a spinner or the last control gives nullptr.
    if (edit.cls != ControlClass::Edit || edit.buddy == 0 || index_ + 1 >= controls.size())
        return nullptr;
    ControlSpec& next = controls[index_ + 1];
    return next.cls == ControlClass::Spinner && next.id == edit.buddy ? &next : nullptr;
}

PageBuilder::Handle& PageBuilder::Handle::Hidden() {
    Control().hidden = true;
    if (ControlSpec* s = Spinner()) s->hidden = true;
    return *this;
}

PageBuilder::Handle& PageBuilder::Handle::Disabled() {
    Control().disabled = true;
    if (ControlSpec* s = Spinner()) s->disabled = true;
    return *this;
}

// Marks only the edit; a paired spinner keeps its own flags.
PageBuilder::Handle& PageBuilder::Handle::ReadOnly() {
    Control().readOnly = true;
    return *this;
}

PageBuilder::Handle& PageBuilder::Handle::LabelId(int labelId) {
    Control().labelId = labelId;
    return *this;
}

PageBuilder::Handle& PageBuilder::Handle::Column(const std::string& column) {
    Control().column = column;
    if (ControlSpec* s = Spinner()) s->column = column;
    return *this;
}

PageBuilder::PageBuilder(int dialogId, std::string caption, bool factoryOnly, bool hasTab) {
    page_.dialogId = dialogId;
    page_.caption = std::move(caption);
    page_.factoryOnly = factoryOnly;
    page_.hasTab = hasTab;
}

PageBuilder::Handle PageBuilder::Add(ControlSpec spec) {
    // The group in force at the time of the add; changing group later leaves earlier controls as
    // they are.
    spec.group = group_;
    page_.controls.push_back(std::move(spec));
    // Stays valid because controls are only ever appended, never removed or reordered.
    return Handle(*this, page_.controls.size() - 1);
}

PageBuilder::Handle PageBuilder::Edit(int id, const std::string& label, int spinnerId) {
    ControlSpec edit;
    edit.id = id;
    edit.cls = ControlClass::Edit;
    edit.label = label;
    edit.buddy = spinnerId;
    Handle handle = Add(std::move(edit));
    // A spinner id of 0 means no spinner. Otherwise it follows the edit directly, in the same
    // group, with its buddy pointing back at the edit.
    if (spinnerId != 0) {
        ControlSpec spin;
        spin.id = spinnerId;
        spin.cls = ControlClass::Spinner;
        spin.buddy = id;
        Add(std::move(spin));
    }
    return handle;
}

PageBuilder::Handle PageBuilder::EditWithOwnSpinner(int id, const std::string& label) {
    // E.g. edit 1234 gets spinner 11234.
    return Edit(id, label, kOwnSpinnerIdOffset + id);
}

PageBuilder::Handle PageBuilder::ReadOnlyEdit(int id, const std::string& label) {
    // A read-only edit never gets a spinner, so ReadOnly has only the edit to mark.
    Handle handle = Edit(id, label, 0);
    handle.ReadOnly();
    return handle;
}

PageBuilder::Handle PageBuilder::List(int id, const std::string& label,
                                      const std::vector<std::string>& entries) {
    ControlSpec list;
    list.id = id;
    list.cls = ControlClass::List;
    list.label = label;
    // Item data stays 0: the logic assigns the camera codes when it sets the lists up.
    for (const std::string& text : entries) list.entries.push_back({text, 0});
    return Add(std::move(list));
}

PageBuilder::Handle PageBuilder::CheckBox(int id, const std::string& caption) {
    return Other(id, ControlClass::CheckBox, caption);
}

PageBuilder::Handle PageBuilder::Button(int id, const std::string& caption) {
    return Other(id, ControlClass::PushButton, caption);
}

PageBuilder::Handle PageBuilder::Other(int id, ControlClass cls, const std::string& label) {
    ControlSpec spec;
    spec.id = id;
    spec.cls = cls;
    spec.label = label;
    return Add(std::move(spec));
}

}  // namespace zz
