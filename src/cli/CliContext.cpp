/*
 * Builds one command-line run's engine on demand and opens its connection. Prepare makes the
 * settings, channel and command engine, and the optional transcript. Connect prepares, then picks
 * the mode and rate and opens one of four kinds of port: simulated, network, device path or
 * numbered port. Messages go to standard error as one escaped line each. File name patterns are
 * filled with the port and the camera ID and, with several cameras, claimed per camera. Finish and
 * the destructor drop the engine before the transcript and the simulated camera.
 */
#include "cli/CliContext.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/FleetShared.h"
#include "cli/TerminalText.h"
#include "dialogs/AboutSession.h"
#include "settings/AtomicFileWriter.h"
#include "sim/SimulatedPort.h"
#include "transport/ComPortNames.h"
#include "transport/NetworkAddress.h"
#include "transport/SerialChannel.h"

namespace zz::cli {

namespace fs = std::filesystem;

namespace {

// "COM3" (any case) -> 2; -1 for anything else.
int ComIndex(const std::string& port) {
    // At least "COM" and one more character. The first three characters are compared in upper
    // case, so "com12" gives 11.
    if (port.size() < 4) return -1;
    for (int i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(port[i])) != "COM"[i]) return -1;
    }
    int number = 0;
    // A sign after "COM" is refused even when the rest parses as a number, so "COM+3" gives -1.
    if (!ParseInt(port.substr(3), number) || port[3] == '+' || port[3] == '-') return -1;
    // Only COM1..COM32 map to indexes 0..31; "COM0" and "COM33" give -1.
    return number >= 1 && number <= 32 ? number - 1 : -1;
}

// The stored setting behind a connection value, named as the settings file names it.
std::string StoredName(int index, int32_t value) {
    return std::string("the stored setting \"") + SettingsStore::ValueName(index) + "\" (" +
           std::to_string(value) + ")";
}

}  // namespace

CliContext::CliContext(const CliOptions& options, std::ostream& out, std::ostream& err,
                       bool errTerminal)
    : options_(options), out_(out), err_(err), errTerminal_(errTerminal), sink_(err) {
    sink_.SetEscaping(errTerminal);
}

// The engine goes first: its channel logs traffic to the transcript and may hold the simulated
// camera's device open.
CliContext::~CliContext() {
    core_.reset();
    transcript_.reset();
    simulated_.reset();
}

int CliContext::Finish(int rc) {
    // The engine goes first: it closes the port and writes the settings; the transcript has
    // then seen every line.
    core_.reset();
    if (transcript_) {
        std::string reason;
        if (!transcript_->Finish(reason)) {
            Error("cannot write the transcript file " + options_.transcriptPath + ": " + reason);
            // Only a success becomes a failure; an earlier failing code is returned unchanged.
            if (rc == kExitOk) rc = kExitFailed;
        }
        transcript_.reset();
    }
    simulated_.reset();
    return rc;
}

void CliContext::Error(const std::string& text) {
    // One message, one line: a CR or LF from an argument or a camera cannot fake another.
    err_ << kProgram << ": " << EscapeForTerminal(text, false, !errTerminal_) << '\n';
    err_.flush();
}

int CliContext::RequestFailed(const std::string& request, int messagesBefore) {
    // Needs a successful Prepare: core_ is used unchecked.
    const Command& command = core_->command;
    if (command.LineDown()) {
        LineDownError();
    } else if (sink_.Count() == messagesBefore) {
        // A wrong answer or a refusal has been shown by the engine; silence has not.
        Error(request + ": " + command.LastFailure());
    }
    return kExitFailed;
}

void CliContext::LineDownError() {
    Error("the line to the camera is down (hung up); nothing more was sent");
}

int CliContext::Usage(const std::string& text) {
    err_ << kProgram << ": " << EscapeForTerminal(text, false, !errTerminal_)
         << " (try 'zadizavu-cli help "
         << (options_.verb.empty() ? "" : options_.verb) << "')\n";
    err_.flush();
    return kExitUsage;
}

nlohmann::json& CliContext::Doc() {
    // Created empty on first use, so HasDoc tells whether any verb filled it.
    if (!doc_) doc_ = std::make_unique<nlohmann::json>(nlohmann::json::object());
    return *doc_;
}

std::string CliContext::PortName() const {
    // Precedence: the simulation, then --port as typed, then the open channel's port. In mode com
    // that is the COM name of the index; in other modes it is the channel's own name. Before any
    // port opens the result is "".
    if (options_.simulateModel) return "simulated";
    if (options_.port) return *options_.port;
    if (core_ && core_->channel.IsOpen()) {
        const int index = core_->channel.CurrentPortIndex();
        if (core_->channel.Mode() == kModeCom) return ComPortNames::Name(index);
        return core_->channel.PortName(index);
    }
    return "";
}

std::string CliContext::CameraId(int timeoutMs) {
    // idAsked_ is set only after Connect succeeds, so a failed connection is retried on the next
    // call. An unanswered ID? is cached as "" for the rest of the run.
    if (idAsked_) return cameraId_;
    if (Connect() != kExitOk) return "";
    idAsked_ = true;
    std::string text;
    if (core_->command.QueryStringValue(AboutSession::kID, timeoutMs, text)) {
        cameraId_ = text.substr(0, AboutSession::kCameraIdLength);
    }
    return cameraId_;
}

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::string CliContext::FileNamePart(std::string text) {
    // A device path gives its last part; a network address keeps its scheme and host.
    if (ComPortNames::IsPath(text) && !NetworkAddress::HasScheme(text)) {
        const size_t slash = text.find_last_of('/');
        // A trailing slash, as in "/dev/", leaves the whole text to be sanitised.
        if (slash != std::string::npos && slash + 1 < text.size()) text = text.substr(slash + 1);
    }
    for (char& c : text) {
        const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        if (!keep) c = '_';
    }
    // These would name no file, the folder itself or its parent.
    if (text.empty() || text == "." || text == "..") text = "_";
    return text;
}

std::string CliContext::ExpandPattern(const std::string& pattern, std::string& error) {
    std::string path = pattern;
    // Only {id} asks the camera, and may open the port through CameraId; {port} needs no
    // connection.
    if (path.find("{id}") != std::string::npos) {
        const std::string id = CameraId(TimeoutMs(AboutSession::kTimeoutMs));
        if (id.empty()) {
            error = "the camera did not give its ID (ID?) for {id}";
            return "";
        }
        ReplaceAll(path, "{id}", FileNamePart(id));
    }
    // Filled after {id}. The ID cannot bring in a "{port}", because FileNamePart turns its braces
    // into '_'.
    ReplaceAll(path, "{port}", FileNamePart(PortName()));
    return path;
}

int CliContext::TakeOutputFile(std::string& path) {
    // Without a placeholder every camera would write the same file.
    if (fleet_ && !IsPattern(path)) {
        return Usage("with several cameras the file name needs {port} or {id}, e.g. "
                     "'st-{port}.cam'");
    }
    if (IsPattern(path)) {
        std::string error;
        path = ExpandPattern(path, error);
        // An empty result means only that the ID was missing: every filled part is at least "_".
        if (path.empty()) {
            Error(error + "; nothing read");
            return kExitFailed;
        }
    }
    // When this camera's path is already claimed, others names the cameras holding it, for the
    // message.
    if (std::string others; fleet_ && !fleet_->ClaimFile(fleetIndex_, path, others)) {
        return Usage("the file name pattern gives " + path + " to " + others +
                     " as well; nothing read");
    }
    return kExitOk;
}

int CliContext::Prepare() {
    // A second call keeps the engine built by the first.
    if (core_) return kExitOk;

    // The stored settings are read, never changed: the run works on what it read (with a
    // simulated camera, on fresh defaults). A file named by --settings is the run's own: it is
    // written once at the end, when a value changed. Several cameras at once never share one
    // settings file: each works on what it read, in memory.
    const bool named = !options_.settingsPath.empty();
    // With several cameras even a named file is only read, never written.
    const bool own = named && !fleet_;
    const fs::path settings = named                    ? fs::path(options_.settingsPath)
                              : options_.simulateModel ? fs::path()
                                                       : SettingsStore::DefaultPath();
    // Only a --settings path is checked; a non-empty text is the refusal.
    if (const std::string link = named ? AtomicFileWriter::LinkRefusal(settings) : std::string();
        !link.empty()) {
        Error("--settings: " + link);
        return kExitUsage;
    }
    core_ = std::make_unique<Core>(settings, sink_, pump_,
                                   own ? SettingsStore::Writes::kAtEnd
                                       : SettingsStore::Writes::kNever);
    if (const std::string problem = core_->settings.LoadProblem(); !problem.empty()) {
        // Dropping the engine keeps Prepared() false, so nothing runs on half-loaded settings.
        core_.reset();
        Error((options_.settingsPath.empty() ? "cannot read the stored settings "
                                             : "--settings ") +
              settings.string() + ": " + problem);
        return kExitUsage;
    }
    if (!options_.transcriptPath.empty()) {
        transcript_ = std::make_unique<TranscriptFile>(options_.transcriptPath);
        if (!transcript_->IsOpen()) {
            Error("cannot write the transcript file " + options_.transcriptPath + ": " +
                  transcript_->Problem());
            // A transcript that cannot open undoes the engine too, leaving no partial state.
            transcript_.reset();
            core_.reset();
            return kExitUsage;
        }
    }
    // No timer drains the line between requests here: the engine does it itself.
    core_->command.SetUnattended(true);
    // --timeout holds for every request, whichever part of the tool makes it.
    if (options_.timeoutMs) core_->command.SetTimeoutOverrideMs(*options_.timeoutMs);
    // The channel keeps this pointer. Finish and the destructor drop the engine before the
    // transcript, so the channel never outlives it.
    if (transcript_) core_->channel.SetTrafficLog(transcript_.get());
    return kExitOk;
}

int CliContext::Connect() {
    if (int rc = Prepare(); rc != kExitOk) return rc;
    // An open port is reused, so verbs may call Connect repeatedly.
    if (core_->channel.IsOpen()) return kExitOk;
    return OpenPort();
}

int CliContext::OpenPort() {
    int mode = 0;
    int baud = 0;
    if (const int status = ChooseModeAndRate(mode, baud); status != kExitOk) return status;
    if (options_.simulateModel) return OpenSimulatedPort(mode, baud);
    if (mode == kModeNetwork) return OpenNetworkPort(baud);
    // In mode com, --port with no COM name is a device path, opened as it is.
    if (mode == kModeCom && options_.port && ComIndex(*options_.port) < 0) {
        return OpenDevicePath(*options_.port, baud);
    }
    int index = -1;
    if (const int status = FindPortIndex(mode, index); status != kExitOk) return status;
    return OpenPortAt(mode, baud, index);
}

int CliContext::ChooseModeAndRate(int& mode, int& baud) {
    SerialChannel& channel = core_->channel;
    // A COM name or a device path means the COM port, and a rfc2217:// or tcp:// address the
    // network, whatever mode the desktop tool used last.
    const bool networkPort = options_.port && NetworkAddress::HasScheme(*options_.port);
    const bool comPort = options_.port && !networkPort &&
                         (ComIndex(*options_.port) >= 0 || ComPortNames::IsPath(*options_.port));
    mode = options_.mode.value_or(options_.simulateModel || comPort ? kModeCom
                                  : networkPort                     ? kModeNetwork
                                                                    : channel.Mode());
    baud = options_.baud.value_or(channel.BaudRate());
    // Only values taken from the stored settings are checked here; --mode and --baud are passed on
    // as given.
    if (!options_.mode && (mode < kModeCom || mode > kModeNetwork)) {
        Error(StoredName(kSetCommMode, mode) + " is no communication mode; give --mode");
        return kExitPort;
    }
    // Index 0 alone does not refuse a rate: 9600 passes with it.
    if (!options_.baud && SerialChannel::RateToBaudIndex(baud) == 0 && baud != 9600) {
        Error(StoredName(kSetBaudrate, baud) + " is no baud rate the camera knows; give --baud");
        return kExitPort;
    }
    return kExitOk;
}

int CliContext::OpenSimulatedPort(int mode, int baud) {
    // An explicit --mode other than com is refused with --simulate.
    if (mode != kModeCom) return Usage("--simulate works in mode com only");
    if (options_.port || options_.index) return Usage("--simulate chooses the port itself");
    // A simulation name, when given, picks the camera; otherwise the --simulate model does.
    simulated_ = options_.simulateName.empty()
                     ? std::make_unique<sim::SimulatedPort>(*options_.simulateModel)
                     : std::make_unique<sim::SimulatedPort>(options_.simulateName);
    if (!simulated_->IsReady()) {
        Error("cannot start the simulated camera: " + simulated_->LastError());
        return kExitPort;
    }
    if (!core_->channel.OpenPath(simulated_->DevicePath(), baud)) {
        Error("could not open the simulated camera at " + simulated_->DevicePath());
        return kExitPort;
    }
    return kExitOk;
}

int CliContext::OpenDevicePath(const std::string& port, int baud) {
    if (!ComPortNames::IsPath(port)) {
        return Usage("--port takes COM1..COM32 or a device path, not '" + port + "'");
    }
    if (!core_->channel.OpenPath(port, baud)) {
        Error("could not open " + port);
        return kExitPort;
    }
    return kExitOk;
}

int CliContext::FindPortIndex(int mode, int& index) {
    SerialChannel& channel = core_->channel;
    if (options_.port) {
        const std::string& port = *options_.port;
        if (mode == kModeCom) {
            // A --port reaching here in mode com is a COM name, since OpenPort sent the rest away,
            // so index is 0..31.
            index = ComIndex(port);
            return kExitOk;
        }
        // The mode is set first so PortCount and PortName enumerate the ports of the asked mode.
        channel.SetModeOnly(mode);
        const int count = channel.PortCount();
        // The first port with that exact name wins.
        for (int i = 0; i < count && index < 0; ++i) {
            if (channel.PortName(i) == port) index = i;
        }
        if (index < 0) {
            Error("no Camera Link port '" + port + "' in mode " + ModeName(mode) +
                  " (see 'zadizavu-cli --mode " + ModeName(mode) + " ports')");
            return kExitPort;
        }
        return kExitOk;
    }
    if (options_.index) {
        // --index is bounded later by OpenPortAt.
        index = *options_.index;
        return kExitOk;
    }
    channel.SetModeOnly(mode);
    index = channel.CurrentPortIndex();
    // The setting is chosen only to name it in the message.
    const int setting = mode == kModeCom      ? kSetComPortNo
                        : mode == kModeCl2000 ? kSetCl2000Index
                        : mode == kModeCl2001 ? kSetCl2001Index
                                              : kSetCl11Index;
    if (index < 0 || (mode == kModeCom && index >= ComPortNames::kCount)) {
        Error(StoredName(setting, index) + " names no port; give --port or --index");
        return kExitPort;
    }
    return kExitOk;
}

int CliContext::OpenPortAt(int mode, int baud, int index) {
    SerialChannel& channel = core_->channel;
    std::string what;
    if (mode == kModeCom) {
        // COM indexes run from 0 to kCount-1.
        if (index >= ComPortNames::kCount) return Usage("--index is 0..31 in mode com");
        const std::string device = channel.PortDevice(index);
        // The name used in the failure message: the COM name, followed by its device when the
        // channel knows one.
        what = ComPortNames::Name(index) + (device.empty() ? "" : " (" + device + ")");
    } else {
        // The 2000 and 2001 libraries open what their last enumeration listed.
        channel.SetModeOnly(mode);
        const int count = channel.PortCount();
        if (index < 0 || index >= count) {
            Error("no Camera Link port " + std::to_string(index) + " in mode " + ModeName(mode) +
                  " (" + std::to_string(count) + " found)");
            return kExitPort;
        }
        what = channel.PortName(index);
    }

    if (!channel.Open(mode, baud, index)) {
        // A Camera Link port that refused the rate stays open and usable; the refusal has been
        // reported.
        if (channel.IsOpen()) return kExitOk;
        Error("could not open " + what);
        return kExitPort;
    }
    return kExitOk;
}

int CliContext::OpenNetworkPort(int baud) {
    SerialChannel& channel = core_->channel;
    // Mode net has a single port, index 0.
    if (options_.index && *options_.index != 0) return Usage("--index is 0 in mode net");
    if (options_.port) {
        std::string error;
        // The address is parsed before it replaces the stored one, so a bad --port opens nothing.
        if (!NetworkAddress::Parse(*options_.port, &error)) return Usage("--port: " + error);
        channel.SetNetworkAddress(*options_.port);
    }
    // Either the --port address just set, or the stored address.
    const std::string address = channel.NetworkAddress();
    if (address.empty()) {
        Error("no network port is set; give --port rfc2217://HOST:PORT or tcp://HOST:PORT");
        return kExitPort;
    }
    if (!channel.Open(kModeNetwork, baud, 0)) {
        // A far port that refused the rate stays connected; the refusal has been reported.
        if (channel.IsOpen()) return kExitOk;
        Error("could not open " + address);
        return kExitPort;
    }
    return kExitOk;
}

}  // namespace zz::cli
