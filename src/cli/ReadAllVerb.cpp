// The read-all verb: the read-all pass of a reload, printed as MNEMONIC=value lines.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "cli/ReadAllPass.h"

namespace zz::cli {

namespace {

// Every argument must be --factory, so anything else is a usage error before a connection is made.
// After the pass, the pass's own failure code wins; only a completed pass with unanswered rows
// gives kExitFailed.
int RunReadAll(CliContext& ctx, const std::vector<std::string>& args) {
    bool factory = false;
    for (const std::string& arg : args) {
        if (arg == "--factory") {
            factory = true;
        } else {
            return ctx.Usage("read-all takes only --factory, not '" + arg + "'");
        }
    }
    ReadAllPass pass(ctx, factory);
    // Each answered row is written as soon as it arrives: into the JSON document's "values"
    // object, or as one MNEMONIC=value line on standard output.
    const int rc = pass.Run("nothing read", [&](const std::string& mnemonic, int value) {
        if (ctx.Json()) {
            ctx.Doc()["values"][mnemonic] = value;
        } else {
            ctx.Out() << mnemonic << '=' << value << '\n';
        }
    });
    ctx.Out().flush();
    if (ctx.Json()) {
        ctx.Doc()["unanswered"] = pass.Unanswered();
        // Both keys are set even after a failed pass, so a JSON reader always finds "values",
        // empty when nothing was answered, and "unanswered".
        if (!ctx.Doc().contains("values")) ctx.Doc()["values"] = nlohmann::json::object();
    }
    // A failed connection or model query was already reported by the pass; its code is returned as
    // is, without the row list.
    if (rc != kExitOk) return rc;
    if (!pass.Unanswered().empty()) {
        ctx.Error(pass.UnansweredText());
        return kExitFailed;
    }
    return kExitOk;
}

// The order 70 is the sort key of the verb overview, which sorts by it and then by name.
const VerbRegistrar kReadAll(
    {"read-all", "read-all [--factory]", "read every bound parameter, as a reload does",
     "Identifies the model (MD?), then queries every parameter that the desktop tool reads on\n"
     "a reload, in control-table order, and prints 'MNEMONIC=value' for each one the camera\n"
     "answered. The model decides which rows are asked (model 2 lacks some features); factory\n"
     "parameters are read only with --factory (for this run; the stored control mode is not\n"
     "changed). Rows bound to commands without a mnemonic send nothing and print nothing.\n"
     "Time-outs: model query 1000 ms, each row 2500 ms; --timeout replaces both. Progress is\n"
     "shown on standard error when it is a terminal. Exit status 1 when the model query or\n"
     "any row went unanswered (those rows are named on standard error) or the line to the\n"
     "camera went down (the rest is not sent). With --json: {\"values\": {MNEMONIC: number},\n"
     "\"unanswered\": [MNEMONIC]}.\n",
     RunReadAll, 70});

}  // namespace

}  // namespace zz::cli
