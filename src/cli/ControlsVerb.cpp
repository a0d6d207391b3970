// The controls verb: the page inventory, one control per line.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "layouts/ControlClassName.h"
#include "layouts/Inventory.h"

namespace zz::cli {

namespace {

// Builds the NOTES column as space-separated items, emitting only the fields that are set, e.g.
// 'group=G label-id=5 hidden'.
std::string Notes(const ControlSpec& control) {
    std::string notes;
    // Inserts a blank only between items, so the result has no leading blank and is empty when
    // nothing is set.
    auto add = [&notes](const std::string& note) { notes += (notes.empty() ? "" : " ") + note; };
    if (!control.group.empty()) add("group=" + control.group);
    if (!control.column.empty()) add("column=" + control.column);
    // buddy names the paired control: a spinner reports it as its edit field, and any other
    // control reports it as its spinner.
    if (control.buddy != 0) {
        add((control.cls == ControlClass::Spinner ? "edit=" : "spinner=") +
            std::to_string(control.buddy));
    }
    if (control.labelId != 0) add("label-id=" + std::to_string(control.labelId));
    if (control.hidden) add("hidden");
    if (control.disabled) add("disabled");
    if (control.readOnly) add("read-only");
    if (control.radioGroupStart) add("group-start");
    return notes;
}

// Unlike Notes, emits every field, including empty strings and zeros, so each JSON object has the
// same keys; entries become an array of their texts.
nlohmann::json ControlJson(int page, const ControlSpec& control) {
    nlohmann::json entries = nlohmann::json::array();
    for (const ListEntrySpec& entry : control.entries) entries.push_back(entry.text);
    return {{"page", page},
            {"id", control.id},
            {"class", ControlClassName(control.cls)},
            {"label", control.label},
            {"entries", entries},
            {"group", control.group},
            {"column", control.column},
            {"buddy", control.buddy},
            {"labelId", control.labelId},
            {"hidden", control.hidden},
            {"disabled", control.disabled},
            {"readOnly", control.readOnly},
            {"groupStart", control.radioGroupStart}};
}

// Reads only the static page inventory and never connects. With --json it fills ctx.Doc() and
// writes nothing to Out itself; otherwise it prints one tab-separated line per control in
// inventory order.
int RunControls(CliContext& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return ctx.Usage("controls takes no arguments");
    if (ctx.Json()) {
        // The array is assigned before the loop, so an empty inventory still gives "controls": [].
        nlohmann::json& list = ctx.Doc()["controls"] = nlohmann::json::array();
        for (const PageSpec& page : PageInventory()) {
            for (const ControlSpec& control : page.controls) {
                list.push_back(ControlJson(page.dialogId, control));
            }
        }
        return kExitOk;
    }
    for (const PageSpec& page : PageInventory()) {
        for (const ControlSpec& control : page.controls) {
            std::string entries;
            for (const ListEntrySpec& entry : control.entries) {
                // Joins a control's entries with '|'; the field stays empty for a control that has
                // none.
                entries += (entries.empty() ? "" : "|") + entry.text;
            }
            ctx.Out() << page.dialogId << '\t' << control.id << '\t'
                      << ControlClassName(control.cls) << '\t' << control.label << '\t' << entries
                      << '\t' << Notes(control) << '\n';
        }
    }
    return kExitOk;
}

// Order 80 places controls after the core verbs, which use orders 10 to 60.
const VerbRegistrar kControls(
    {"controls", "controls", "print every control of every page",
     "Prints the controls of the main window (103) and of every tab page (112, 113, 114, 115,\n"
     "123, 125, 107) in template order, one per line, as tab-separated fields:\n"
     "  PAGE  ID  CLASS  LABEL  ENTRIES  NOTES\n"
     "CLASS is edit, spinner, list, check, radio, button, text, listbox, tab, bitmap or label;\n"
     "ENTRIES are a list's built-in entries joined by '|'; NOTES name the group box, the table\n"
     "column, the paired spinner or edit field, the label id and the flags hidden, disabled,\n"
     "read-only. Needs no camera. With --json: {\"controls\": [{\"page\", \"id\", \"class\",\n"
     "\"label\", \"entries\", \"group\", \"column\", \"buddy\", \"labelId\", \"hidden\",\n"
     "\"disabled\", \"readOnly\", \"groupStart\"}]}.\n",
     RunControls, 80});

}  // namespace

}  // namespace zz::cli
