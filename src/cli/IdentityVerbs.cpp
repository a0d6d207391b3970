// The identity verbs: info (what the About window shows) and user-id.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliContext.h"
#include "cli/CliVerb.h"
#include "dialogs/AboutSession.h"
#include "dialogs/UserIdEditor.h"

namespace zz::cli {

namespace {

// Turns each mnemonic into its query, comma-separated: {"VN", "MD"} gives "VN?, MD?". An empty
// list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name + "?";
    return text;
}

// Reads every About field in one AboutSession::Read and prints them as labelled lines or as
// members of the shared JSON document. Fields without an answer are still printed with their
// placeholders, and only afterwards does the unanswered list turn the exit status into a failure.
int RunInfo(CliContext& ctx, const std::vector<std::string>& args) {
    if (!args.empty()) return ctx.Usage("info takes no arguments");
    // Any connection failure code is passed on unchanged, before anything is asked.
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();
    AboutSession about(core.command, core.identity, ctx.Sink());
    const AboutInfo info = about.Read();
    const auto& dv = info.deviceVersion;
    if (ctx.Json()) {
        nlohmann::json& doc = ctx.Doc();
        doc["firmwareVersion"] = info.firmware;
        doc["modelName"] = info.modelName;
        doc["cameraId"] = info.cameraId;
        doc["fpgaVersion"] = info.fpga;
        doc["userId"] = info.userId;
        // The four device-version parts are joined with dots, as the text output does.
        doc["deviceVersion"] = dv[0] + '.' + dv[1] + '.' + dv[2] + '.' + dv[3];
        doc["xmlVersion"] = info.xmlVersion;
        doc["unanswered"] = info.unanswered;
    } else {
        ctx.Out() << "Firmware Version: " << info.firmware << '\n'
              << "Model Name: " << info.modelName << '\n'
              << "Camera ID: " << info.cameraId << '\n'
              << "FPGA Version: " << info.fpga << '\n'
              << "User ID: " << info.userId << '\n'
              << "Device Version: " << dv[0] << '.' << dv[1] << '.' << dv[2] << '.' << dv[3] << '\n'
              << "XML Version: " << info.xmlVersion << '\n';
    }
    // The values go out before any error is written, so a partial answer is still visible in full.
    ctx.Out().flush();
    if (!info.unanswered.empty()) {
        ctx.Error("no answer to " + JoinNames(info.unanswered));
        return kExitFailed;
    }
    return kExitOk;
}

// With no argument it prints the user ID; with one TEXT it writes it. Two or more arguments are a
// usage error.
int RunUserId(CliContext& ctx, const std::vector<std::string>& args) {
    if (args.size() > 1) return ctx.Usage("user-id takes one TEXT (quote it when it holds blanks)");
    // Only Prepare runs here, not Connect, so the editor can be built and the text checked while
    // no port is open.
    if (int rc = ctx.Prepare(); rc != kExitOk) return rc;
    Core& core = ctx.GetCore();
    UserIdEditor editor(core.command, ctx.Sink());
    // Refused before the port is opened: nothing reaches the camera.
    if (!args.empty() && !editor.Check(args.front())) return kExitUsage;
    if (int rc = ctx.Connect(); rc != kExitOk) return rc;
    if (args.empty()) {
        std::string text;
        // A failed read names the UD? query, and nothing is printed on standard output.
        if (!editor.Read(text)) {
            ctx.Error("no answer to UD?");
            return kExitFailed;
        }
        ctx.Out() << text << '\n';
        return kExitOk;
    }
    // Every Save outcome other than kSaved counts as a failure.
    return editor.Save(args.front()) == UserIdEditor::SaveResult::kSaved ? kExitOk : kExitFailed;
}

const VerbRegistrar kInfo(
    {"info", "info", "print the camera's identity data, as the About window shows it",
     "Prints seven lines, 'Label: value', in this order: Firmware Version (VN),\n"
     "Model Name (MD), Camera ID (ID, first ten characters), FPGA Version (FPVN),\n"
     "User ID (UD), Device Version (DV, as a.b.c.d) and XML Version (XMLVR, as a.b.c).\n"
     "A field the camera does not answer keeps its placeholder of question marks; when\n"
     "VN goes unanswered nothing else is asked. Exit status 1 when any field went\n"
     "unanswered (named on standard error). With --json: {\"firmwareVersion\", \"modelName\",\n"
     "\"cameraId\", \"fpgaVersion\", \"userId\", \"deviceVersion\", \"xmlVersion\",\n"
     "\"unanswered\": [MNEMONIC]}.\n",
     RunInfo, 25});

const VerbRegistrar kUserId(
    {"user-id", "user-id [TEXT]", "print or write the user ID",
     "Without TEXT prints the camera's user ID (UD?). With TEXT writes it (UD=TEXT) and\n"
     "reports the outcome on standard error. A TEXT of more than 16 characters, or one with\n"
     "control characters, is refused before anything is sent (exit status 2).\n",
     RunUserId, 26});

}  // namespace

}  // namespace zz::cli
