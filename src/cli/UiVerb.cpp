// The ui verb: the page logic without a window. Connects, identifies and reloads as the desktop
// tool does at start, then runs the actions in order through the same front door as the window
// (UserActions): what a user cannot do on the pages, a script cannot do either.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "binding/UserActions.h"
#include "cli/CliContext.h"
#include "cli/CliOptions.h"
#include "cli/CliVerb.h"
#include "layouts/ControlClassName.h"
#include "layouts/Inventory.h"
#include "pages/PageSession.h"
#include "transport/Timeouts.h"

namespace zz::cli {

namespace {

// This is the model query's default time-out, passed through ctx.TimeoutMs before use.
constexpr int kIdentifyTimeoutMs = timeouts::kIdentifyMs;
constexpr int kLongestWaitMs = 3600000;  // an hour: longer is a typing error, not a plan

// There is one kind for each word in kWords; ParseActions maps the word to its kind.
enum class ActionKind { Type, Edit, Choose, Click, Spin, Show, Reload, Wait };

// Holds one parsed action, filled only by ParseActions. Which fields matter depends on kind:
// ctrlId for actions on a control, text for the value as written, number for spin and wait.
struct UiAction {
    ActionKind kind;
    std::string words;  // as written, for messages: "choose 1341 On"
    // This stays 0 for reload and wait. For the other kinds Resolve has given a nonzero id before
    // the action is kept.
    int ctrlId = 0;
    std::string text;  // type, edit: the text; choose: the entry
    int number = 0;    // spin: steps; wait: milliseconds
};

// One row of the parsing table. The arguments an action takes are one for the control when control
// is set, plus values. For example, "spin" takes 1 + 1 = 2.
struct ActionWord {
    const char* word;
    ActionKind kind;
    bool control;  // the action names a control
    int values;    // arguments after the control
    // This is the phrase of the usage error when arguments run out. It is empty only for reload,
    // which takes no arguments and so never reports it.
    const char* needs;
};

constexpr ActionWord kWords[] = {
    {"type", ActionKind::Type, true, 1, "a control and a value"},
    {"edit", ActionKind::Edit, true, 1, "a control and a value"},
    {"choose", ActionKind::Choose, true, 1, "a control and an entry"},
    {"click", ActionKind::Click, true, 0, "a control"},
    {"spin", ActionKind::Spin, true, 1, "a control and a number of steps"},
    {"show", ActionKind::Show, true, 0, "a control"},
    {"reload", ActionKind::Reload, false, 0, ""},
    {"wait", ActionKind::Wait, false, 1, "a time in milliseconds"},
};

// Numbers actions from 1 in messages: index 0 with "click 1338" gives "action 1 (click 1338)".
std::string Position(size_t index, const std::string& words) {
    return "action " + std::to_string(index + 1) + " (" + words + ")";
}

bool IsClickable(ControlClass cls) {
    return cls == ControlClass::PushButton || cls == ControlClass::CheckBox ||
           cls == ControlClass::Radio;
}

// The kind of control the action needs, checked on the page inventory before connecting.
std::string WrongKind(const ControlModel& inventory, const UiAction& action) {
    // ParseActions calls this only after Resolve returned a nonzero id, so the control is expected
    // in the inventory.
    const ControlState* control = inventory.Find(action.ctrlId);
    const std::string name = UserActions::Name(inventory, action.ctrlId);
    switch (action.kind) {
        case ActionKind::Type:
        case ActionKind::Edit:
            return control->cls == ControlClass::Edit ? "" : name + " is no edit field";
        case ActionKind::Choose: return control->cls == ControlClass::List ? "" : name + " is no list";
        case ActionKind::Click:
            return IsClickable(control->cls) ? ""
                                             : name + " is no button, check box or radio button";
        case ActionKind::Spin: {
            // A spin may name the spinner itself or an edit field with a buddy, matching "ID may
            // name the spinner or its edit field" in the help.
            const bool spinner = control->cls == ControlClass::Spinner ||
                                 (control->cls == ControlClass::Edit && control->buddy != 0);
            return spinner ? "" : name + " has no spinner";
        }
        // Show, and the kinds without a control, accept any control class.
        default: return {};
    }
}

// What 'show' prints, as typed JSON fields.
nlohmann::json ShowJson(const UserActions& user, const ControlModel& model, int ctrlId) {
    nlohmann::json out = {{"id", ctrlId}};
    const ControlState* control = model.Find(ctrlId);
    // An id the model does not hold still gives an entry with its id and class "none", and no
    // other fields.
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
            // The selection can be outside the entries, for example -1 for none. Then "selection"
            // is null while "index" keeps the raw value.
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
    // Visibility comes from UserActions rather than from the control's own state, so it reflects
    // the control mode as the help describes.
    out["visible"] = user.Visible(ctrlId);
    out["page"] = UserActions::PageCaption(model, ctrlId);
    return out;
}

// Reads every action and checks its word, control and values; a usage error (reported) gives
// kExitUsage before anything is sent.
int ParseActions(CliContext& ctx, const std::vector<std::string>& args, bool& yes, bool& factory,
                 std::vector<UiAction>& actions) {
    // The checks run on the page inventory, so every action is validated without a connection.
    const ControlModel inventory(PageInventory());
    for (size_t i = 0; i < args.size();) {
        const std::string& word = args[i];
        // The flags may stand anywhere among the actions and take no place in the action count.
        if (word == "--yes" || word == "--factory") {
            (word == "--yes" ? yes : factory) = true;
            ++i;
            continue;
        }
        const ActionWord* found = nullptr;
        for (const ActionWord& each : kWords) {
            if (word == each.word) found = &each;
        }
        // The position counts actions, not arguments: in "--yes click 1338 bad" the word "bad" is
        // action 2.
        const size_t index = actions.size();
        if (found == nullptr) {
            return ctx.Usage(Position(index, word) + ": unknown ui action '" + word +
                             "' (type, edit, choose, click, spin, show, reload or wait)");
        }
        const size_t count = (found->control ? 1 : 0) + static_cast<size_t>(found->values);
        UiAction action{found->kind, word, 0, {}, 0};
        // Only the arguments actually present are gathered, so a message about missing arguments
        // echoes what was written.
        for (size_t k = 1; k <= count && i + k < args.size(); ++k) action.words += ' ' + args[i + k];
        // For example, args {"spin", "1338"} at i = 0 with count 2: 0 + 2 >= 2, so the usage error
        // says spin needs a control and a number of steps.
        if (i + count >= args.size() && count > 0) {
            return ctx.Usage(Position(index, action.words) + ": " + word + " needs " + found->needs);
        }
        size_t next = i + 1;
        if (found->control) {
            std::string error;
            // Resolve gives 0 with error filled when the argument names no single control, and
            // that ends parsing with a usage error.
            action.ctrlId = UserActions::Resolve(inventory, args[next++], error);
            if (action.ctrlId == 0) return ctx.Usage(Position(index, action.words) + ": " + error);
            if (std::string wrong = WrongKind(inventory, action); !wrong.empty())
                return ctx.Usage(Position(index, action.words) + ": " + wrong);
        }
        // The value always goes into text as written; spin and wait also parse it into number
        // below.
        if (found->values == 1) {
            action.text = args[next];
            if (found->kind == ActionKind::Spin &&
                (!ParseInt(action.text, action.number) || action.text[0] == '+')) {
                return ctx.Usage(Position(index, action.words) +
                                 ": spin takes a whole number of steps, not '" + action.text + "'");
            }
            // The range check makes 0 and 3600000 the valid limits, so "-1" and "3600001" are both
            // usage errors.
            if (found->kind == ActionKind::Wait &&
                (!ParseInt(action.text, action.number) || action.text[0] == '+' ||
                 action.number < 0 || action.number > kLongestWaitMs)) {
                return ctx.Usage(Position(index, action.words) +
                                 ": wait takes milliseconds from 0 to " +
                                 std::to_string(kLongestWaitMs) + ", not '" + action.text + "'");
            }
        }
        actions.push_back(action);
        // Moves past the word and all its arguments to the next action word or flag.
        i += 1 + count;
    }
    // A list of only flags, or no arguments at all, is a usage error as well.
    if (actions.empty()) return ctx.Usage("ui needs at least one action, e.g. 'ui show 1338'");
    return kExitOk;
}

// Restores the stored control mode at the end: --factory holds for this run only.
class ControlModeForRun {
public:
    // Remembers the stored mode, then sets 1 with --factory and 0 without. The destructor puts the
    // remembered value back on every return path of RunUi, refused actions included.
    ControlModeForRun(FactoryControlMode& mode, bool factory) : mode_(mode), stored_(mode.Value()) {
        mode_.Set(factory ? 1 : 0);
    }
    ~ControlModeForRun() { mode_.Set(stored_); }
    ControlModeForRun(const ControlModeForRun&) = delete;
    ControlModeForRun& operator=(const ControlModeForRun&) = delete;

private:
    FactoryControlMode& mode_;
    int stored_;
};

// Parses everything first, then sets the question answer, connects, identifies, reloads into the
// pages and runs the actions. A refused action ends the run with a usage error. Failed requests
// and failure boxes only set status and let the remaining actions run.
int RunUi(CliContext& ctx, const std::vector<std::string>& args) {
    bool yes = false;
    bool factory = false;
    std::vector<UiAction> actions;
    if (int rc = ParseActions(ctx, args, yes, factory, actions); rc != kExitOk) return rc;
    // The answer is set before connecting, so questions raised during the start reload already get
    // it.
    ctx.Sink().SetQuestionAnswer(yes ? MsgAnswer::Yes : MsgAnswer::No);

    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();
    // The box count is taken first so that the fallback message is printed only when the failed
    // identification showed no box of its own.
    const int messages = ctx.Sink().Count();
    if (!core.identity.IdentifyModel(ctx.TimeoutMs(kIdentifyTimeoutMs))) {
        if (ctx.Sink().Count() == messages) ctx.Error("no answer to MD?; nothing done");
        return kExitFailed;
    }

    // As the desktop's key sequence would have it before the start: the factory page is shown
    // and its rows are read.
    const ControlModeForRun mode(core.factoryMode, factory);
    // The pages are built after the mode is set, so they are built and reloaded in that mode.
    // Being declared later, they are also destroyed before the mode is restored.
    PageSession pages(core);
    BindingSession& session = pages.session;
    session.progress.SetHoldFunction(nullptr);
    // As the desktop tool's start: connected, then everything read into the pages.
    session.state.connected = true;
    // The pages hold the camera's values before UserActions is made, as at the desktop start.
    session.reloader.ReloadAll();

    // The actions use the pages' own model and dispatcher plus the same control mode, so they go
    // through what the pages show.
    UserActions user(session.model, session.dispatcher, core.factoryMode);
    int status = kExitOk;
    for (size_t i = 0; i < actions.size(); ++i) {
        const UiAction& action = actions[i];
        // Both counters are taken per action, so a failure is charged only to the action that
        // caused it.
        const uint64_t failuresBefore = core.command.FailureCount();
        const int boxesBefore = ctx.Sink().FailureCount();
        std::string error;
        bool done = true;
        switch (action.kind) {
            case ActionKind::Type: done = user.Type(action.ctrlId, action.text, error); break;
            case ActionKind::Edit: done = user.Edit(action.ctrlId, action.text, error); break;
            case ActionKind::Choose: done = user.Choose(action.ctrlId, action.text, error); break;
            case ActionKind::Click: done = user.Click(action.ctrlId, error); break;
            case ActionKind::Spin: done = user.Spin(action.ctrlId, action.number, error); break;
            case ActionKind::Show:
                if (ctx.Json()) {
                    // Each shown control is appended to the "shown" array; the first push_back
                    // turns the absent key into an array.
                    ctx.Doc()["shown"].push_back(ShowJson(user, session.model, action.ctrlId));
                } else {
                    ctx.Out() << user.Describe(action.ctrlId) << '\n';
                }
                break;
            case ActionKind::Reload:
                // As the communication dialog's reconnect runs it.
                session.reloader.ReloadAll();
                session.reloader.ReconnectRefresh();
                break;
            case ActionKind::Wait:
                // The wait blocks this thread, and nothing is sent during it.
                std::this_thread::sleep_for(std::chrono::milliseconds(action.number));
                break;
        }
        ctx.Out().flush();
        // A refused action sent nothing; the ones after it do not run.
        if (!done) return ctx.Usage(Position(i, action.words) + ": " + error);
        const bool requestFailed = core.command.FailureCount() != failuresBefore;
        const bool boxShown = ctx.Sink().FailureCount() != boxesBefore;
        // status only ever moves to kExitFailed, so a later successful action does not clear an
        // earlier failure.
        if (requestFailed || boxShown) status = kExitFailed;
        // A failure the pages showed no box for is still the script's to know.
        if (requestFailed && !boxShown) {
            // The error message is printed only when no failure box appeared, so each failed
            // request is reported exactly once.
            ctx.Error(Position(i, action.words) + ": " + core.command.LastFailure());
        }
    }
    return status;
}

// The order 85 lists ui after save (80) and read-all (70) in the sorted verb overview.
const VerbRegistrar kUi(
    {"ui", "ui [--yes] [--factory] ACTION...", "use the pages as a user would, without a window",
     "Connects, identifies the model and reads the camera into the pages as the desktop tool\n"
     "does at start, then runs the actions in order with the pages' own logic, held to what a\n"
     "user at the window is held to:\n"
     "  type ID TEXT     type TEXT into an edit field and commit it as Enter does\n"
     "  edit ID TEXT     type TEXT into an edit field without committing it; the field keeps\n"
     "                   the focus until an action on another control takes it (a spinner's\n"
     "                   arrows do not), which commits it as leaving the field does\n"
     "                   (when its text changed)\n"
     "  choose ID ENTRY  select a list entry by its text, or '#N' by its index\n"
     "  click ID         a push button, check box (toggles) or radio button\n"
     "  spin ID STEPS    press a spinner's arrow STEPS times (negative: down), at most up to\n"
     "                   the end of its range; ID may name the spinner or its edit field\n"
     "  show ID          print the control's state: ID, class, text or position and range, or\n"
     "                   selection, index and entries, checked, enabled, visible (shown on a\n"
     "                   tab of the control mode and not hidden) and page (its tab's caption)\n"
     "                   (tab-separated key=value fields)\n"
     "  reload           read the camera into the pages again, as the communication dialog's\n"
     "                   reconnect does\n"
     "  wait MS          pause MS milliseconds (0 to 3600000)\n"
     "ID is a control id (see 'controls') or a label or button caption that names exactly one\n"
     "control. Every action word, ID and number is checked before connecting: a usage error\n"
     "sends nothing.\n"
     "An action on a control that is disabled or hidden, or on a page the control mode does\n"
     "not show, is refused as it is at the window. --factory runs in factory control mode (as\n"
     "the desktop's key sequence does, for this run only): the factory page is shown and its\n"
     "settings are read; without it its controls are refused and 'show' reports them\n"
     "visible=no.\n"
     "Typing a number the field's spinner does not take (outside its range after the page's\n"
     "own rules) is refused with the reason (exit status 2); the window drops it silently.\n"
     "Message boxes go to standard error as 'Caption: text'; questions are answered No, or\n"
     "Yes with --yes.\n"
     "Exit status: 2 for a usage error (nothing sent) or a refused action (disabled, hidden,\n"
     "not shown, no such entry: the actions before it have run, the ones after it do not; the\n"
     "message names the action by its position); otherwise 1 when any request went unanswered\n"
     "or was refused by the camera, or any failure box (warning or stop) was shown; else 0.\n"
     "With --json the shown controls go into {\"shown\": [{\"id\", \"class\", \"text\" |\n"
     "\"position\", \"rangeMin\", \"rangeMax\" | \"selection\", \"index\", \"entries\" |\n"
     "\"checked\", \"enabled\", \"visible\", \"page\"}]}.\n",
     RunUi, 85});

}  // namespace

}  // namespace zz::cli
