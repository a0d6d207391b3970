#pragma once
// Runs the built programs as child processes: zadizavu-cli to completion with its output
// captured, zadizavu-sim in the background for as long as the object lives.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zz::test {

using EnvList = std::vector<std::pair<std::string, std::string>>;

struct CliResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

std::filesystem::path CliBinary();
std::filesystem::path SimBinary();

// Runs zadizavu-cli with args; env entries are added to (or replace) the test's environment.
// Killed after timeoutMs.
CliResult RunCli(const std::vector<std::string>& args, const EnvList& env = {},
                 int timeoutMs = 30000);

// The same with more control over the child's standard streams: stdinPath feeds standard input;
// errOnTerminal puts standard error on a pseudo-terminal (whose output lands in result.err).
// stdoutPath: where standard output goes instead of result.out ("" captures it, kClosed starts
// the program with it closed); outOnTerminal puts it on a pseudo-terminal (into result.out).
struct CliIo {
    static constexpr const char* kClosed = "(closed)";
    std::string stdinPath = "/dev/null";
    bool errOnTerminal = false;
    std::string stdoutPath;
    bool outOnTerminal = false;
};
CliResult RunCliWith(const std::vector<std::string>& args, const CliIo& io, const EnvList& env = {},
                     int timeoutMs = 30000);

// zadizavu-sim --link <link> <extra...>, stopped (SIGTERM) when destroyed.
class SimProcess {
public:
    SimProcess(const std::string& link, const std::vector<std::string>& extra = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The link appeared within five seconds.
    bool Ready() const { return ready_; }
    const std::string& Link() const { return link_; }

private:
    std::string link_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace zz::test
