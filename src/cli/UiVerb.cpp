// The ui verb: the page logic without a window. Connects, identifies and reloads as the desktop
// tool does at start, then runs the actions in order as a user would on the pages.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliContext.h"
#include "cli/CliOptions.h"
#include "cli/CliVerb.h"
#include "pages/PageActions.h"
#include "pages/PageSession.h"
#include "resources/ControlClassName.h"
#include "resources/Inventory.h"

namespace zz::cli {

namespace {

constexpr int kIdentifyTimeoutMs = 1000;

enum class ActionKind { Type, Choose, Click, Spin, Show };

struct UiAction {
    ActionKind kind;
    std::string word;  // as written, for messages
    int ctrlId = 0;
    std::string text;  // type: the text; choose: the entry
    int steps = 0;     // spin
};

struct ActionWord {
    const char* word;
    ActionKind kind;
    int arguments;  // after the target
};

constexpr ActionWord kWords[] = {{"type", ActionKind::Type, 1},
                                 {"choose", ActionKind::Choose, 1},
                                 {"click", ActionKind::Click, 0},
                                 {"spin", ActionKind::Spin, 1},
                                 {"show", ActionKind::Show, 0}};

// What 'show' prints, as typed JSON fields.
nlohmann::json ShowJson(const ControlModel& model, int ctrlId) {
    nlohmann::json out = {{"id", ctrlId}};
    const ControlState* control = model.Find(ctrlId);
    if (control == nullptr) {
        out["class"] = "none";
        return out;
    }
    out["class"] = ControlClassName(control->cls);
    switch (control->cls) {
        case ControlClass::Spinner:
            out["position"] = control->position;
            out["rangeMin"] = control->rangeMin;
            out["rangeMax"] = control->rangeMax;
            break;
        case ControlClass::List:
        case ControlClass::ListBox: {
            const int index = control->selection;
            const bool valid = index >= 0 && index < static_cast<int>(control->entries.size());
            out["selection"] = valid ? nlohmann::json(control->entries[index].text) : nullptr;
            out["index"] = index;
            nlohmann::json entries = nlohmann::json::array();
            for (const ListEntry& each : control->entries) entries.push_back(each.text);
            out["entries"] = entries;
            break;
        }
        case ControlClass::CheckBox:
        case ControlClass::Radio: out["checked"] = control->checked; break;
        default: out["text"] = control->text; break;
    }
    out["enabled"] = control->enabled;
    out["visible"] = control->visible;
    return out;
}

// Reads the actions and resolves their controls; a usage error (reported) gives kExitUsage.
int ParseActions(CliContext& ctx, const std::vector<std::string>& args, bool& yes,
                 std::vector<UiAction>& actions) {
    const ControlModel inventory(PageInventory());
    for (size_t i = 0; i < args.size();) {
        const std::string& word = args[i];
        if (word == "--yes") {
            yes = true;
            ++i;
            continue;
        }
        const ActionWord* found = nullptr;
        for (const ActionWord& each : kWords) {
            if (word == each.word) found = &each;
        }
        if (found == nullptr) {
            return ctx.Usage("unknown ui action '" + word +
                             "' (type, choose, click, spin or show)");
        }
        if (i + 1 + static_cast<size_t>(found->arguments) >= args.size()) {
            return ctx.Usage(std::string(found->word) + " needs " +
                             (found->arguments == 0 ? "a control" : "a control and a value"));
        }
        UiAction action{found->kind, word, 0, {}, 0};
        std::string error;
        action.ctrlId = PageActions::Resolve(inventory, args[i + 1], error);
        if (action.ctrlId == 0) return ctx.Usage(error);
        if (found->arguments == 1) {
            action.text = args[i + 2];
            if (found->kind == ActionKind::Spin &&
                (!ParseInt(action.text, action.steps) || action.text[0] == '+')) {
                return ctx.Usage("spin takes a whole number of steps, not '" + action.text + "'");
            }
        }
        actions.push_back(action);
        i += 2 + found->arguments;
    }
    if (actions.empty()) return ctx.Usage("ui needs at least one action, e.g. 'ui show 1338'");
    return kExitOk;
}

int RunUi(CliContext& ctx, const std::vector<std::string>& args) {
    bool yes = false;
    std::vector<UiAction> actions;
    if (int rc = ParseActions(ctx, args, yes, actions); rc != kExitOk) return rc;
    ctx.Sink().SetQuestionAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);

    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();
    const int messages = ctx.Sink().Count();
    if (!core.identity.IdentifyModel(ctx.TimeoutMs(kIdentifyTimeoutMs))) {
        if (ctx.Sink().Count() == messages) ctx.Error("no answer to MD?; nothing done");
        return kExitFailed;
    }

    PageSession pages(core);
    HeadlessSession& session = pages.session;
    session.progress.SetHoldFunction(nullptr);
    // As the desktop tool's start: connected, then everything read into the pages.
    session.state.connected = true;
    session.reloader.ReloadAll();

    const int warningsBefore = ctx.Sink().WarningCount();
    PageActions driver(session.model, session.dispatcher);
    for (const UiAction& action : actions) {
        std::string error;
        bool done = true;
        switch (action.kind) {
            case ActionKind::Type: done = driver.Type(action.ctrlId, action.text, error); break;
            case ActionKind::Choose: done = driver.Choose(action.ctrlId, action.text, error); break;
            case ActionKind::Click: done = driver.Click(action.ctrlId, error); break;
            case ActionKind::Spin: done = driver.Spin(action.ctrlId, action.steps, error); break;
            case ActionKind::Show:
                if (ctx.Json()) {
                    ctx.Doc()["shown"].push_back(ShowJson(session.model, action.ctrlId));
                } else {
                    ctx.Out() << driver.Describe(action.ctrlId) << '\n';
                }
                break;
        }
        ctx.Out().flush();
        if (!done) return ctx.Usage(action.word + ": " + error);
    }
    // The engine reported a camera that refused or did not answer.
    return ctx.Sink().WarningCount() > warningsBefore ? kExitFailed : kExitOk;
}

const VerbRegistrar kUi(
    {"ui", "ui [--yes] ACTION...", "use the pages as a user would, without a window",
     "Connects, identifies the model and reads the camera into the pages as the desktop tool\n"
     "does at start, then runs the actions in order with the pages' own logic:\n"
     "  type ID TEXT     type TEXT into an edit field and commit it as Enter does\n"
     "  choose ID ENTRY  select a list entry by its text, or '#N' by its index\n"
     "  click ID         a push button, check box (toggles) or radio button\n"
     "  spin ID STEPS    press a spinner's arrow STEPS times (negative: down), at most up to\n"
     "                   the end of its range; ID may name the spinner or its edit field\n"
     "  show ID          print the control's state: ID, class, text or position and range, or\n"
     "                   selection, index and entries, checked, enabled, visible\n"
     "                   (tab-separated key=value fields)\n"
     "ID is a control id (see 'controls') or a label or button caption that names exactly one\n"
     "control. Actions run on disabled controls too; 'show' tells whether one is enabled.\n"
     "Typing into a read-only field, or a number outside the range of the field's spinner,\n"
     "is refused as the window refuses it (exit status 2, with the reason).\n"
     "Message boxes go to standard error as 'Caption: text'; questions are answered No, or\n"
     "Yes with --yes. Exit status 2 for an unknown action, control or entry (actions before it\n"
     "have run), 1 when the camera refused or did not answer. With --json the shown controls\n"
     "go into {\"shown\": [{\"id\", \"class\", \"text\" | \"position\", \"rangeMin\",\n"
     "\"rangeMax\" | \"selection\", \"index\", \"entries\" | \"checked\", \"enabled\",\n"
     "\"visible\"}]}.\n",
     RunUi, 85});

}  // namespace

}  // namespace zz::cli
