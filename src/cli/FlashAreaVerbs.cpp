// store-settings and load-settings: the flash-area writes of the desktop tool's Settings menu.
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "dialogs/FlashAreaWriter.h"
#include "dialogs/ParameterAreaSelection.h"

namespace zz::cli {

namespace {

struct AreaArguments {
    int area = 0;
    bool factory = false;
};

// "--area N", "--area=N" and "--factory"; the area defaults to the first entry the desktop
// tool's chooser offers in the mode.
int ParseAreaArguments(CliContext& ctx, const char* verb, int mode, bool takesFactory,
                       const std::vector<std::string>& args, AreaArguments& out) {
    bool given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--area") {
            if (i + 1 >= args.size()) return ctx.Usage(std::string(verb) + ": --area needs N");
            value = args[++i];
        } else if (arg.rfind("--area=", 0) == 0) {
            value = arg.substr(7);
        } else if (takesFactory && arg == "--factory") {
            out.factory = true;
            continue;
        } else {
            return ctx.Usage(std::string(verb) + " does not take '" + arg + "'");
        }
        if (!ParseInt(value, out.area))
            return ctx.Usage(std::string(verb) + ": --area takes a number, not '" + value + "'");
        given = true;
    }
    if (!given) out.area = ParameterAreaSelection(mode, out.factory).AreaOfItem(0);
    return kExitOk;
}

int RunStoreSettings(CliContext& ctx, const std::vector<std::string>& args) {
    AreaArguments a;
    if (int rc = ParseAreaArguments(ctx, "store-settings", ParameterAreaSelection::kStore, true,
                                    args, a);
        rc != kExitOk)
        return rc;
    if (a.area == 0 && !a.factory)
        return ctx.Usage("store-settings: the factory area (0) is written only with --factory");
    if (int rc = ctx.Prepare(); rc != kExitOk) return rc;
    if (!FlashAreaWriter::IsValidArea(a.area)) {
        FlashAreaWriter(ctx.GetCore().command, ctx.Sink()).Store(a.area);  // says why
        return kExitUsage;
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    const int messages = ctx.Sink().Count();
    FlashAreaWriter writer(ctx.GetCore().command, ctx.Sink());
    if (writer.Store(a.area) == FlashAreaWriter::StoreResult::kStored) return kExitOk;
    return ctx.RequestFailed(std::string(a.area == 0 ? "SA00" : "SA") + "=" +
                                 std::to_string(a.area),
                             messages);
}

int RunLoadSettings(CliContext& ctx, const std::vector<std::string>& args) {
    AreaArguments a;
    if (int rc =
            ParseAreaArguments(ctx, "load-settings", ParameterAreaSelection::kLoad, false, args, a);
        rc != kExitOk)
        return rc;
    if (int rc = ctx.Prepare(); rc != kExitOk) return rc;
    if (!FlashAreaWriter::IsValidArea(a.area)) {
        ctx.Sink().Show(FlashAreaWriter::kInvalidArea, "", MsgIcon::Error);
        return kExitUsage;
    }
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    const int messages = ctx.Sink().Count();
    if (FlashAreaWriter(ctx.GetCore().command, ctx.Sink()).Load(a.area)) return kExitOk;
    return ctx.RequestFailed("LD=" + std::to_string(a.area), messages);
}

const VerbRegistrar kStoreSettings(
    {"store-settings", "store-settings [--area N] [--factory]",
     "store the camera's current settings into a flash area",
     "Stores the working settings into flash area N: 1..3 are the user areas (SA=N), 0 is\n"
     "the factory area (SA00=0) and needs --factory. Without --area: area 1, or area 0 with\n"
     "--factory (the first area the desktop tool offers). Time-out 8000 ms unless --timeout.\n"
     "Prints 'Completed saving current setting data !' on standard error when done; an area\n"
     "outside 0..3 is refused with 'Selected invalid area !' (exit status 2).\n",
     RunStoreSettings, 90});

const VerbRegistrar kLoadSettings(
    {"load-settings", "load-settings [--area N]",
     "load a flash area into the camera's working settings",
     "Loads flash area N (0 factory, 1..3 user areas; default 0) into the working settings\n"
     "(LD=N, time-out 2500 ms unless --timeout). An area outside 0..3 is refused with\n"
     "'Selected invalid area !' (exit status 2); a refusal or silence of the camera gives exit\n"
     "status 1.\n",
     RunLoadSettings, 91});

}  // namespace

}  // namespace zz::cli
