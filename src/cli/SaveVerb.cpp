// The save verb: reads the camera as a reload does, then writes a camera set-up file.
#include <string>
#include <vector>

#include "setupfile/CameraSetupFile.h"
#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "cli/ReadAllPass.h"

namespace zz::cli {

namespace {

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
    ReadAllPass pass(ctx, factory);
    if (int rc = pass.Run("nothing saved"); rc != kExitOk) return rc;
    HeadlessSession& session = pass.Session();
    session.dispatcher.RefreshAll();
    ctx.GetCore().table.CommitAll();

    if (!pass.Unanswered().empty()) {
        // A file with built-in defaults in place of camera values would set up the next
        // camera wrongly without anyone noticing.
        ctx.Error(pass.UnansweredText() + "; nothing saved");
        return kExitFailed;
    }
    // Written while the pass still holds --factory: the factory rows go in only then.
    CameraSetupFile file(session);
    const bool written = shipping ? file.WriteShippingData(path) : file.WriteAllData(path);
    if (!written) return kExitFailed;
    ctx.Out() << "wrote " << file.LastWriteLineCount() << " lines to " << path << '\n';
    return kExitOk;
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
