#pragma once
#include "support/BuildDir.h"
// Helpers of the transport tests: a recording traffic log, a raw
// pseudo-terminal pair, the folders of the simulated Camera Link libraries and process CPU time.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "transport/TrafficLog.h"

namespace zz::test {

struct RecordingTrafficLog : TrafficLog {
    void AppendTerminalLine(const std::string& line) override { terminal.push_back(line); }
    void AppendMessage(const std::string& line) override { messages.push_back(line); }
    std::vector<std::string> terminal;
    std::vector<std::string> messages;
};

// A raw pseudo-terminal pair: the test plays the device on the master side.
class PtyPair {
public:
    PtyPair() {
        int master = -1, slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        master_ = master;
        slaveFd_ = slave;
        slavePath_ = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (slaveFd_ >= 0) ::close(slaveFd_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0; }
    int Master() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    // The test's own descriptor of the slave, opened before the channel takes the line
    // exclusively: its termios are the line settings the channel applied.
    int SlaveFd() const { return slaveFd_; }
    // Hangs the line up as an unplugged adapter would.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    void CloseSlave() {
        if (slaveFd_ >= 0) ::close(slaveFd_);
        slaveFd_ = -1;
    }
    bool Send(const std::string& bytes) {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

private:
    int master_ = -1;
    int slaveFd_ = -1;
    std::string slavePath_;
};

inline std::string SimClDir() { return (BuildDir() / "simcl").string(); }
inline std::string SimClBrokenDir() { return (BuildDir() / "simcl-broken").string(); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline double ProcessCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

inline int64_t ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 since)
        .count();
}

}  // namespace zz::test
