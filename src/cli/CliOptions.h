#pragma once
// The global options of zadizavu-cli and their parsing.
#include <optional>
#include <string>
#include <vector>

namespace zz::cli {

struct CliOptions {
    std::optional<std::string> port;  // "COM3", or a device path; the last --port given
    std::vector<std::string> ports;   // every --port, in order
    std::string portsFile;            // --ports FILE: one port a line, '#' comments
    bool json = false;                // --json: one JSON document on standard output
    std::optional<int> mode;          // CommMode
    std::optional<int> index;         // port index in the mode
    std::optional<int> baud;
    std::optional<int> timeoutMs;
    std::optional<int> simulateModel;  // set by --simulate
    std::string simulateName;          // the model name given to --simulate, if any
    std::string transcriptPath;
    std::string settingsPath;
    bool help = false;
    bool version = false;

    std::string verb;
    std::vector<std::string> args;  // the verb's own arguments

    // True when the connection differs from the stored settings for this run only.
    bool OverridesConnection() const { return port || mode || index || baud || simulateModel; }
    // More than one camera: several --port, or --ports.
    bool ManyPorts() const { return ports.size() > 1 || !portsFile.empty(); }
};

// Global options are recognised before and after the verb ("--" ends them); anything else that
// starts with "-" after the verb is left to the verb. On a usage error returns false and sets
// error to a one-line description.
bool ParseCommandLine(const std::vector<std::string>& argv, CliOptions& options,
                      std::string& error);

// "com", "cl2000", "cl2001", "cl11" -> 0..3; -1 otherwise.
int ParseModeName(const std::string& text);
const char* ModeName(int mode);
// "0".."3" or a model name ("QR-240X-HSLK", any case) -> 0..3; -1 otherwise.
int ParseModelName(const std::string& text);
// The rates the camera and --baud know: 9600, 19200, 38400, 57600, 115200.
bool IsCameraBaudRate(int rate);
// Whole-text decimal integer with optional sign; false on anything else or overflow.
bool ParseInt(const std::string& text, int& value);

}  // namespace zz::cli
