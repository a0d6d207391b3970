// The zadizavu-sim program, run as a separate process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/PtyClient.h"
#include "support/TempDir.h"

namespace zz::sim::test {
namespace {

namespace fs = std::filesystem;

// Empty when ZADIZAVU_BUILD_DIR is unset, which SetUp treats as a reason to skip the test.
std::string SimBinary() {
    const char* build = std::getenv("ZADIZAVU_BUILD_DIR");
    return build == nullptr ? std::string() : std::string(build) + "/src/sim/tool/zadizavu-sim";
}

// The program with its standard output on a pipe; killed if the test leaves it running.
class SimProcess {
public:
    // If pipe2 or fork fails, the object holds no process; every ReadLine then returns empty after
    // its timeout and Stop returns -1.
    explicit SimProcess(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        const std::string binary = SimBinary();
        // execv takes non-const pointers; they point into binary and args, which outlive the exec
        // in the child.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            // Standard error goes to /dev/null so only standard output reaches the pipe; the dup2
            // copies drop O_CLOEXEC and survive execv, while the original pipe ends close.
            // _exit(127) runs only if execv returns.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent closes its write end, so the read end reports end of file once the child
        // exits.
        out_ = out[0];
    }
    // A process already reaped by Stop has pid_ -1 and is not signalled again.
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // Next line of standard output, "" after timeoutMs or at its end.
    std::string ReadLine(int timeoutMs = 5000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            // Lines come back without their '\n'; an empty line in the output cannot be told apart
            // from a timeout.
            const size_t lf = buffer_.find('\n');
            if (lf != std::string::npos) {
                std::string line = buffer_.substr(0, lf);
                buffer_.erase(0, lf + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            // A poll timeout or error ends the call with empty text.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[512];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            // Zero means the child closed its standard output, usually by exiting.
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Stops at the first empty ReadLine result with nothing left buffered, so at end of output or
    // after a 5 s silence; each line gets its '\n' back.
    std::string ReadAll() {
        std::string all;
        for (std::string line = ReadLine(); !line.empty() || !buffer_.empty(); line = ReadLine())
            all += line + "\n";
        return all;
    }

    // Sends sig and returns the exit status (-1 when it did not exit normally within 5 s).
    int Stop(int sig = SIGTERM) {
        // Signal 0 sends nothing and only waits for an exit; 500 polls of 10 ms give the 5 s
        // limit. Death by a signal also returns -1.
        if (pid_ <= 0) return -1;
        if (sig != 0) ::kill(pid_, sig);
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Cleared once reaped, so the destructor never kills a process ID the system may
                // have reused.
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

class SimTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Also skips when the variable is set but the program was not built there.
        if (SimBinary().empty() || !fs::exists(SimBinary()))
            GTEST_SKIP() << "ZADIZAVU_BUILD_DIR not set";
    }
    std::string In(const char* name) const { return dir_.File(name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A separate temporary folder per test holds links, transcripts and state files.
    zz::test::TempDir dir_{"zz-sim-tool"};
};

// The first output line is the pseudo-terminal's path; the link must point at it and disappear
// after a clean SIGTERM exit with status 0.
TEST_F(SimTool, Model1AnswersThroughTheLinkAndStopsCleanly) {
    SimProcess sim({"--model", "1", "--link", In("cam"), "--transcript", In("transcript.txt")});
    const std::string device = sim.ReadLine();
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    ASSERT_TRUE(fs::is_symlink(In("cam")));
    EXPECT_EQ(fs::read_symlink(In("cam")).string(), device);
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(In("cam")));
    EXPECT_EQ(client.Request("MD?"), "MD=QR-240X-HSLK");
    EXPECT_EQ(client.Request("WTC?"), "WTC=1456");
    client.Close();
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
    // symlink_status does not follow the link, so a link left behind counts even when its target
    // is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(In("cam"))));
    const std::string transcript = Read(In("transcript.txt"));
    EXPECT_NE(transcript.find("Rx: MD?"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Tx: MD=QR-240X-HSLK"), std::string::npos) << transcript;
}

TEST_F(SimTool, ModelByNameAndInterrupt) {
    // The model is named in lower case and the camera reports it in upper case.
    SimProcess sim({"--model", "qrir-240x-hslk-1"});
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(sim.ReadLine()));
    EXPECT_EQ(client.Request("MD?"), "MD=QRIR-240X-HSLK-1");
    EXPECT_EQ(client.Request("HTL?"), "HTL=1088");
    EXPECT_EQ(sim.Stop(SIGINT), 0);
}

// The first run changes the flash through SA=1 and UD; the second run must find UD at once but GA
// only after LD=1 loads it.
TEST_F(SimTool, StateFileKeepsFlashAcrossRuns) {
    {
        SimProcess sim({"--state", In("state.txt")});
        zz::test::PtyClient client;
        ASSERT_TRUE(client.Open(sim.ReadLine()));
        EXPECT_EQ(client.Request("GA=44"), "COMPLETE");
        EXPECT_EQ(client.Request("SA=1"), "COMPLETE");
        EXPECT_EQ(client.Request("UD=KEPT"), "COMPLETE");
        // Saved as soon as the flash changes, not only at exit.
        EXPECT_NE(Read(In("state.txt")).find("TEXT UD KEPT"), std::string::npos);
        EXPECT_EQ(sim.Stop(), 0);
    }
    SimProcess sim({"--state", In("state.txt")});
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(sim.ReadLine()));
    EXPECT_EQ(client.Request("UD?"), "UD=KEPT");
    // A fresh run starts with GA at 0; only LD=1 brings back the saved 44.
    EXPECT_EQ(client.Request("GA?"), "GA=0");
    EXPECT_EQ(client.Request("LD=1"), "COMPLETE");
    EXPECT_EQ(client.Request("GA?"), "GA=44");
    EXPECT_EQ(sim.Stop(), 0);
}

// Signal 0: the program must quit by itself with status 1, print no device and leave the file as
// it was.
TEST_F(SimTool, UnreadableStateFileIsNeverOverwritten) {
    std::ofstream(In("state.txt")) << "not a state file\n";
    SimProcess sim({"--state", In("state.txt")});
    EXPECT_EQ(sim.ReadLine(), "");
    EXPECT_EQ(sim.Stop(0), 1);
    EXPECT_EQ(Read(In("state.txt")), "not a state file\n");
}

// A regular file at the link path makes the program quit with status 1 and keep the file's
// contents.
TEST_F(SimTool, RefusesToReplaceAFileWithTheLink) {
    std::ofstream(In("precious")) << "data\n";
    SimProcess sim({"--link", In("precious")});
    EXPECT_EQ(sim.ReadLine(), "");
    EXPECT_EQ(sim.Stop(0), 1);
    EXPECT_EQ(Read(In("precious")), "data\n");
}

// A dangling symbolic link at the path is replaced by one to the new device.
TEST_F(SimTool, ReplacesAStaleLink) {
    fs::create_symlink("/nonexistent/device", In("cam"));
    SimProcess sim({"--link", In("cam")});
    const std::string device = sim.ReadLine();
    EXPECT_EQ(fs::read_symlink(In("cam")).string(), device);
    EXPECT_EQ(sim.Stop(), 0);
}

// silence leaves MD unanswered until the 300 ms timeout, error answers GA with its own text, and
// an unnamed command answers normally.
TEST_F(SimTool, FaultsFromTheCommandLine) {
    SimProcess sim({"--fault", "silence:MD", "--fault", "error:GA:ERR Busy"});
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(sim.ReadLine()));
    EXPECT_EQ(client.Request("MD?", 300), "");
    EXPECT_EQ(client.Request("GA?"), "ERR Busy");
    EXPECT_EQ(client.Request("HB?"), "HB=1");
    EXPECT_EQ(sim.Stop(), 0);
}

// After the second request the line hangs up; the program prints a new device, re-points the link,
// and the camera keeps GA=5. The two later requests show the fault fires once per run.
TEST_F(SimTool, ServesANewDeviceAfterADisconnect) {
    SimProcess sim({"--fault", "disconnect:2", "--link", In("cam")});
    const std::string first = sim.ReadLine();
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(In("cam")));
    EXPECT_EQ(client.Request("GA=5"), "COMPLETE");
    EXPECT_EQ(client.Request("GA?"), "GA=5");
    EXPECT_TRUE(client.WaitHangUp(2000));
    client.Close();
    const std::string second = sim.ReadLine(5000);
    ASSERT_EQ(second.rfind("/dev/pts/", 0), 0u);
    EXPECT_EQ(fs::read_symlink(In("cam")).string(), second);
    ASSERT_TRUE(client.Open(In("cam")));
    EXPECT_EQ(client.Request("GA?"), "GA=5");
    EXPECT_EQ(client.Request("GA?"), "GA=5");  // the disconnect happened once
    EXPECT_EQ(sim.Stop(), 0);
    (void)first;
}

// Reads all help text; the program must exit by itself with status 0.
TEST_F(SimTool, HelpDocumentsEveryOptionAndFault) {
    SimProcess sim({"--help"});
    const std::string help = sim.ReadAll();
    EXPECT_EQ(sim.Stop(0), 0);
    for (const char* word : {"--model", "--link", "--baud-pace", "--transcript", "--state",
                             "--fault", "--unlock-number", "silence:", "delay:", "error:", "wrong:",
                             "garbage:", "overflow:", "late:", "disconnect:"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

// Each bad argument list must print nothing and exit with status 2.
TEST_F(SimTool, UsageErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--fault", "explode:GA"}, {"--baud-pace", "fast"}, {"--bogus"}, {"--model"}}) {
        SimProcess sim(args);
        EXPECT_EQ(sim.ReadLine(), "");
        EXPECT_EQ(sim.Stop(0), 2) << args[0];
    }
}

}  // namespace
}  // namespace zz::sim::test
