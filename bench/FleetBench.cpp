/*
 * Measures zadizavu-cli loading a saved settings file, with verification, onto eight paced
 * simulated cameras. Start launches the program as a child process with its own settings path and
 * with stdout and stderr discarded. Finish reaps the child and reads its processor time.
 * RunTogether starts every call before waiting on any, so the calls overlap, and Measure repeats
 * that kRuns times and keeps the medians. PrintFleetFigures first saves a reference file from one
 * camera, then times three layouts: one camera, all cameras in one call, and one call per camera
 * all running at once.
 */
#include "FleetBench.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BenchFigures.h"
#include "sim/SimulatedPort.h"

// The environment this process started with; each child gets a copy of it with ZADIZAVU_SETTINGS
// replaced.
extern char** environ;

namespace zz::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kCameras = 8;
constexpr int kRuns = 3;  // each figure is the median of these

// zadizavu-cli beside this program's build folder (bench/ and src/cli/ of one build).
fs::path CliProgram() {
    std::error_code ec;
    // On failure ec is set and self is empty, which gives the relative path src/cli/zadizavu-cli;
    // PrintFleetFigures checks that the path exists before using it.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "src" / "cli" / "zadizavu-cli";
}

struct Child {
    pid_t pid = -1;
};

// Starts zadizavu-cli with args, its output thrown away and its settings in settingsPath.
Child Start(const std::vector<std::string>& args, const std::string& settingsPath) {
    std::vector<std::string> argv = {CliProgram().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // rfind at position 0 is a prefix test: any inherited ZADIZAVU_SETTINGS is dropped, so the
        // one added below is the only one the child sees.
        if (std::string(*e).rfind("ZADIZAVU_SETTINGS=", 0) != 0) env.emplace_back(*e);
    }
    env.push_back("ZADIZAVU_SETTINGS=" + settingsPath);
    std::vector<char*> argp, envp;
    // argp and envp point into the strings' buffers, so argv and env must stay alive and unchanged
    // until posix_spawn has returned.
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens happen in the child only: its descriptors 1 and 2 go to /dev/null, while this
    // program's own figures on stdout stay untouched.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child child;
    // posix_spawn runs argp[0] as an exact path, with no PATH search. On failure pid is set to -1,
    // so Finish reports failure without waiting.
    if (posix_spawn(&child.pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the child; its processor time in milliseconds, or a negative value when it failed.
double Finish(const Child& child) {
    if (child.pid < 0) return -1;
    int status = 0;
    rusage usage{};
    // wait4 reaps this one child and fills usage with its user and system time, which are summed
    // below.
    if (::wait4(child.pid, &status, 0, &usage) != child.pid) return -1;
    // A child killed by a signal or exiting non-zero counts as a failed call.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;  // of all the calls together
};

// Runs the calls at the same time; false when one failed.
bool RunTogether(const std::vector<std::vector<std::string>>& calls,
                 const std::string& settingsPath, Timing& timing) {
    const auto start = Clock::now();
    std::vector<Child> children;
    // Every child is started before any is waited on, so the calls overlap and wallMs runs until
    // the last one is reaped.
    for (const auto& args : calls) children.push_back(Start(args, settingsPath));
    bool ok = true;
    timing.cpuMs = 0;
    for (const Child& child : children) {
        const double cpu = Finish(child);
        // The loop goes on after a failure, so every started child is still waited for.
        ok = ok && cpu >= 0;
        timing.cpuMs += cpu;
    }
    timing.wallMs = MsSince(start);
    return ok;
}

// The medians of kRuns runs.
bool Measure(const std::vector<std::vector<std::string>>& calls, const std::string& settingsPath,
             Timing& median) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < kRuns; ++i) {
        Timing t;
        if (!RunTogether(calls, settingsPath, t)) return false;
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
    }
    // With kRuns at 3, the index is 50/100*2+0.5 = 1.5, truncated to 1: the middle of the three
    // sorted runs.
    median.wallMs = Percentile(wall, 50);
    median.cpuMs = Percentile(cpu, 50);
    return true;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zadizavu-fleet-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

bool PrintFleetFigures(int baud) {
    if (!fs::exists(CliProgram())) {
        std::fprintf(stderr, "zadizavu-bench: %s is not built\n", CliProgram().c_str());
        return false;
    }
    TempFolder dir;
    if (dir.Path().empty()) return false;
    const std::string settings = (dir.Path() / "settings.conf").string();
    const std::string golden = (dir.Path() / "golden.cam").string();

    std::vector<std::unique_ptr<sim::SimulatedPort>> cameras;
    for (int i = 0; i < kCameras; ++i) {
        // Each camera has its own pseudo-terminal paced at baud; an early return destroys the ones
        // already made.
        cameras.push_back(std::make_unique<sim::SimulatedPort>(0));
        if (!cameras.back()->IsReady()) return false;
        cameras.back()->Camera().SetBaudPace(baud);
    }
    const std::string rate = std::to_string(baud);
    Timing unused;
    // The reference file every later load reads is written from camera 0; the timing of this call
    // is not used.
    if (!RunTogether({{"--port", cameras[0]->DevicePath(), "--baud", rate, "save", golden}},
                     settings, unused)) {
        return false;
    }
    // loadCall(0, 2) gives --baud <rate> --port <cam0> --port <cam1> load --verify <golden>, so
    // one process drives count cameras.
    const auto loadCall = [&](int first, int count) {
        std::vector<std::string> args = {"--baud", rate};
        for (int i = first; i < first + count; ++i) {
            args.push_back("--port");
            args.push_back(cameras[i]->DevicePath());
        }
        args.insert(args.end(), {"load", "--verify", golden});
        return args;
    };

    Timing one, all, separate;
    if (!Measure({loadCall(0, 1)}, settings, one)) return false;
    if (!Measure({loadCall(0, kCameras)}, settings, all)) return false;
    std::vector<std::vector<std::string>> calls;
    for (int i = 0; i < kCameras; ++i) calls.push_back(loadCall(i, 1));
    if (!Measure(calls, settings, separate)) return false;

    const std::string n = std::to_string(kCameras);
    Figure("fleet_load_verify_1_wall", one.wallMs, "ms");
    Figure("fleet_load_verify_" + n + "_wall", all.wallMs, "ms");
    // Wall time of eight in one call over one alone; for example, 240 ms against 120 ms prints
    // 2.000 x.
    Figure("fleet_load_verify_" + n + "_ratio", all.wallMs / one.wallMs, "x");
    Figure("cli_cpu_ms_per_camera_load_verify", all.cpuMs / kCameras, "ms");
    Figure("cli_cpu_ms_one_camera_load_verify", one.cpuMs, "ms");
    Figure("fleet_separate_processes_" + n + "_ratio", separate.wallMs / one.wallMs, "x");
    Figure("cli_cpu_ms_per_camera_separate_processes", separate.cpuMs / kCameras, "ms");
    return true;
}

}  // namespace zz::bench
