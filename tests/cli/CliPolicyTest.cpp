// zadizavu-cli and zadizavu-sim under bad input and lost output: every reader stops at its cap,
// every printed or written byte is checked to the end, no planted link is followed, camera text
// cannot drive the terminal, and nothing a user sends can break a request line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/CliProcess.h"
#include "support/EngineWorld.h"
#include "support/FifoFeeder.h"
#include "support/TextLines.h"

// The test's own environment is passed on to the spawned simulator.
extern char** environ;

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; if the file cannot be opened, nothing is inserted and the result
// is an empty string, which later checks rely on for "nothing written".
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both binaries are run as separate processes, so a test is stopped early if either one has not
// been built.
class CliPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
        ASSERT_TRUE(fs::exists(SimBinary())) << SimBinary() << " is not built";
    }
    CliResult Run(const std::vector<std::string>& args, const CliIo& io = {},
                  EnvList env = {}) {
        // Every run gets a stored-settings path inside the test folder, added after any entries
        // the caller passed.
        env.emplace_back("ZADIZAVU_SETTINGS", (dir.Path() / "stored.conf").string());
        return RunCliWith(args, io, env, 120000);
    }
    std::string Link(const std::string& name) {
        // The process id is added to the link name, so names from different test processes never
        // match.
        return (dir.Path() / (name + "-" + std::to_string(::getpid()))).string();
    }

    TempDir dir{"zz-policy"};
};

// Runs zadizavu-sim --link link with args; once it serves, runs body and stops it with SIGTERM.
// Gives its exit status and standard error.
struct SimRun {
    // Stays -1 when the spawn fails or the simulator does not end by a normal exit.
    int status = -1;
    std::string err;
};
// RunSim starts the simulator, waits until it serves or exits on its own, runs body only in the
// first case, and then stops it with SIGTERM.
template <typename Body>
SimRun RunSim(const fs::path& folder, const std::string& link, const std::vector<std::string>& args,
              Body body) {
    const fs::path errPath = folder / "sim.err";
    std::vector<std::string> argv{SimBinary().string(), "--link", link};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is discarded, and standard error goes to sim.err, truncated on each run, so
    // err holds only this run's messages.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    SimRun run;
    const int rc = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the spawn fails, status stays -1 and err stays empty, and no waiting is done.
    if (rc != 0) return run;
    // Serving (the link is there) or ended on its own (a refused option).
    int status = 0;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code ec;
    // Polls every 10 ms for up to 5 s until the link appears or the process has exited; WNOHANG
    // keeps waitpid from blocking. Past the deadline with neither, body still runs.
    while (!ended && !fs::exists(link, ec) && std::chrono::steady_clock::now() < end) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A simulator that exited by itself, for example on a refused option, is neither given the
    // body nor signalled, and its own exit status is reported.
    if (!ended) {
        body();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
    }
    // A simulator that handles SIGTERM and exits reports its exit code, while one killed by the
    // signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(errPath);
    return run;
}

// Four readers times four inputs make 16 runs. /dev/zero never ends, huge is a single 16 MiB+1
// line, folder is a directory, and fifo is fed by a FifoFeeder. Each run must fail with the
// reader's status, name the path after the reader's prefix, give the reason, and print nothing on
// standard output.
TEST_F(CliPolicyTest, EveryReaderStopsAtItsCapAndNamesTheFile) {
    struct Reader {
        const char* name;
        std::vector<std::string> before;  // arguments before the file
        std::vector<std::string> after;   // and after it
        bool stored;                      // the file is the stored settings (environment)
        int status;
        const char* prefix;  // the message before the reason, the file's path follows
        const char* holds;   // what the cap message says the file is
    };
    const std::vector<Reader> readers = {
        {"load", {"--simulate", "load"}, {}, false, 1, "cannot load ", "a camera set-up file"},
        {"lut write", {"--simulate", "lut", "write", "G"}, {}, false, 2, "cannot read ",
         "a LUT file"},
        {"--settings", {"--settings"}, {"--simulate", "get", "GA"}, false, 2, "--settings ",
         "a settings file"},
        {"stored settings", {"ports"}, {}, true, 2, "cannot read the stored settings ",
         "a settings file"},
    };
    // One line longer than any cap.
    const fs::path huge = dir.File("huge.txt");
    // 16 * 1024 * 1024 + 1 = 16,777,217 bytes of '7' with no line end, so the file is one
    // over-long line.
    std::ofstream(huge, std::ios::binary) << std::string(16u * 1024 * 1024 + 1, '7');
    const fs::path folder = dir.File("folder");
    fs::create_directories(folder);

    int fifoCount = 0;
    for (const Reader& reader : readers) {
        // The inputs are taken by value as std::string from the const char* list, so they compare
        // with == by content.
        for (const std::string input : {"/dev/zero", "huge", "folder", "fifo"}) {
            fs::path path = input == "huge" ? huge : input == "folder" ? folder : fs::path(input);
            std::unique_ptr<FifoFeeder> feeder;
            if (input == "fifo") {
                // Each fifo gets a fresh name, since the counter runs across all readers; that
                // makes four fifos, one per reader.
                path = dir.File("fifo" + std::to_string(++fifoCount));
                feeder = std::make_unique<FifoFeeder>(path);
            }
            std::vector<std::string> args = reader.before;
            EnvList env;
            // The stored-settings reader gets the file through ZADIZAVU_SETTINGS, and the other
            // readers get it as an argument.
            if (reader.stored) {
                env.emplace_back("ZADIZAVU_SETTINGS", path.string());
            } else {
                args.push_back(path.string());
            }
            args.insert(args.end(), reader.after.begin(), reader.after.end());
            const CliResult r =
                RunCliWith(args, {}, reader.stored ? env : EnvList{{"ZADIZAVU_SETTINGS",
                                                                     dir.File("s.conf").string()}},
                           60000);
            const std::string what = std::string(reader.name) + " " + input;
            EXPECT_EQ(r.status, reader.status) << what << "\n" << r.err;
            // A folder is reported as such; every other input is reported as holding more than its
            // kind of file may.
            const std::string reason = input == "folder"
                                           ? std::string("is a folder, not a file")
                                           : std::string("more than ") + reader.holds + " holds";
            EXPECT_TRUE(Contains(r.err, reader.prefix + path.string() + ": ")) << what << r.err;
            EXPECT_TRUE(Contains(r.err, reason)) << what << "\n" << r.err;
            EXPECT_EQ(r.out, "") << what;
        }
    }
}

TEST_F(CliPolicyTest, LutFilesAreReadByTheRulesOfSetUpFiles) {
    std::string values;
    // 32 values, 0, 100, up to 3100, each ended by a bare CR with no LF.
    for (int i = 0; i < 32; ++i) values += std::to_string(i * 100) + "\r";  // CR-only ends
    const fs::path crOnly = dir.File("cr.txt");
    // A UTF-8 byte-order mark comes before the values; with --verify, a run that passes shows that
    // both the mark and the CR-only ends were read as a set-up file would be.
    std::ofstream(crOnly, std::ios::binary) << "\xEF\xBB\xBF" << values;  // with a BOM
    CliResult r = Run({"--simulate", "lut", "write", "G", crOnly.string(), "--verify"});
    EXPECT_EQ(r.status, 0) << r.err;

    const fs::path nul = dir.File("nul.txt");
    // The length argument keeps the embedded NUL, which a C-string constructor would cut off at
    // "12".
    std::ofstream(nul, std::ios::binary) << std::string("12\0\n", 4);
    r = Run({"--simulate", "lut", "write", "G", nul.string()});
    // A NUL byte makes the file unreadable text, which is a usage failure (status 2) and not a
    // camera failure.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "cannot read " + nul.string() +
                                    ": holds NUL bytes (UTF-16 or binary); a LUT file is plain "
                                    "text"))
        << r.err;
}

TEST_F(CliPolicyTest, LostStandardOutputFailsTheRunWithTheReason) {
    // These include verbs that never touch a camera (table, controls, --help, --version), and each
    // must still report the failed write instead of exiting 0.
    const std::vector<std::vector<std::string>> verbs = {
        {"--simulate", "get", "GA"},        {"--simulate", "info"},
        {"--simulate", "identify"},         {"--simulate", "user-id"},
        {"--simulate", "lut", "read", "R"}, {"--simulate", "save", "-"},
        {"--simulate", "read-all"},         {"--simulate", "send", "GA?"},
        {"--simulate", "ui", "show", "1338"}, {"table"},
        {"controls"},                       {"--help"},
        {"--version"},
    };
    for (const auto& args : verbs) {
        CliIo io;
        // Writes to /dev/full fail with ENOSPC, so the message ends with "No space left on
        // device".
        io.stdoutPath = "/dev/full";
        const CliResult r = Run(args, io);
        EXPECT_EQ(r.status, 1) << args.back() << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, "zadizavu-cli: cannot write standard output: No space left on "
                                    "device\n"))
            << args.back() << "\n" << r.err;
    }
    CliIo closed;
    // With standard output closed, the write fails with EBADF instead, and the run still exits
    // with status 1.
    closed.stdoutPath = CliIo::kClosed;
    const CliResult r = Run({"--simulate", "get", "GA"}, closed);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "cannot write standard output: Bad file descriptor")) << r.err;
}

TEST_F(CliPolicyTest, EveryWrittenFileIsCheckedToTheEnd) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The LUT output file, the saved file and the transcript are each written to /dev/full, and
    // each run must end with status 1 and a message naming the file.
    const std::vector<Case> cases = {
        {{"--simulate", "lut", "read", "R", "/dev/full"}, "cannot write /dev/full"},
        {{"--simulate", "save", "/dev/full"}, "/dev/full"},
        {{"--transcript", "/dev/full", "--simulate", "get", "GA"},
         "cannot write the transcript file /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.status, 1) << c.args.back() << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    }

    // The simulator's transcript too.
    const std::string link = Link("full");
    // The client's get succeeds while the simulator, whose transcript is on /dev/full, reports the
    // failure and exits 1 once it is stopped.
    const SimRun sim = RunSim(dir.Path(), link, {"--transcript", "/dev/full"}, [&] {
        EXPECT_EQ(Run({"--port", link, "get", "GA"}).status, 0);
    });
    EXPECT_EQ(sim.status, 1) << sim.err;
    EXPECT_TRUE(Contains(sim.err, "cannot write the transcript /dev/full: No space left on device"))
        << sim.err;
}

TEST_F(CliPolicyTest, NoWriterFollowsALinkAnotherUserPlantedInASharedFolder) {
    // Changing a link's owner needs root, so the test is skipped for other users.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const fs::path victim = dir.File("victim.txt");
    std::ofstream(victim) << "keep";
    const fs::path shared = dir.File("shared");
    fs::create_directories(shared);
    // World-writable with the sticky bit, like /tmp.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);  // as /tmp
    const fs::path planted = shared / "planted";
    fs::create_symlink(victim, planted);
    // The link is handed to uid and gid 65534, an owner other than the root process running the
    // test.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    const std::string p = planted.string();

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--transcript", p, "--simulate", "get", "GA"}, 2},
        {{"--simulate", "lut", "read", "R", p}, 1},
        {{"--simulate", "save", p}, 1},
        {{"--settings", p, "--simulate", "get", "GA"}, 2},
    };
    for (const Case& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, p + " is a symbolic link that another user owns")) << r.err;
    }
    const std::string link = Link("planted");
    // The body is empty: either the simulator refuses the transcript before serving, or it is
    // stopped right after the link appears. Either way it must exit 1.
    const SimRun sim = RunSim(dir.Path(), link, {"--transcript", p}, [] {});
    EXPECT_EQ(sim.status, 1);
    EXPECT_TRUE(Contains(sim.err, p + " is a symbolic link that another user owns")) << sim.err;
    // The file the link points to is unchanged, so no writer opened it through the link.
    EXPECT_EQ(ReadAll(victim), "keep");
}

TEST_F(CliPolicyTest, CameraTextCannotDriveTheTerminal) {
    const std::string link = Link("escape");
    // The fault makes the simulator send an unsolicited GA line holding terminal control
    // sequences.
    SimProcess sim(link, {"--fault", "unsolicited:GA:\x1b]0;owned\a\x1b[2J"});
    ASSERT_TRUE(sim.Ready());
    CliIo io;
    // With standard output marked as a terminal, control bytes must appear as \x escapes, and no
    // raw ESC may remain.
    io.outOnTerminal = true;
    const CliResult r = Run({"--port", link, "send", "GA?"}, io);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "\\x1B]0;owned\\x07\\x1B[2J")) << r.out;
    EXPECT_FALSE(Contains(r.out, "\x1b")) << r.out;

    // Piped, the text stays as the camera sent it.
    const CliResult piped = Run({"--port", link, "send", "GA?"});
    // Without the terminal flag, the bytes pass through unchanged.
    EXPECT_TRUE(Contains(piped.out, "\x1b]0;owned\a")) << piped.out;

    // An error message is one line, whatever the argument held.
    const CliResult usage = Run({"get", "G\r\nA"});
    EXPECT_EQ(usage.status, 2);
    // CR and LF in an argument are escaped in the error message, so it stays one line.
    EXPECT_TRUE(Contains(usage.err, "unknown mnemonic 'G\\x0D\\x0AA'")) << usage.err;
}

TEST_F(CliPolicyTest, TextAUserSendsIsPrintableAndFitsALine) {
    const fs::path transcript = dir.File("sent.txt");
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // C1 controls (U+0085, U+009B) and bytes that are not UTF-8 are refused, and so is over-long
    // text. Worked number: a line holds at most 1023 characters, and "MD00=" takes 5 of them,
    // which leaves 1018 for the value.
    const std::vector<Case> cases = {
        {{"user-id", "AB\xC2\x85"
                     "CD"},
         "The User ID must not hold control characters."},
        {{"user-id", "AB\xFF"}, "The User ID must not hold control characters."},
        {{"set", "UD=AB\xC2\x85"}, "the value of UD holds the control character U+0085"},
        {{"set", "UD=AB\xFE"}, "the value of UD holds the byte 0xFE, which is no UTF-8 text"},
        {{"set", "MD00=" + std::string(100000, 'X')},
         "the value of MD00 is too long: 100000 characters, of which 1018 fit in one line "
         "after MD00="},
        {{"send", "GA?\xC2\x9B"}, "the line holds the control character U+009B"},
        {{"send", std::string(2000, 'G')}, "the line is 2000 characters long; at most 1023"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--transcript", transcript.string(), "--simulate"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 2) << c.reason << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << r.err.substr(0, 400);
        // The transcript path is shared by every case; an empty read means no case wrote a line to
        // the camera.
        EXPECT_EQ(ReadAll(transcript), "") << "nothing reaches the camera";
    }

    // A set-up file's text lines are held to the same rule; the rest of the file is loaded.
    const fs::path file = dir.File("long.cam");
    // The 200,000-character DV line is refused, and PGDEV=1 after it is still sent.
    std::ofstream(file, std::ios::binary) << "DV=" << std::string(200000, '1') << "\r\nPGDEV=1\r\n";
    const CliResult r = Run({"--transcript", transcript.string(), "--simulate", "load",
                             file.string()});
    // One refused line is enough to make the load exit with status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "not sent: the text is too long: 200000 characters")) << r.err.size();
    // The transcript shows which lines went out: DV never did, PGDEV did.
    const std::string sent = ReadAll(transcript);
    EXPECT_FALSE(Contains(sent, "Tx: DV=")) << sent.substr(0, 300);
    EXPECT_TRUE(Contains(sent, "Tx: PGDEV=1")) << sent.substr(0, 300);
    // The refused line is named, not printed whole.
    EXPECT_LT(r.err.size(), 1000u);
}

TEST_F(CliPolicyTest, UiRefusesWhatTheWindowWouldNotTakeAndSpinsNoFurtherThanTheRange) {
    // 1873 is a read-only control, so typing into it is a usage error.
    CliResult r = Run({"--simulate", "ui", "type", "1873", "5"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "control 1873")) << r.err;
    EXPECT_TRUE(Contains(r.err, "is read-only")) << r.err;

    // Beyond the gain's range: the window drops it; the script is told, and nothing is sent.
    const fs::path transcript = dir.File("typed.txt");
    // A value outside control 1055's range is refused with status 2, and no assignment with it
    // reaches the transcript.
    r = Run({"--transcript", transcript.string(), "--simulate", "ui", "type", "1055", "99999999",
             "show", "1055"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "99999999 is not taken by control 1055")) << r.err;
    EXPECT_TRUE(Contains(r.err, ": outside its range ")) << r.err;
    EXPECT_FALSE(Contains(ReadAll(transcript), "=99999999"));
    // An exposure beyond its limit is held at the limit by the page and taken.
    r = Run({"--simulate", "ui", "choose", "1337", "Timed", "type", "1338", "99999999"});
    EXPECT_EQ(r.status, 0) << r.err;

    // Two billion steps end at the top of the range (at most the range's own width).
    r = Run({"--simulate", "ui", "spin", "1059", "2147483647", "show", "1059"});
    EXPECT_EQ(r.status, 0) << r.err;
    // show prints "range=low..high" followed by a tab and then the position. top is everything
    // after "..", cut at the first tab; for "range=0..100\tposition=100", top is "100".
    const size_t range = r.out.find("range=");
    ASSERT_NE(range, std::string::npos) << r.out;
    const std::string top = r.out.substr(r.out.find("..", range) + 2);
    EXPECT_TRUE(Contains(r.out, "position=" + top.substr(0, top.find('\t')))) << r.out;
}

TEST_F(CliPolicyTest, ARunLeavesNoFolderBehindEvenWhenInterrupted) {
    const fs::path tmp = dir.File("tmp");
    fs::create_directories(tmp);
    // Each signal gets its own run of read-all, and the temporary folder must be empty after the
    // interrupted process has been reaped.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::vector<std::string> argv{CliBinary().string(), "--simulate", "read-all"};
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        const std::string tmpdir = "TMPDIR=" + tmp.string();
        // The child's environment holds only TMPDIR, which points at an empty folder owned by the
        // test.
        std::vector<char*> env{const_cast<char*>(tmpdir.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), env.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        // The child is given 300 ms to start its run before the signal is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(fs::is_empty(tmp)) << signal;
    }
}

}  // namespace
}  // namespace zz::test
