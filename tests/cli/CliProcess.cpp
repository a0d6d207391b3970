/*
 * Starts the built zadizavu-cli and zadizavu-sim binaries as child processes for the tests.
 * RunCliWith builds argv and an environment from the parent's. It wires the child's standard
 * streams to files, a pseudo-terminal or nothing through posix_spawn file actions. It then polls
 * the child every 5 ms, draining the terminal, until the child exits or the time limit kills it,
 * and reads the captured output back. SimProcess spawns the simulator with its output discarded
 * and waits up to five seconds for its link path to appear. When destroyed, it stops the simulator
 * with SIGTERM, escalating to SIGKILL.
 */
#include "cli/CliProcess.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/EngineWorld.h"

extern char** environ;

namespace zz::test {

namespace fs = std::filesystem;

namespace {

// Copies the inherited environment, dropping any entry whose name appears in extra, then appends
// the extra pairs; e.g. PATH=/bin and TMPDIR=/tmp with extra {TMPDIR, /x} give PATH=/bin then
// TMPDIR=/x. An inherited entry without '=' is compared by its whole text.
std::vector<std::string> Environment(const EnvList& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [key, value] : extra) replaced = replaced || key == name;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [key, value] : extra) env.push_back(key + "=" + value);
    return env;
}

// The pointers aim into the strings' own buffers, so texts must outlive the returned vector and
// must not be resized; the trailing nullptr ends the list as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Gives an empty string when the file was never created, which is what result.out holds when
// standard output went to another path or was closed.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

fs::path CliBinary() { return BuildDir() / "src" / "cli" / "zadizavu-cli"; }
fs::path SimBinary() { return BuildDir() / "src" / "sim" / "tool" / "zadizavu-sim"; }

CliResult RunCli(const std::vector<std::string>& args, const EnvList& env, int timeoutMs) {
    return RunCliWith(args, CliIo{}, env, timeoutMs);
}

CliResult RunCliWith(const std::vector<std::string>& args, const CliIo& io, const EnvList& env,
                     int timeoutMs) {
    TempDir dir{"zz-engine"};
    const fs::path outPath = dir.File("out"), errPath = dir.File("err");

    std::vector<std::string> argv{CliBinary().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = Environment(env);
    std::vector<char*> argvp = Pointers(argv), envpp = Pointers(envp);

    // Both stay -1 unless a stream goes to a terminal; every later use and close of them checks
    // for that.
    int master = -1, slave = -1;
    // The master is made non-blocking so drain empties it and returns instead of waiting for more
    // output.
    if (io.errOnTerminal || io.outOnTerminal) {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            CliResult failed;
            failed.err = std::string("openpty failed: ") + std::strerror(errno);
            return failed;
        }
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input always comes from stdinPath, /dev/null unless the caller names another file.
    posix_spawn_file_actions_addopen(&actions, 0, io.stdinPath.c_str(), O_RDONLY, 0);
    if (io.outOnTerminal) {
        posix_spawn_file_actions_adddup2(&actions, slave, 1);
    } else if (io.stdoutPath == CliIo::kClosed) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        const std::string out = io.stdoutPath.empty() ? outPath.string() : io.stdoutPath;
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    // The child gets no copy of the master end, only the slave as its standard streams.
    if (master >= 0) posix_spawn_file_actions_addclose(&actions, master);
    if (io.errOnTerminal) {
        posix_spawn_file_actions_adddup2(&actions, slave, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argvp[0], &actions, nullptr, argvp.data(), envpp.data());
    posix_spawn_file_actions_destroy(&actions);
    // After this close the child holds the only copies of the slave, and the parent keeps just the
    // master.
    if (slave >= 0) ::close(slave);
    CliResult result;
    if (rc != 0) {
        if (master >= 0) ::close(master);
        result.err = std::string("spawn failed: ") + std::strerror(rc);
        return result;
    }

    // When both streams go to the terminal their output interleaves in this one string, and both
    // out and err receive all of it.
    std::string terminal;
    const auto drain = [&] {
        char buffer[4096];
        ssize_t n;
        while (master >= 0 && (n = ::read(master, buffer, sizeof buffer)) > 0) {
            terminal.append(buffer, static_cast<size_t>(n));
        }
    };
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every 5 ms; past the deadline the child is killed and reaped, so status reports a
    // signal and result.status becomes -1.
    for (;;) {
        drain();  // a full terminal would stop the child
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A last drain collects what the child wrote between the final poll and its exit.
    drain();
    if (master >= 0) ::close(master);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = io.outOnTerminal ? terminal : ReadAll(outPath);
    result.err = io.errOnTerminal ? terminal : ReadAll(errPath);
    return result;
}

SimProcess::SimProcess(const std::string& link, const std::vector<std::string>& extra)
    : link_(link) {
    std::vector<std::string> argv{SimBinary().string(), "--link", link};
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::vector<std::string> envp = Environment({});
    std::vector<char*> argvp = Pointers(argv), envpp = Pointers(envp);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A failed spawn leaves pid_ at -1, so Ready() stays false and the destructor sends no signal.
    if (posix_spawn(&pid_, argvp[0], &actions, nullptr, argvp.data(), envpp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ < 0) return;
    // Readiness means only that the link path exists; after five seconds without it the process
    // keeps running and ready_ stays false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        if (fs::exists(link_, ec)) {
            ready_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Asks for an exit with SIGTERM and reaps the child, escalating to SIGKILL if it still runs after
// five seconds.
SimProcess::~SimProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace zz::test
