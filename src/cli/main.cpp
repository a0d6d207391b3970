// zadizavu-cli: the camera engine without a window, for scripts, production lines and checks.
#include <unistd.h>

#include <exception>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliContext.h"
#include "cli/CliOptions.h"
#include "cli/CliVerb.h"
#include "cli/FleetRunner.h"
#include "cli/TerminalText.h"
#include "settings/CheckedOutput.h"

#include <nlohmann/json.hpp>

using namespace zz::cli;
using zz::CheckedOutput;

namespace {

// The options text ends the overview and also every verb's help. A change to the options therefore
// shows in both places.
constexpr const char* kOptionsHelp =
    "Options (before or after the verb; '--' ends them):\n"
    "  --port PORT         COM1..COM32 (see 'ports') or a device path such as\n"
    "                      /dev/ttyUSB0; in a Camera Link mode the entry text of 'ports';\n"
    "                      rfc2217://HOST:PORT or tcp://HOST:PORT for a serial device\n"
    "                      server or ser2net (IPv6 in brackets: rfc2217://[::1]:2000).\n"
    "                      Given several times, the verb runs on all the cameras at once\n"
    "  --ports FILE        the cameras' ports, one a line ('#' starts a comment); the verb\n"
    "                      runs on all of them at once (see 'Several cameras' below)\n"
    "  --mode MODE         com, cl2000, cl2001, cl11 (Camera Link serial libraries) or net\n"
    "  --index N           port by its index in the mode's list (0 = first line of 'ports')\n"
    "  --baud RATE         9600, 19200, 38400, 57600 or 115200 bit/s; rfc2217:// sets it\n"
    "                      on the far port, tcp:// keeps the server's rate\n"
    "  --timeout MS        time-out of every request the verb makes, model query and\n"
    "                      read-back included, in milliseconds (default: per request,\n"
    "                      see the verb's help)\n"
    "  --simulate[=MODEL]  talk to a simulated camera started in this process on a\n"
    "                      pseudo-terminal: MODEL 0..3 or a model name (default 0,\n"
    "                      QR-880X-SLK; 3 or any other name: an unsupported model)\n"
    "  --transcript FILE   write the traffic to FILE ('Tx: ' and 'Rx: ' lines)\n"
    "  --settings FILE     settings file to read and update instead of the stored one\n"
    "  --json              one JSON document on standard output instead of text (identify,\n"
    "                      info, get, read-all, controls, diff, load, ui show; with several\n"
    "                      cameras any camera verb: an array of per-camera objects)\n"
    "  --help, -h          this text, or a verb's help after the verb\n"
    "  --version           the program version\n";

// These notes are printed only in the overview, after the options text.
constexpr const char* kNotesHelp =
    "Without --port, --mode, --index and --baud the stored communication settings of the\n"
    "desktop tool are used. The stored settings are read but never changed, unless --settings\n"
    "names the file to use. Messages the desktop tool shows in boxes are written to standard\n"
    "error as 'Caption: text'.\n"
    "\n"
    "Exit status: 0 success, 1 the camera refused or did not answer (or the output could not\n"
    "be written), 2 usage error, 3 the port could not be opened.\n"
    "\n"
    "Several cameras: with more than one --port, or with --ports, every camera gets its own\n"
    "connection and thread and the verb runs on all of them in parallel; one camera's failure\n"
    "never stops the others. Every output line starts with the port ('COM3: GA=100'). On a\n"
    "terminal one live progress line per camera is shown. At the end a table on standard\n"
    "error gives port, model, camera ID, result and seconds; the exit status is the worst of\n"
    "the cameras'. save takes a file name pattern with {port} and {id} (the camera ID) and\n"
    "refuses one that would give two cameras the same file; --transcript needs {port}. Each\n"
    "camera works on its own copy of the settings (--settings is read, not changed). With\n"
    "--json: [{\"port\", \"model\", \"cameraId\", \"result\", \"exitStatus\", \"seconds\",\n"
    "\"data\" (the verb's own document)}].\n";

// "  synopsis   summary"; a synopsis too long for its column gets a line of its own, so the two
// never run into each other.
void PrintVerbLine(std::ostream& out, const std::string& synopsis, const std::string& summary) {
    // The synopsis column is 24 wide, after two leading spaces. "help [VERB]" (11 characters) gets
    // 13 spaces of padding, so its summary starts at column 26. A 23-character synopsis still
    // fits, with 1 space. A 24-character one fails the test (24 + 1 > 24), so its summary goes on
    // a new line indented 26 spaces, under the others.
    constexpr size_t kColumn = 24;
    out << "  " << synopsis;
    if (synopsis.size() + 1 > kColumn) {
        out << '\n' << std::string(kColumn + 2, ' ');
    } else {
        out << std::string(kColumn - synopsis.size(), ' ');
    }
    out << summary << '\n';
}

void PrintOverview(std::ostream& out) {
    out << "Usage: zadizavu-cli [OPTIONS] VERB [ARGS...]\n"
           "Configures a ZadiZavu camera through its command channel.\n\n"
           "Verbs:\n";
    // Verbs are listed in registry order. "help" is not in the registry, so it is added here by
    // hand.
    for (const CliVerb& verb : VerbRegistry::All()) PrintVerbLine(out, verb.synopsis, verb.summary);
    PrintVerbLine(out, "help [VERB]", "this text, or the help of VERB");
    out << '\n'

        << kOptionsHelp << '\n'
        << kNotesHelp;
}

void PrintVerbHelp(std::ostream& out, const CliVerb& verb) {
    out << "Usage: zadizavu-cli [OPTIONS] " << verb.synopsis << "\n\n"
        << verb.help << '\n'
        << kOptionsHelp;
}

// Writes one line to standard error: the program name, the escaped text, and a hint naming the
// verb's help, or --help when no verb is given. The return value is kExitUsage (2), so callers can
// return it directly.
int UsageError(const std::string& text, const std::string& verb = "") {
    std::cerr << CliContext::kProgram << ": "
              << EscapeForTerminal(text, false, ::isatty(STDERR_FILENO) != 1) << " (try 'zadizavu-cli "
              << (verb.empty() ? "--help" : "help " + verb) << "')\n";
    return kExitUsage;
}

// This list must match the --json help text and the refusal message in Run. "ui" stands for "ui
// show" because only the verb name is compared.
bool HasJson(const std::string& verb) {
    for (const char* name : {"identify", "info", "get", "read-all", "controls", "diff", "load", "ui"}) {
        if (verb == name) return true;
    }
    return false;
}

// An unknown verb is a usage error, and its hint always points to --help.
int UnknownVerb(const std::string& name) { return UsageError("unknown verb '" + name + "'"); }

// Everything the program prints goes through the checked standard output; a run whose output
// was lost (full disk, closed stdout) fails, naming the reason.
int FinishOutput(CheckedOutput& out, int rc) {
    // Finish reports whether the buffered output reached its destination. A status that is already
    // an error is kept. Only a success becomes kExitFailed (1), matching "or the output could not
    // be written" in the notes.
    std::string reason;
    if (out.Finish(reason)) return rc;
    std::cerr << CliContext::kProgram << ": cannot write standard output: " << reason << '\n';
    return rc == kExitOk ? kExitFailed : rc;
}

// Run is declared here so that main, defined first, can call it.
int Run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace

int main(int argc, char** argv) {
    CheckedOutput::ReserveStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Every write to standard output goes through this object, so main can learn at the end
    // whether any of it was lost.
    CheckedOutput out(STDOUT_FILENO, false, "standard output");
    // On a terminal camera text cannot move the cursor, retitle the window or clear the screen.
    if (::isatty(STDOUT_FILENO) == 1) {
        // The filter is used only when standard output is a terminal. Piped or redirected output
        // keeps the text as the camera sent it.
        out.SetFilter([](const std::string& text) { return EscapeForTerminal(text, true); });
    }
    const int rc = Run(args, out);
    // Run's status passes through FinishOutput, so a lost write can still turn a success into a
    // failure.
    return FinishOutput(out, rc);
}

namespace {

int Run(const std::vector<std::string>& args, std::ostream& out) {
    CliOptions options;
    std::string error;
    // A bad command line stops everything before any camera is touched, with exit status 2.
    if (!ParseCommandLine(args, options, error)) return UsageError(error);

    // --version is checked before help and verbs, so it wins over both.
    if (options.version) {
        out << "zadizavu-cli " << ZADIZAVU_VERSION << '\n';
        return kExitOk;
    }
    // For "help VERB" only the first argument is looked at; any further arguments are ignored.
    if (options.verb == "help") {
        if (options.args.empty()) {
            PrintOverview(out);
            return kExitOk;
        }
        const CliVerb* verb = VerbRegistry::Find(options.args.front());
        if (!verb) return UnknownVerb(options.args.front());
        PrintVerbHelp(out, *verb);
        return kExitOk;
    }
    // With no verb, --help gives the overview; without it, the run is a usage error.
    if (options.verb.empty()) {
        if (options.help) {
            PrintOverview(out);
            return kExitOk;
        }
        return UsageError("no verb given");
    }
    const CliVerb* verb = VerbRegistry::Find(options.verb);
    if (!verb) return UnknownVerb(options.verb);
    // --help together with a known verb prints that verb's help and runs nothing.
    if (options.help) {
        PrintVerbHelp(out, *verb);
        return kExitOk;
    }

    // An exception from the fleet runner, the context or the verb becomes a one-line message and
    // exit status 1.
    try {
        const bool errTerminal = ::isatty(STDERR_FILENO) == 1;
        // Several ports are handed over before the JSON check. With many cameras any camera verb
        // may print JSON, as an array of per-camera objects.
        if (options.ManyPorts()) {
            return FleetRunner(options, *verb, out, std::cerr, errTerminal,
                               ::isatty(STDOUT_FILENO) == 1)
                .Run();
        }
        // With a single camera, a verb that prints no JSON is refused before it runs. The hint
        // points to that verb's help.
        if (options.json && !HasJson(verb->name)) {
            return UsageError(std::string("--json: ") + verb->name +
                                  " prints no JSON (identify, info, get, read-all, controls, "
                                  "diff, load and ui do)",
                              verb->name);
        }
        CliContext context(options, out, std::cerr, errTerminal);
        const int rc = verb->run(context, options.args);
        // Usage errors print no document. Any other result, failed ones included, prints one, and
        // that is an empty object when the verb left none.
        if (options.json && rc != kExitUsage) {
            // Camera text is kept as sent; bytes that are not UTF-8 become U+FFFD rather than
            // an exception that would lose the whole document.
            const nlohmann::json& doc = context.HasDoc() ? context.Doc() : nlohmann::json::object();
            // Passing error_handler_t::replace keeps dump from throwing on bytes that are not
            // UTF-8.
            out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        }
        // The verb's status passes through the context's Finish, and its result becomes the status
        // that FinishOutput sees in main.
        return context.Finish(rc);
    } catch (const std::exception& e) {
        std::cerr << CliContext::kProgram << ": " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace
