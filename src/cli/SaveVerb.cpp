// The save verb: reads the camera as a reload does, then writes a camera set-up file.
#include <string>
#include <vector>

#include "binding/CameraSetupFile.h"
#include "binding/HeadlessSession.h"
#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "command/CommandTable.h"

namespace zz::cli {

namespace {

constexpr int kIdentifyTimeoutMs = 1000;

int RunSave(CliContext& ctx, const std::vector<std::string>& args) {
    std::string path;
    bool shipping = false;
    bool factory = false;
    for (const std::string& arg : args) {
        if (arg == "--shipping") {
            shipping = true;
        } else if (arg == "--factory") {
            factory = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return ctx.Usage("save takes --shipping and --factory, not '" + arg + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return ctx.Usage("save takes one file, not '" + arg + "' as well");
        }
    }
    if (path.empty()) return ctx.Usage("save needs a file, e.g. 'save camera.cam'");
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();

    const int messages = ctx.Sink().Count();
    if (!core.identity.IdentifyModel(ctx.TimeoutMs(kIdentifyTimeoutMs))) {
        if (ctx.Sink().Count() == messages) ctx.Error("no answer to MD?; nothing saved");
        return kExitFailed;
    }

    HeadlessSession session(core);
    session.progress.SetHoldFunction(nullptr);
    session.reloader.SetQueryTimeoutMs(ctx.TimeoutMs(SettingsReloader::kQueryTimeoutMs));

    // --factory is for this run only; the stored control mode stays as it was.
    const int storedMode = core.factoryMode.Value();
    if (factory) core.factoryMode.Set(1);

    std::vector<std::string> unanswered;
    session.reloader.SetRowObserver([&](int rowIndex, bool answered, int /*value*/) {
        const ControlBinding& row = core.table.Row(rowIndex);
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        if (!answered && !mnemonic.empty()) unanswered.push_back(mnemonic);
    });
    session.reloader.ReadAllSettings();
    session.dispatcher.RefreshAll();
    core.table.CommitAll();

    int rc = kExitOk;
    if (!unanswered.empty()) {
        // A file with built-in defaults in place of camera values would set up the next
        // camera wrongly without anyone noticing.
        std::string list;
        for (const std::string& mnemonic : unanswered) list += " " + mnemonic;
        ctx.Error(std::to_string(unanswered.size()) + " rows without an answer:" + list +
                  "; nothing saved");
        rc = kExitFailed;
    } else {
        CameraSetupFile file(session);
        const bool written = shipping ? file.WriteShippingData(path) : file.WriteAllData(path);
        if (written) {
            ctx.Out() << "wrote " << file.LastWriteLineCount() << " lines to " << path << '\n';
        } else {
            rc = kExitFailed;
        }
    }
    core.factoryMode.Set(storedMode);
    return rc;
}

const VerbRegistrar kSave(
    {"save", "save FILE [--shipping] [--factory]", "save the camera's settings to a .cam file",
     "Reads all settings first, as a reload does (MD?, then every parameter the desktop tool\n"
     "reads), then writes them to FILE as a camera set-up file, the same file as File > Save as\n"
     "> All Data: EM=1 and TM=0 first, then one MNEMONIC=value line per parameter, each ended\n"
     "by CR LF. --shipping writes the shipping data instead (no factory parameters; TM always).\n"
     "Factory parameters are read and saved only with --factory (for this run; the stored\n"
     "control mode is not changed). An existing FILE is replaced; the file is written beside\n"
     "it first, so a failure leaves the old one intact. Exit status 1 when the model query or\n"
     "any row went unanswered (nothing is written then) or the file cannot be written.\n",
     RunSave, 80});

}  // namespace

}  // namespace zz::cli
