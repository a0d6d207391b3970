#pragma once
// What a verb works with: the options, the output streams, the message sink and, on demand, the
// process objects (settings, channel, engine, identity, control table) and an open connection.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "binding/Core.h"
#include "cli/CliOptions.h"
#include "cli/CliVerb.h"
#include "cli/StderrMessageSink.h"
#include "cli/TranscriptFile.h"
#include "platform/EventPump.h"

namespace zz::sim {
class SimulatedPort;
}

namespace zz::cli {

class FleetShared;

class CliContext {
public:
    static constexpr const char* kProgram = "zadizavu-cli";

    // errTerminal: err is a terminal (progress is drawn, camera text is escaped).
    CliContext(const CliOptions& options, std::ostream& out, std::ostream& err,
               bool errTerminal = false);
    // Closes the port and stops the simulated camera.
    ~CliContext();
    CliContext(const CliContext&) = delete;
    CliContext& operator=(const CliContext&) = delete;

    const CliOptions& Options() const { return options_; }
    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    StderrMessageSink& Sink() { return sink_; }
    bool ErrIsTerminal() const { return errTerminal_; }

    // Builds the process objects without opening a port. kExitOk or an exit code (reported).
    int Prepare();
    // Prepare, then open the port of the options (or the stored one). kExitOk, kExitUsage or
    // kExitPort (reported on standard error).
    int Connect();
    // The end of the run: closes the port, writes the settings, closes the transcript. Returns
    // rc, or kExitFailed when rc was kExitOk and the transcript could not be written (reported).
    int Finish(int rc);
    // Valid after a successful Prepare.
    Core& GetCore() { return *core_; }

    // The --timeout value, or fallbackMs when none was given.
    int TimeoutMs(int fallbackMs) const { return options_.timeoutMs.value_or(fallbackMs); }
    // "zadizavu-cli: text" on standard error.
    void Error(const std::string& text);
    // A request failed: names it with the engine's reason unless the engine has shown a message
    // since messagesBefore (the sink's count before the request); a hung-up line is reported as
    // such. Returns kExitFailed.
    int RequestFailed(const std::string& request, int messagesBefore);
    // "the line to the camera is down ..." on standard error.
    void LineDownError();
    // A usage error with the hint to the verb's help; returns kExitUsage.
    int Usage(const std::string& text);

    // --json: the verb fills Doc() (an object) instead of printing text; it is printed once
    // at the end of the run, or gathered with the other cameras' documents.
    bool Json() const { return options_.json; }
    nlohmann::json& Doc();
    bool HasDoc() const { return doc_ != nullptr; }

    // One of several cameras run at once (null when alone). Set before the verb runs.
    void SetFleet(FleetShared* fleet, int index) {
        fleet_ = fleet;
        fleetIndex_ = index;
    }
    FleetShared* Fleet() const { return fleet_; }
    int FleetIndex() const { return fleetIndex_; }
    // The process objects exist (Prepare has run).
    bool Prepared() const { return core_ != nullptr; }
    // A word for the run's outcome in the summary of several cameras, where the exit status
    // alone would mislead ("different" for diff); empty: the exit status decides.
    void SetOutcome(std::string word) { outcome_ = std::move(word); }
    const std::string& Outcome() const { return outcome_; }
    // The port as the user named it, or the stored one ("COM3", a path, "simulated").
    std::string PortName() const;
    // The camera ID (first ten characters of ID?), asked once per run; "" when unanswered.
    std::string CameraId(int timeoutMs);
    // A file name pattern with {port} and {id} filled in, both made safe as one file name
    // part (camera text must not choose the folder). Empty and error set when {id} is
    // needed and the camera does not give its ID.
    std::string ExpandPattern(const std::string& pattern, std::string& error);
    // A file the verb is about to write, before the camera is read: the pattern filled in and,
    // with several cameras, claimed for this camera alone (a pattern without {port} or {id}, or
    // one that gives two cameras one file, is refused). kExitOk, or the exit code (reported).
    int TakeOutputFile(std::string& path);
    static bool IsPattern(const std::string& text) {
        return text.find("{port}") != std::string::npos || text.find("{id}") != std::string::npos;
    }
    // Text as one part of a file name: letters, digits, '.', '-' stay, the rest becomes '_';
    // a device path gives its last part ("/dev/ttyUSB0" -> "ttyUSB0").
    static std::string FileNamePart(std::string text);

private:
    // Each step gives kExitOk, or the exit code (reported).
    int OpenPort();
    // --mode and --baud, else what --port implies, else the stored settings.
    int ChooseModeAndRate(int& mode, int& baud);
    int OpenSimulatedPort(int mode, int baud);
    // Mode net: --port's address, else the stored one.
    int OpenNetworkPort(int baud);
    int OpenDevicePath(const std::string& port, int baud);
    // The port number of --port (a COM or Camera Link port name), --index or the settings.
    int FindPortIndex(int mode, int& index);
    int OpenPortAt(int mode, int baud, int index);

    CliOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    bool errTerminal_;
    StderrMessageSink sink_;
    NullEventPump pump_;
    // Destroyed in reverse order: the core (closing the port) before the camera behind it.
    std::unique_ptr<sim::SimulatedPort> simulated_;
    std::unique_ptr<TranscriptFile> transcript_;
    std::unique_ptr<Core> core_;
    std::unique_ptr<nlohmann::json> doc_;
    FleetShared* fleet_ = nullptr;
    int fleetIndex_ = 0;
    std::string outcome_;
    bool idAsked_ = false;
    std::string cameraId_;
};

}  // namespace zz::cli
