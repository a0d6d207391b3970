#pragma once
// What a verb works with: the options, the output streams, the message sink and, on demand, the
// process objects (settings, channel, engine, identity, control table) and an open connection.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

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

private:
    int OpenPort();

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
};

}  // namespace zz::cli
