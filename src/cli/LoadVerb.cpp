// The load verb: sends a camera set-up file to the camera, optionally checking what stuck.
#include <map>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "command/CommandTable.h"
#include "pages/PageSession.h"
#include "setupfile/CameraSetupFile.h"

namespace zz::cli {

namespace {

constexpr int kIdentifyTimeoutMs = 1000;
constexpr int kReadTimeoutMs = 2500;

struct AppliedRow {
    int cmdId;
    int value;  // the last value the file gave
};

int RunLoad(CliContext& ctx, const std::vector<std::string>& args) {
    std::string path;
    bool verify = false;
    bool factory = false;
    for (const std::string& arg : args) {
        if (arg == "--verify") {
            verify = true;
        } else if (arg == "--factory") {
            factory = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return ctx.Usage("load takes --verify and --factory, not '" + arg + "'");
        } else if (path.empty()) {
            path = arg;
        } else {
            return ctx.Usage("load takes one file, not '" + arg + "' as well");
        }
    }
    if (path.empty()) return ctx.Usage("load needs a file, e.g. 'load camera.cam'");
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();

    // A camera that does not answer would make every line wait out its time-out.
    const int messages = ctx.Sink().Count();
    if (!core.identity.IdentifyModel(ctx.TimeoutMs(kIdentifyTimeoutMs))) {
        if (ctx.Sink().Count() == messages) ctx.Error("no answer to MD?; nothing loaded");
        return kExitFailed;
    }

    PageSession pages(core);
    HeadlessSession& session = pages.session;
    session.progress.SetHoldFunction(nullptr);
    const int storedMode = core.factoryMode.Value();
    if (factory) core.factoryMode.Set(1);

    CameraSetupFile file(session);
    std::vector<AppliedRow> applied;
    std::map<int, size_t> appliedIndex;
    file.SetAppliedObserver([&](int /*ctrlId*/, int cmdId, int value, bool /*written*/) {
        const auto [it, added] = appliedIndex.emplace(cmdId, applied.size());
        if (added)
            applied.push_back({cmdId, value});
        else
            applied[it->second].value = value;
    });

    int rc = kExitOk;
    if (!file.LoadCameraFile(path)) {
        rc = kExitFailed;
    } else {
        const CameraSetupFile::LoadSummary& summary = file.LastLoad();
        ctx.Out() << "applied " << summary.applied << " of " << summary.lines << " lines from "
                  << path << '\n';
        if (summary.failedWrites > 0) {
            ctx.Error(std::to_string(summary.failedWrites) + " writes failed");
            rc = kExitFailed;
        }
        if (verify) {
            int differing = 0;
            const int timeoutMs = ctx.TimeoutMs(kReadTimeoutMs);
            for (const AppliedRow& row : applied) {
                const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
                int32_t value = 0;
                if (!core.command.QueryValue(row.cmdId, timeoutMs, value)) {
                    ctx.Out() << mnemonic << ": wrote " << row.value << ", camera did not answer\n";
                    ++differing;
                } else if (value != row.value) {
                    ctx.Out() << mnemonic << ": wrote " << row.value << ", camera has " << value
                              << '\n';
                    ++differing;
                }
            }
            if (differing > 0) {
                ctx.Error(std::to_string(differing) + " of " + std::to_string(applied.size()) +
                          " parameters did not stick");
                rc = kExitFailed;
            }
        }
    }
    ctx.Out().flush();
    core.factoryMode.Set(storedMode);
    return rc;
}

const VerbRegistrar kLoad(
    {"load", "load FILE [--verify] [--factory]", "send a .cam file to the camera",
     "Loads a camera set-up file as File > Open does: every line MNEMONIC=value whose\n"
     "parameter belongs in set-up files is written to the camera (time-out 2500 ms); MD00, DV\n"
     "and LUTR/LUTG/LUTB lines are sent as they stand; unknown mnemonics are skipped. Factory\n"
     "parameters are loaded only with --factory (for this run; the stored control mode is not\n"
     "changed). --verify then reads every written parameter back and lists the ones that did\n"
     "not stick, one per line: 'MNEMONIC: wrote X, camera has Y'. Exit status 1 when the model\n"
     "query goes unanswered, the file cannot be read, a write fails or --verify finds a\n"
     "difference.\n",
     RunLoad, 81});

}  // namespace

}  // namespace zz::cli
