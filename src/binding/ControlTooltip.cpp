/*
 * Builds a control's tooltip from its model record and its binding row. A spinner is first
 * resolved to its edit field, and the field's spinner is kept only when its buddy really is a
 * Spinner. The lines are the field's group, label and column, then the command mnemonic of the
 * field's row, then, for a field with a spinner, the range, narrowed for a widened spinner, with
 * the unit parsed from the label.
 */
#include "binding/ControlTooltip.h"

#include <algorithm>

#include "command/CommandTable.h"

namespace zz {

// For "Delay (us)": the size is 10 and the bracket is at 6, so substr(7, 2) gives "us"; "a()"
// gives "" because nothing stands between the brackets.
std::string ControlTooltip::UnitOf(const std::string& label) {
    if (label.size() < 3 || label.back() != ')') return {};
    const size_t open = label.rfind('(');
    if (open == std::string::npos || open + 2 >= label.size()) return {};
    return label.substr(open + 1, label.size() - open - 2);
}

std::string ControlTooltip::Text(const ControlModel& model, const ControlTable& table, int ctrlId) {
    const ControlState* control = model.Find(ctrlId);
    if (control == nullptr) return {};
    // A spinner's arrows tell what their field is.
    const ControlState* field = control;
    if (control->cls == ControlClass::Spinner && control->buddy != 0) {
        if (const ControlState* buddy = model.Find(control->buddy)) field = buddy;
    }
    const ControlState* spinner = nullptr;
    if (field->cls == ControlClass::Edit && field->buddy != 0) {
        const ControlState* arrows = model.Find(field->buddy);
        if (arrows != nullptr && arrows->cls == ControlClass::Spinner) spinner = arrows;
    }

    // Separators go in only after earlier text: group "Timing", label "Delay (us)", column "A"
    // give "Timing: Delay (us), A".
    std::string text = field->group;
    if (!field->label.empty()) text += (text.empty() ? "" : ": ") + field->label;
    if (!field->column.empty()) text += (text.empty() ? "" : ", ") + field->column;

    // The row is looked up by the field's id, so hovering a spinner shows its edit's command.
    const int row = table.FindRow(field->id);
    if (row >= 0) {
        const std::string mnemonic = CommandTable::GetMnemonic(table.Row(row).cmdId);
        if (!mnemonic.empty()) text += (text.empty() ? "" : "\n") + ("Command: " + mnemonic);
    }
    if (spinner != nullptr && row >= 0) {
        // Taking min and max shows a reversed spinner range still as low .. high.
        int low = std::min(spinner->rangeMin, spinner->rangeMax);
        int high = std::max(spinner->rangeMin, spinner->rangeMax);
        // A widened spinner reaches one step past each limit; a commit pulls the value back.
        if (table.Row(row).spinWiden == 1 && high - low >= 2) {
            // A range of 0..10 shows as 1 .. 9; requiring a span of at least 2 keeps low from
            // passing high.
            ++low;
            --high;
        }
        const std::string unit = UnitOf(field->label);
        text +=
            (text.empty() ? "" : "\n") + ("Range: " + std::to_string(low) + " .. " +
                                          std::to_string(high) + (unit.empty() ? "" : " " + unit));
    }
    return text;
}

}  // namespace zz
