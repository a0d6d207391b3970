// The read-all verb: the read-all pass of a reload, printed as MNEMONIC=value lines.
#include <string>
#include <vector>

#include "binding/HeadlessSession.h"
#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "command/CommandTable.h"

namespace zz::cli {

namespace {

constexpr int kIdentifyTimeoutMs = 1000;

int RunReadAll(CliContext& ctx, const std::vector<std::string>& args) {
    bool factory = false;
    for (const std::string& arg : args) {
        if (arg == "--factory") {
            factory = true;
        } else {
            return ctx.Usage("read-all takes only --factory, not '" + arg + "'");
        }
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();

    // As a reload does: identify first, so the pass knows which rows the model lacks. Without
    // an answer every row would wait out its time-out; stop instead.
    const int messages = ctx.Sink().Count();
    if (!core.identity.IdentifyModel(ctx.TimeoutMs(kIdentifyTimeoutMs))) {
        if (ctx.Sink().Count() == messages) ctx.Error("no answer to MD?; nothing read");
        return kExitFailed;
    }

    HeadlessSession session(core);
    // Nobody watches the progress window here: no need to hold it at the end.
    session.progress.SetHoldFunction(nullptr);
    session.reloader.SetQueryTimeoutMs(ctx.TimeoutMs(SettingsReloader::kQueryTimeoutMs));

    // --factory is for this run only; the stored control mode stays as it was.
    const int storedMode = core.factoryMode.Value();
    if (factory) core.factoryMode.Set(1);

    std::vector<std::string> unanswered;
    session.reloader.SetRowObserver([&](int rowIndex, bool answered, int value) {
        const ControlBinding& row = core.table.Row(rowIndex);
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        if (mnemonic.empty()) return;  // bound to a command the camera has no name for
        if (!answered) {
            unanswered.push_back(mnemonic);
            return;
        }
        ctx.Out() << mnemonic << '=' << value << '\n';
    });
    session.reloader.ReadAllSettings();
    ctx.Out().flush();
    core.factoryMode.Set(storedMode);

    if (!unanswered.empty()) {
        std::string list;
        for (const std::string& mnemonic : unanswered) list += " " + mnemonic;
        ctx.Error(std::to_string(unanswered.size()) + " rows without an answer:" + list);
        return kExitFailed;
    }
    return kExitOk;
}

const VerbRegistrar kReadAll(
    {"read-all", "read-all [--factory]", "read every bound parameter, as a reload does",
     "Identifies the model (MD?), then queries every parameter that the desktop tool reads on\n"
     "a reload, in control-table order, and prints 'MNEMONIC=value' for each one the camera\n"
     "answered. The model decides which rows are asked (model 2 lacks some features); factory\n"
     "parameters are read only with --factory (for this run; the stored control mode is not\n"
     "changed). Rows bound to commands without a mnemonic send nothing and print nothing.\n"
     "Time-out 2500 ms per query unless --timeout. Exit status 1 when the model query or any\n"
     "row went unanswered (those rows are named on standard error).\n",
     RunReadAll, 70});

}  // namespace

}  // namespace zz::cli
