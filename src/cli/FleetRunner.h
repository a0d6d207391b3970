#pragma once
// One verb on several cameras at once: one context (engine, port, settings copy) per camera,
// each on its own thread, nothing shared that one port could block on. Output lines carry the
// port; at the end one summary table on standard error and, with --json, one array of
// per-camera objects on standard output. The exit status is the worst of the cameras'.
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliVerb.h"

namespace zz::cli {

class FleetRunner {
public:
    FleetRunner(const CliOptions& options, const CliVerb& verb, std::ostream& out,
                std::ostream& err, bool errTerminal, bool outTerminal);
    int Run();

    // The ports of --port and --ports FILE, in order; false and error on a usage error.
    static bool GatherPorts(const CliOptions& options, std::vector<std::string>& ports,
                            std::string& error);

private:
    int UsageError(const std::string& text);

    CliOptions options_;
    const CliVerb& verb_;
    std::ostream& out_;
    std::ostream& err_;
    bool errTerminal_;
    bool outTerminal_;
};

}  // namespace zz::cli
