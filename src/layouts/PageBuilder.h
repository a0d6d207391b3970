#pragma once
// Small helper that keeps the page tables readable: one call per control, the current group
// carried along, and an edit's spinner added right after it with both buddies set.
#include <cstddef>
#include <string>
#include <vector>

#include "layouts/Inventory.h"

namespace zz {

class PageBuilder {
public:
    // Refers to the control just added; the setters also reach an edit's spinner, so that a
    // hidden or disabled field never leaves a live spinner beside it.
    class Handle {
    public:
        Handle(PageBuilder& builder, std::size_t index) : builder_(builder), index_(index) {}
        Handle& Hidden();
        Handle& Disabled();
        Handle& ReadOnly();
        Handle& LabelId(int labelId);
        Handle& Column(const std::string& column);

    private:
        ControlSpec& Control();
        ControlSpec* Spinner();
        PageBuilder& builder_;
        std::size_t index_;
    };

    PageBuilder(int dialogId, std::string caption, bool factoryOnly = false, bool hasTab = true);

    // Controls added afterwards sit in this group box ("" for none).
    void Group(std::string caption) { group_ = std::move(caption); }

    // Edit field with the spinner spinnerId right after it; 0 for a field without a spinner.
    Handle Edit(int id, const std::string& label, int spinnerId);
    // Edit field with a spinner that the logic never addresses by id (see kOwnSpinnerIdOffset).
    Handle EditWithOwnSpinner(int id, const std::string& label);
    Handle ReadOnlyEdit(int id, const std::string& label);
    Handle List(int id, const std::string& label, const std::vector<std::string>& entries);
    Handle CheckBox(int id, const std::string& caption);
    Handle Button(int id, const std::string& caption);
    Handle Other(int id, ControlClass cls, const std::string& label);

    PageSpec Take() { return std::move(page_); }

private:
    Handle Add(ControlSpec spec);
    PageSpec page_;
    std::string group_;
};

}  // namespace zz
