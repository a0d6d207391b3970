// The load verb: sends a camera set-up file to the camera, optionally checking what stuck.
#include <unistd.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "cli/TerminalProgress.h"
#include "command/CommandTable.h"
#include "pages/PageSession.h"
#include "setupfile/CameraSetupFile.h"
#include "setupfile/SetupFileText.h"
#include "transport/Timeouts.h"

namespace zz::cli {

namespace {

// Default time-outs handed to ctx.TimeoutMs: the first for the model query, the second for each
// --verify read-back.
constexpr int kIdentifyTimeoutMs = timeouts::kIdentifyMs;
constexpr int kReadTimeoutMs = timeouts::kRequestMs;

// One row per command the file wrote, kept in the order each command first appeared.
struct AppliedRow {
    int cmdId;
    int value;  // the last value the file gave
};

// Reads and checks the file, connects, identifies the model, loads every line with a progress
// line, reports the summary and each failed line, and, with --verify, reads every applied command
// back. After the model query succeeds, every return restores the stored factory mode.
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
    if (path.empty()) return ctx.Usage("load needs a file, e.g. 'load camera.cam' or 'load -'");
    // Several cameras would each need the same standard input, which can only be read once.
    if (path == "-" && ctx.Fleet()) {
        return ctx.Usage("load - reads standard input once; with several cameras give a file");
    }

    // The file first, read once: a pipe cannot be read again, and a file that cannot be loaded
    // should not cost a camera round trip.
    std::vector<std::string> lines;
    std::string reason;
    const bool fromStdin = path == "-";
    const std::string name = fromStdin ? "standard input" : path;
    const SetupFileText::Outcome read = fromStdin
                                            ? SetupFileText::ReadFd(STDIN_FILENO, lines, reason)
                                            : SetupFileText::ReadPath(path, lines, reason);
    if (read != SetupFileText::Outcome::kOk) {
        ctx.Error("cannot load " + name + ": " + reason);
        return kExitFailed;
    }

    // Checked before connecting, so a file that sets nothing up never costs a connection.
    if (CameraSetupFile::CountSetupLines(lines) == 0) {
        // An empty file, or one that is no set-up file at all, sets nothing up.
        ctx.Error("no set-up line (MNEMONIC=value of a camera command) in " + name +
                  "; nothing sent");
        return kExitFailed;
    }

    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();

    // A camera that does not answer would make every line wait out its time-out.
    const int messages = ctx.Sink().Count();
    if (!core.identity.IdentifyModel(ctx.TimeoutMs(kIdentifyTimeoutMs))) {
        if (core.command.LineDown()) {
            ctx.LineDownError();
        } else if (ctx.Sink().Count() == messages) {
            ctx.Error("MD?: " + core.command.LastFailure() + "; nothing loaded");
        }
        return kExitFailed;
    }

    PageSession pages(core);
    BindingSession& session = pages.session;
    session.progress.SetHoldFunction(nullptr);
    // The mode is saved before --factory changes it, so every later return can put it back and the
    // change lasts only for this run.
    const int storedMode = core.factoryMode.Value();
    if (factory) core.factoryMode.Set(1);

    CameraSetupFile file(session);
    // An explicit --timeout replaces the file's own request time-out for every write.
    if (ctx.Options().timeoutMs) file.SetRequestTimeoutMs(*ctx.Options().timeoutMs);
    std::vector<AppliedRow> applied;
    std::map<int, size_t> appliedIndex;
    // Repeated commands collapse into one row. Their first position is kept and the value is
    // overwritten: PE=1 and then PE=3 give a single PE row holding 3.
    file.SetAppliedObserver([&](int /*ctrlId*/, int cmdId, int value, bool /*written*/) {
        const auto [it, added] = appliedIndex.emplace(cmdId, applied.size());
        if (added)
            applied.push_back({cmdId, value});
        else
            applied[it->second].value = value;
    });
    TerminalProgress progress(ctx.Err(), ctx.ErrIsTerminal(), "load");
    file.SetLineObserver([&](int index, int count, const std::string& line) {
        // Once the line is down nothing more is sent; the rest of the file goes by unsent.
        if (!core.command.LineDown()) progress.Update(index, count, line);
    });

    int rc = kExitOk;
    // LoadLines carries on past failed lines; the outcome is read from LastLoad afterwards.
    file.LoadLines(lines);
    // The progress line is cleared before any message, so errors do not land on a half-drawn bar.
    progress.Clear();
    const CameraSetupFile::LoadSummary& summary = file.LastLoad();
    // When the line goes down, the summary is skipped and only the line-down error is reported.
    if (core.command.LineDown()) {
        ctx.LineDownError();
        ctx.Out().flush();
        core.factoryMode.Set(storedMode);
        return kExitFailed;
    }
    // A stopped pass has already reported its stop, so this only restores the mode and fails.
    if (core.command.Passes().Stopped()) {  // said by the pass
        core.factoryMode.Set(storedMode);
        return kExitFailed;
    }
    {
        // Applied: what the camera accepted, LUT, model and version lines included.
        nlohmann::json* doc = ctx.Json() ? &ctx.Doc() : nullptr;
        // With --json the summary goes into the document; otherwise it becomes one text line.
        if (doc) {
            (*doc)["file"] = name;
            (*doc)["lines"] = summary.lines;
            (*doc)["applied"] = summary.accepted;
            (*doc)["sent"] = summary.sent;
            (*doc)["failedWrites"] = summary.failedWrites;
            (*doc)["refusedLines"] = summary.refusedLines;
            // The failures array is present even when it is empty.
            nlohmann::json& failures = (*doc)["failures"] = nlohmann::json::array();
            for (const CameraSetupFile::FailedLine& failed : summary.failures) {
                failures.push_back({{"line", failed.lineNumber},
                                    {"text", failed.text},
                                    {"reason", failed.reason},
                                    {"refused", failed.refused}});
            }
        } else {
            ctx.Out() << "applied " << summary.accepted << " of " << summary.lines
                      << " lines from " << name;
            // The sent count is shown only when it differs from the accepted count, which happens
            // when some writes failed.
            if (summary.sent != summary.accepted) ctx.Out() << " (" << summary.sent << " sent)";
            ctx.Out() << '\n';
        }
        // Failed lines are reported on standard error in both modes, not only in the JSON failures
        // array.
        for (const CameraSetupFile::FailedLine& failed : summary.failures) {
            // A line of some megabytes is named by its start.
            constexpr size_t kShown = 80;
            const std::string text = failed.text.size() > kShown
                                         ? failed.text.substr(0, kShown) + "..."
                                         : failed.text;
            ctx.Error("line " + std::to_string(failed.lineNumber) + ": " + text + ": " +
                      failed.reason);
        }
        // A failed write or a refused line sets the failure status, but reporting and verification
        // still go on.
        if (summary.failedWrites > 0) {
            ctx.Error(std::to_string(summary.failedWrites) +
                      (summary.failedWrites == 1 ? " write failed" : " writes failed"));
            rc = kExitFailed;
        }
        if (summary.refusedLines > 0) {
            ctx.Error(std::to_string(summary.refusedLines) +
                      (summary.refusedLines == 1 ? " line" : " lines") +
                      " refused, nothing sent for " +
                      (summary.refusedLines == 1 ? "it" : "them"));
            rc = kExitFailed;
        }
        if (verify) {
            int differing = 0;
            nlohmann::json notStuck = nlohmann::json::array();
            const int timeoutMs = ctx.TimeoutMs(kReadTimeoutMs);
            // Each command is read back once and compared with the last value the file gave for
            // it.
            for (const AppliedRow& row : applied) {
                const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
                int32_t value = 0;
                // An unanswered read counts as a difference, unless the line is down. In that case
                // the loop stops, because no later read could be answered.
                if (!core.command.QueryValue(row.cmdId, timeoutMs, value)) {
                    if (core.command.LineDown()) break;
                    if (doc) {
                        notStuck.push_back(
                            {{"mnemonic", mnemonic}, {"wrote", row.value}, {"camera", nullptr}});
                    } else {
                        ctx.Out() << mnemonic << ": wrote " << row.value
                                  << ", camera did not answer\n";
                    }
                    ++differing;
                } else if (value != row.value) {
                    if (doc) {
                        notStuck.push_back(
                            {{"mnemonic", mnemonic}, {"wrote", row.value}, {"camera", value}});
                    } else {
                        ctx.Out() << mnemonic << ": wrote " << row.value << ", camera has "
                                  << value << '\n';
                    }
                    ++differing;
                }
            }
            // verified is false when the line went down, even if no difference was found before
            // that.
            if (doc) {
                (*doc)["verify"] = {{"checked", applied.size()},
                                    {"verified", !core.command.LineDown() && differing == 0},
                                    {"differences", notStuck}};
            }
            if (core.command.LineDown()) {
                ctx.LineDownError();
                rc = kExitFailed;
            } else if (differing > 0) {
                ctx.Error(std::to_string(differing) + " of " + std::to_string(applied.size()) +
                          " parameters did not stick");
                rc = kExitFailed;
            }
        }
    }
    // On the normal path, output is flushed and the factory mode restored before the status is
    // returned.
    ctx.Out().flush();
    core.factoryMode.Set(storedMode);
    return rc;
}

const VerbRegistrar kLoad(
    {"load", "load FILE|- [--verify] [--factory]", "send a .cam file to the camera",
     "Loads a camera set-up file as File > Open does: every line MNEMONIC=value whose\n"
     "parameter belongs in set-up files is written to the camera (time-out 2500 ms); MD00, DV\n"
     "and LUTR/LUTG/LUTB lines are sent as they stand; unknown mnemonics are skipped. FILE '-'\n"
     "reads standard input; the file is read once, so pipes work. CR LF, LF and CR all end a\n"
     "line and a UTF-8 byte-order mark is skipped; UTF-16 files and files over 16 MB are\n"
     "refused. Factory parameters are loaded only with --factory (for this run; the stored\n"
     "control mode is not changed). A parameter's value must be a whole number (as 'set'\n"
     "takes it), a LUT line's two whole numbers: any other value ('PE=1OO', 'PEB=0x10') is\n"
     "refused and nothing is sent for that line. Every refused line, and every line the camera\n"
     "refused or did not answer, is listed on standard error as 'line N: TEXT: reason'; the\n"
     "load goes on with the next line. Prints 'applied A of L lines from FILE': A lines the\n"
     "camera accepted of L lines read, with '(S sent)' when some writes failed. --verify then\n"
     "reads every written parameter back and lists the ones that did not stick, one per line:\n"
     "'MNEMONIC: wrote X, camera has Y'. --timeout replaces the time-out of every request\n"
     "(model query, writes, read-back). Exit status 1 when the model query goes unanswered,\n"
     "the file cannot be read or holds no set-up line, a line is refused, a write fails, the\n"
     "line to the camera goes down or --verify finds a difference. With --json:\n"
     "{\"file\", \"lines\", \"applied\", \"sent\", \"failedWrites\", \"refusedLines\",\n"
     "\"failures\": [{\"line\", \"text\", \"reason\", \"refused\"}], and with --verify \"verify\":\n"
     "{\"checked\", \"verified\", \"differences\": [{\"mnemonic\", \"wrote\", \"camera\" (null\n"
     "when unanswered)}]}}.\n",
     RunLoad, 81});

}  // namespace

}  // namespace zz::cli
