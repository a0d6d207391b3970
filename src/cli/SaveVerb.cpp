// The save verb: reads the camera as a reload does, then writes a camera set-up file.
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "cli/ReadAllPass.h"
#include "settings/AtomicFileWriter.h"
#include "setupfile/CameraSetupFile.h"

namespace zz::cli {

namespace {

// The order of checks is arguments, target, writability, then the read, then the write. A usage or
// file problem therefore ends the verb before anything is sent, and a failed read leaves any
// existing file untouched.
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
    if (path.empty()) return ctx.Usage("save needs a file, e.g. 'save camera.cam' or 'save -'");
    const bool toStdout = path == "-";
    // With several cameras each one would write the same stream, so "-" is refused there before
    // any camera is read.
    if (toStdout && ctx.Fleet()) {
        return ctx.Usage("save - would mix the cameras' files; give a file name pattern with "
                         "{port} or {id}, e.g. 'save st-{port}.cam'");
    }
    if (!toStdout) {
        // Only a real file is claimed through the context. Standard output needs no claim, and a
        // nonzero code from the claim ends the verb.
        if (int rc = ctx.TakeOutputFile(path); rc != kExitOk) return rc;
    }
    // Before the camera is read: a pass of some minutes must not end in "cannot write".
    if (std::string reason; !toStdout && !AtomicFileWriter::CanWrite(path, reason)) {
        // The message ends in "nothing read" because the camera has not been touched at this
        // point.
        ctx.Error("cannot write " + path + ": " + reason + "; nothing read");
        return kExitFailed;
    }

    ReadAllPass pass(ctx, factory);
    // RunForSetupFile gives kExitOk only when every row answered. Any gap returns its code here,
    // so a partial set-up file is never written.
    if (int rc = pass.RunForSetupFile(shipping, "nothing saved"); rc != kExitOk) return rc;
    // Written while the pass still holds --factory: the factory rows go in only then.
    CameraSetupFile file(pass.Session());
    if (toStdout) {
        // The same bytes as the file: CR LF line ends.
        for (const std::string& line : file.DataLines(shipping)) ctx.Out() << line << "\r\n";
        ctx.Out().flush();
        // The stream state after the flush decides the status, so a write error on standard output
        // gives kExitFailed.
        return ctx.Out() ? kExitOk : kExitFailed;
    }
    const bool written = shipping ? file.WriteShippingData(path) : file.WriteAllData(path);
    // A failed write returns kExitFailed without a message from this function.
    if (!written) return kExitFailed;
    // LastWriteLineCount is read after the write it describes, so it counts the lines just
    // written.
    ctx.Out() << "wrote " << file.LastWriteLineCount() << " lines to " << path << '\n';
    return kExitOk;
}

// The order 80 lists save after read-all (70) in the sorted verb overview.
const VerbRegistrar kSave(
    {"save", "save FILE|- [--shipping] [--factory]", "save the camera's settings to a .cam file",
     "Reads all settings first, as a reload does (MD?, then every parameter the desktop tool\n"
     "reads, then the parameters the file holds that a reload does not read), then writes them\n"
     "to FILE as a camera set-up file, the same file as File > Save as > All Data: EM=1 and\n"
     "TM=0 first, then one MNEMONIC=value line per parameter, each ended by CR LF; parameters\n"
     "the model lacks are left out. FILE '-' writes to standard output. --shipping writes the\n"
     "shipping data instead (no factory parameters; TM always). Factory parameters are read\n"
     "and saved only with --factory (for this run; the stored control mode is not changed).\n"
     "FILE may hold {port} (the port) and {id} (the camera ID, asked first), each made a\n"
     "safe file name part; with several cameras one of them is required and a pattern that\n"
     "would give two cameras one file is refused (exit status 2).\n"
     "FILE is checked for writing before the camera is read. An existing FILE is replaced;\n"
     "the file is written beside it first, so a failure leaves the old one intact. --timeout\n"
     "replaces the time-out of every request (model query 1000 ms, rows 2500 ms). Exit status\n"
     "1 when the model query or any row went unanswered (nothing is written then), the line\n"
     "to the camera goes down or the file cannot be written.\n",
     RunSave, 80});

}  // namespace

}  // namespace zz::cli
