/*
 * Runs one verb on every gathered port at once. Each camera gets its own copy of the options
 * narrowed to its port, its own CliContext and its own thread. Its output goes through per-camera
 * line buffers into one shared FleetConsole. FleetShared lets the threads detect two cameras
 * writing one file; each thread marks itself done after the verb. Once all threads have been
 * joined, the status block is removed, a summary table goes to standard error and, with --json, an
 * array of per-camera objects goes to standard output. The exit status is the highest of the
 * cameras' statuses.
 */
#include "cli/FleetRunner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "cli/CliContext.h"
#include "cli/FleetConsole.h"
#include "cli/FleetShared.h"
#include "cli/PrefixedLineBuf.h"
#include "cli/TerminalText.h"

namespace zz::cli {

namespace {

// Used both to identify the model and to ask for the camera ID, each at most once per camera after
// its verb.
constexpr int kIdTimeoutMs = 1000;  // the summary's camera ID, asked after the verb

// Verbs that never open a port.
bool IsCameraVerb(const std::string& verb) {
    return verb != "ports" && verb != "table" && verb != "controls";
}

// Trims any whitespace, so a ports file with CR LF line endings still gives clean port names.
std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

struct CameraResult {
    // Starts as failed; it is replaced by the verb's return value, or stays failed when the verb
    // throws.
    int status = kExitFailed;
    std::string outcome;
    std::string model;
    std::string cameraId;
    double seconds = 0;
    nlohmann::json data;
};

std::string ResultWord(const CameraResult& r) {
    // A verb's own outcome word, such as "different", replaces the status word only when the run
    // did not succeed.
    if (!r.outcome.empty() && r.status != kExitOk) return r.outcome;
    switch (r.status) {
        case kExitOk: return "ok";
        case kExitFailed: return "failed";
        case kExitUsage: return "usage error";
        case kExitPort: return "port not opened";
        default: return "exit " + std::to_string(r.status);
    }
}

std::string Seconds(double seconds) {
    char text[32];
    // Two decimals: 3.14159 seconds prints as "3.14".
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

}  // namespace

FleetRunner::FleetRunner(const CliOptions& options, const CliVerb& verb, std::ostream& out,
                         std::ostream& err, bool errTerminal, bool outTerminal)
    : options_(options),
      verb_(verb),
      out_(out),
      err_(err),
      errTerminal_(errTerminal),
      outTerminal_(outTerminal) {}

int FleetRunner::UsageError(const std::string& text) {
    err_ << CliContext::kProgram << ": " << text << " (try 'zadizavu-cli help " << verb_.name
         << "')\n";
    err_.flush();
    return kExitUsage;
}

bool FleetRunner::GatherPorts(const CliOptions& options, std::vector<std::string>& ports,
                              std::string& error) {
    // The --port entries come first, then the file's ports in file order.
    ports = options.ports;
    if (!options.portsFile.empty()) {
        std::ifstream in(options.portsFile);
        if (!in) {
            error = "--ports: cannot read " + options.portsFile;
            return false;
        }
        for (std::string line; std::getline(in, line);) {
            // Text after '#' is a comment: "COM3  # bench" gives "COM3", and a comment-only line
            // gives nothing.
            const std::string port = Trim(line.substr(0, line.find('#')));
            if (!port.empty()) ports.push_back(port);
        }
        // bad() rather than fail(): getline sets failbit on reaching the end of the file, which is
        // the normal way out of the loop.
        if (in.bad()) {
            error = "--ports: cannot read " + options.portsFile;
            return false;
        }
    }
    if (ports.empty()) {
        error = "--ports: " + options.portsFile + " names no port";
        return false;
    }
    std::set<std::string> seen;
    for (const std::string& port : ports) {
        // A duplicate would give two contexts, on two threads, the same port.
        if (!seen.insert(port).second) {
            error = "port " + port + " is given twice";
            return false;
        }
    }
    return true;
}

int FleetRunner::Run() {
    if (!IsCameraVerb(verb_.name)) {
        return UsageError(std::string(verb_.name) + " uses no camera; give no port list");
    }
    if (options_.simulateModel) return UsageError("--simulate starts one camera; give no port list");
    if (options_.index) return UsageError("--index names one port; give --port for each camera");
    // Each camera writes its own transcript, so without {port} every camera would name one file.
    if (!options_.transcriptPath.empty() &&
        options_.transcriptPath.find("{port}") == std::string::npos) {
        return UsageError("with several cameras --transcript needs {port} in its file name");
    }
    std::vector<std::string> ports;
    std::string error;
    if (!GatherPorts(options_, ports, error)) return UsageError(error);

    const size_t count = ports.size();
    FleetConsole console(out_, err_, ports, errTerminal_, outTerminal_);
    FleetShared shared(console, ports);
    std::vector<CameraResult> results(count);

    const auto runCamera = [&](int i) {
        CameraResult& result = results[i];
        CliOptions options = options_;
        options.port = ports[i];
        // The copy names only this camera's port and no ports file, so its context sees a single
        // port.
        options.ports = {ports[i]};
        options.portsFile.clear();
        if (!options.transcriptPath.empty()) {
            std::string& path = options.transcriptPath;
            // Every {port} is replaced: "log-{port}.txt" for COM3 becomes "log-", then
            // FileNamePart("COM3"), then ".txt".
            for (size_t at = path.find("{port}"); at != std::string::npos; at = path.find("{port}"))
                path.replace(at, 6, CliContext::FileNamePart(ports[i]));
        }
        PrefixedLineBuf outBuf([&](const std::string& line) { console.Line(i, false, line); });
        // The error buffer's second callback carries status text for this camera's line; an empty
        // status is shown as "working".
        PrefixedLineBuf errBuf([&](const std::string& line) { console.Line(i, true, line); },
                               [&](const std::string& status) {
                                   console.Status(i, status.empty() ? "working" : status);
                               });
        std::ostream out(&outBuf);
        std::ostream err(&errBuf);
        const auto start = std::chrono::steady_clock::now();
        // Final, so "working" appears at once, whatever the redraw pause.
        console.Status(i, "working", true);
        {
            CliContext ctx(options, out, err, console.Terminal());
            ctx.SetFleet(&shared, i);
            try {
                result.status = verb_.run(ctx, options.args);
            } catch (const std::exception& e) {
                ctx.Error(e.what());
                result.status = kExitFailed;
            }
            // Done must be called right after the verb, even if the verb never claimed a file:
            // ClaimFile on other threads waits for every camera to claim or end, and
            // identification and Finish below can take time-outs.
            shared.Done(i);
            if (ctx.Prepared()) {
                Core& core = ctx.GetCore();
                // Only from a camera that has answered: a silent one would add time-outs.
                if (core.notifier.IsOnline() && !core.command.LineDown()) {
                    if (core.identity.ModelName().empty()) core.identity.IdentifyModel(kIdTimeoutMs);
                    if (!core.identity.ModelName().empty()) result.cameraId = ctx.CameraId(kIdTimeoutMs);
                }
                result.model = core.identity.ModelName();
            }
            result.outcome = ctx.Outcome();
            // The document is moved out before the context goes out of scope at the closing brace.
            if (ctx.HasDoc()) result.data = std::move(ctx.Doc());
            // The port closes here, on this camera's thread; the transcript is checked.
            result.status = ctx.Finish(result.status);
        }
        out.flush();
        err.flush();
        // Flushing and then finishing both buffers hands any unterminated last line to the console
        // before the final status is drawn.
        outBuf.Finish();
        errBuf.Finish();
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // For example "ok  1.23 s" or "port not opened  0.05 s".
        console.Status(i, ResultWord(result) + "  " + Seconds(result.seconds) + " s", true);
    };
    {
        // The jthreads join when this vector is destroyed at the end of the block, so Close and
        // the summary run only after every camera has ended.
        std::vector<std::jthread> threads;
        threads.reserve(count);
        for (size_t i = 0; i < count; ++i) threads.emplace_back(runCamera, static_cast<int>(i));
    }
    console.Close();

    // The summary table.
    const std::vector<std::string> heads = {"PORT", "MODEL", "CAMERA ID", "RESULT", "SECONDS"};
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < count; ++i) {
        const CameraResult& r = results[i];
        rows.push_back({ports[i], r.model.empty() ? "-" : r.model,
                        r.cameraId.empty() ? "-" : r.cameraId, ResultWord(r), Seconds(r.seconds)});
    }
    // Each column is as wide as its longest cell or its heading.
    std::vector<size_t> widths(heads.size());
    for (size_t c = 0; c < heads.size(); ++c) {
        widths[c] = heads[c].size();
        for (const auto& row : rows) widths[c] = std::max(widths[c], row[c].size());
    }
    std::ostringstream table;
    const auto printRow = [&](const std::vector<std::string>& row) {
        for (size_t c = 0; c < row.size(); ++c) {
            const bool last = c + 1 == row.size();
            // Seconds right-aligned, the rest left-aligned.
            if (last) {
                // With a SECONDS width of 7, the cell "1.23" gets three spaces in front of it.
                table << std::string(widths[c] - row[c].size(), ' ') << row[c];
            } else {
                table << row[c] << std::string(widths[c] - row[c].size() + 2, ' ');
            }
        }
        table << '\n';
    };
    printRow(heads);
    for (const auto& row : rows) printRow(row);
    // The cells hold text from the ports list and from the cameras, so it is escaped before going
    // to a terminal.
    err_ << (errTerminal_ ? EscapeForTerminal(table.str(), true) : table.str());
    err_.flush();

    int worst = kExitOk;
    // The status numbers are compared as numbers: one camera at 0 and one at 1 give 1.
    for (const CameraResult& r : results) worst = std::max(worst, r.status);

    if (options_.json) {
        nlohmann::json all = nlohmann::json::array();
        for (size_t i = 0; i < count; ++i) {
            const CameraResult& r = results[i];
            all.push_back({{"port", ports[i]},
                           {"model", r.model},
                           {"cameraId", r.cameraId},
                           {"result", ResultWord(r)},
                           {"exitStatus", r.status},
                           {"seconds", r.seconds},
                           {"data", r.data.is_null() ? nlohmann::json::object() : r.data}});
        }
        // Invalid UTF-8 from a camera becomes U+FFFD instead of throwing.
        out_ << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_.flush();
    }
    return worst;
}

}  // namespace zz::cli
