// zadizavu-cli against cameras that are late, chatty, refusing or gone: zadizavu-sim processes
// with faults, the port shared between processes, and what a terminal sees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "cli/CliProcess.h"
#include "settings/SettingsStore.h"
#include "support/EngineWorld.h"
#include "support/TextLines.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each test runs the built programs against zadizavu-sim processes with faults, and every run uses
// the one settings file in the test's temporary folder.
class CliResilienceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
        ASSERT_TRUE(fs::exists(SimBinary())) << SimBinary() << " is not built";
    }
    // The 60 s harness limit lies far above every --timeout the tests pass.
    CliResult Run(const std::vector<std::string>& args, const CliIo& io = {}) {
        return RunCliWith(args, io, {{"ZADIZAVU_SETTINGS", settingsPath.string()}}, 60000);
    }
    std::string UniqueLink(const std::string& name) {
        return (dir.Path() / (name + "-" + std::to_string(::getpid()))).string();
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const fs::path path = dir.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    TempDir dir{"zz-engine"};
    // Tests write stored settings here before a run to see how the program takes them.
    fs::path settingsPath = dir.File("stored.conf");
};

// The rows read-all prints, by mnemonic (a command bound to several rows counts once).
std::set<std::string> Mnemonics(const std::string& out) {
    // The text before the first '=' names the row, and a line without '=' counts whole.
    std::set<std::string> names;
    for (const std::string& line : Lines(out)) names.insert(line.substr(0, line.find('=')));
    return names;
}

// With --timeout 400, PSAMD answers after 600 ms, 200 ms after its wait has ended, so the late
// reply can land in the next row's wait. At most those two rows may be missing compared with the
// reference run, PSAMD must be among them, and the run ends with status 1.
TEST_F(CliResilienceTest, LateReplyCostsAtMostItsRowAndTheOneItLandsIn) {
    // Reference: every row of a camera that answers each request 20 ms late.
    SimProcess clean(UniqueLink("clean"), {"--fault", "delay:*:20"});
    ASSERT_TRUE(clean.Ready());
    const CliResult all = Run({"--port", clean.Link(), "--timeout", "400", "read-all"});
    ASSERT_EQ(all.status, 0) << all.err;
    const std::set<std::string> every = Mnemonics(all.out);
    // More than 100 distinct rows shows that the reference read covered the whole table.
    ASSERT_GT(every.size(), 100u);
    ASSERT_TRUE(every.count("PSAMD"));

    // The same camera with one reply 200 ms past its time-out.
    SimProcess late(UniqueLink("late"), {"--fault", "delay:PSAMD:600", "--fault", "delay:*:20"});
    ASSERT_TRUE(late.Ready());
    const CliResult r = Run({"--port", late.Link(), "--timeout", "400", "read-all"});
    EXPECT_EQ(r.status, 1);
    const std::set<std::string> read = Mnemonics(r.out);
    EXPECT_FALSE(read.count("PSAMD"));
    std::vector<std::string> missing;
    for (const std::string& name : every) {
        if (!read.count(name)) missing.push_back(name);
    }
    EXPECT_LE(missing.size(), 2u) << r.err;
    EXPECT_TRUE(Contains(r.err, "rows without an answer: PSAMD")) << r.err;
}

TEST_F(CliResilienceTest, LoadReportsExactlyTheRefusedLineByNumber) {
    // A camera that answers 20 ms late, one reply 400 ms late (inside the time-out), one line
    // nobody asked for, and one refusal.
    SimProcess sim(UniqueLink("load"),
                   {"--fault", "delay:FGA:400", "--fault", "delay:*:20", "--fault",
                    "unsolicited:TI:EVENT 7", "--fault", "error:BL:ERR Busy"});
    ASSERT_TRUE(sim.Ready());
    const std::string file = WriteFile("five.cam", "TI=3\r\nFGA=120\r\nPE=0\r\nBL=-20\r\nTA=1\r\n");
    const CliResult r = Run({"--port", sim.Link(), "load", file});
    EXPECT_EQ(r.status, 1) << r.err;
    // Applied counts what the camera accepted: the refused BL line was sent, not applied.
    EXPECT_EQ(r.out, "applied 4 of 5 lines from " + file + " (5 sent)\n");
    EXPECT_TRUE(Contains(r.err, "zadizavu-cli: line 4: BL=-20: refused: ERR Busy\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "1 write failed")) << r.err;
    for (const char* other : {"line 1:", "line 2:", "line 3:", "line 5:"}) {
        EXPECT_FALSE(Contains(r.err, other)) << other << "\n" << r.err;
    }
    // Reading back TI, FGA and TA shows that the accepted values reached the camera.
    const CliResult check = Run({"--port", sim.Link(), "get", "TI", "FGA", "TA"});
    EXPECT_EQ(check.out, "TI=3\nFGA=120\nTA=1\n") << check.err;
}

TEST_F(CliResilienceTest, SetNamesTheAssignmentsNotSent) {
    // GA is refused, so set stops there: the error carries the camera's text, and the two later
    // assignments are listed as not sent.
    SimProcess sim(UniqueLink("set"), {"--fault", "error:GA:ERR Busy"});
    ASSERT_TRUE(sim.Ready());
    const CliResult r = Run({"--port", sim.Link(), "set", "GA=1", "PE=0", "TI=2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "Communication Error<2>: ERR Busy")) << r.err;
    EXPECT_TRUE(Contains(r.err, "not sent: PE=0 TI=2")) << r.err;
}

TEST_F(CliResilienceTest, SaveHoldsTheCameraValuesOfRowsNoReloadReads) {
    SimProcess sim(UniqueLink("save"));
    ASSERT_TRUE(sim.Ready());
    // These three rows are set first, so the saved file must hold these camera values.
    CliResult r = Run({"--port", sim.Link(), "set", "ISMD=1", "PGINV0=1", "ALCS=7"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = dir.File("s.cam").string();
    r = Run({"--port", sim.Link(), "save", file});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each row must sit on its own line, after a line feed and ending in a carriage return.
    for (const char* line : {"\nISMD=1\r", "\nPGINV0=1\r", "\nALCS=7\r"}) {
        EXPECT_TRUE(Contains(text, line)) << line;
    }

    // save - writes the same bytes to standard output.
    r = Run({"--port", sim.Link(), "save", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With - as the file, standard output gets byte for byte the same text as the file.
    EXPECT_EQ(r.out, text);
}

// save and diff read the camera the same way: a camera that falls silent on the rows no reload
// reads ends the read after three requests with one message, not a time-out per row.
TEST_F(CliResilienceTest, SaveAndDiffStopWhenTheRowsNoReloadReadsGoUnanswered) {
    // All seven rows stay silent, yet the transcript must show exactly three of them asked before
    // the read gives up with one message.
    const std::vector<std::string> silent = {"ISMD",   "ISSMD",  "PGINV0", "PGINV1",
                                             "PGINV2", "PGINV3", "ALCS"};
    std::vector<std::string> faults;
    for (const std::string& mnemonic : silent) {
        faults.push_back("--fault");
        faults.push_back("silence:" + mnemonic);
    }
    SimProcess sim(UniqueLink("quiet"), faults);
    ASSERT_TRUE(sim.Ready());
    const std::string other = WriteFile("other.cam", "GA=0\r\n");
    const struct {
        std::vector<std::string> verb;
        const char* outcome;
    } cases[] = {{{"save", dir.File("q.cam").string()}, "nothing saved"},
                 {{"diff", other}, "nothing compared"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb[0]);
        const fs::path transcript = dir.File(c.verb[0] + ".log");
        std::vector<std::string> args = {"--port", sim.Link(),     "--timeout",
                                         "300",    "--transcript", transcript.string()};
        args.insert(args.end(), c.verb.begin(), c.verb.end());
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Contains(r.err, "3 requests in a row went unanswered")) << r.err;
        EXPECT_TRUE(Contains(r.err, c.outcome)) << r.err;
        EXPECT_FALSE(Contains(r.err, "rows without an answer")) << r.err;
        std::ifstream in(transcript);
        int asked = 0;
        for (std::string line; std::getline(in, line);) {
            for (const std::string& mnemonic : silent) {
                // Counts transmitted lines that start with one of the silent requests, e.g. "Tx:
                // ISMD?".
                if (line.rfind("Tx: " + mnemonic + "?", 0) == 0) ++asked;
            }
        }
        EXPECT_EQ(asked, 3);
    }
    // The failed save must not have created its target file.
    EXPECT_FALSE(fs::exists(dir.File("q.cam")));
}

TEST_F(CliResilienceTest, Model2SaveThenVerifiedLoadKeepsEveryParameter) {
    // A model 2 camera saved and then loaded with --verify must give a single output line and
    // nothing on standard error.
    SimProcess sim(UniqueLink("m2"), {"--model", "2"});
    ASSERT_TRUE(sim.Ready());
    const std::string file = dir.File("m2.cam").string();
    CliResult r = Run({"--port", sim.Link(), "save", file});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Run({"--port", sim.Link(), "load", file, "--verify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(CliResilienceTest, PortPathMeansTheComPortWhateverModeWasStored) {
    {
        // The store sits in its own block, so it is gone before the simulator and the run start.
        SettingsStore stored(settingsPath);
        stored.WriteNumber(kSetCommMode, 3);  // Camera Link 1.1
    }
    SimProcess sim(UniqueLink("mode"));
    ASSERT_TRUE(sim.Ready());
    // --port names a path, so the stored mode 3 must not keep get GA from reaching the simulator.
    const CliResult r = Run({"--port", sim.Link(), "get", "GA"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("GA=", 0), 0u) << r.out;
}

TEST_F(CliResilienceTest, OutOfRangeStoredSettingIsNamedAsStored) {
    {
        SettingsStore stored(settingsPath);
        // Mode 0 with port number 40 is out of range; the run must exit 3 and name the stored
        // setting, not the --index option.
        stored.WriteNumber(kSetCommMode, 0);
        stored.WriteNumber(kSetComPortNo, 40);
    }
    const CliResult r = Run({"get", "GA"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(Contains(r.err, "the stored setting \"Com Port No\" (40)")) << r.err;
    EXPECT_FALSE(Contains(r.err, "--index is")) << r.err;
}

TEST_F(CliResilienceTest, SecondProcessOnThePortExitsThreeNamingItInUse) {
    // GA's reply is held 1500 ms, so the first run still holds the port when the second starts 700
    // ms later.
    SimProcess sim(UniqueLink("busy"), {"--fault", "delay:GA:1500"});
    ASSERT_TRUE(sim.Ready());
    CliResult first;
    std::thread holder([&] { first = Run({"--port", sim.Link(), "get", "GA"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const CliResult second = Run({"--port", sim.Link(), "get", "PE"});
    holder.join();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 3) << second.err;
    EXPECT_TRUE(Contains(second.err, sim.Link() + ": the port is in use by another program"))
        << second.err;
}

TEST_F(CliResilienceTest, ProgressOnATerminalOnly) {
    SimProcess sim(UniqueLink("progress"));
    ASSERT_TRUE(sim.Ready());
    // Only standard error goes to the pseudo-terminal; standard output is still captured from its
    // file, so shown.out and piped.out can be compared.
    CliIo terminal;
    terminal.errOnTerminal = true;
    const CliResult shown = Run({"--port", sim.Link(), "read-all"}, terminal);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // Progress lines start with a carriage return and count down to "0 of".
    EXPECT_TRUE(Contains(shown.err, "\rread-all: 1 of ")) << shown.err.substr(0, 200);
    EXPECT_TRUE(Contains(shown.err, "\rread-all: 0 of ")) << shown.err.substr(0, 200);

    const CliResult piped = Run({"--port", sim.Link(), "read-all"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    // With standard error going to a file, no progress is written at all.
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, shown.out);
}

TEST_F(CliResilienceTest, CameraBytesAreEscapedOnATerminal) {
    // The refusal text carries escape and bell bytes; on a terminal they must show as \x1B and
    // \x07, and no raw escape byte may reach it.
    SimProcess sim(UniqueLink("escape"), {"--fault", "error:GA:ERR \x1b]0;owned\x07"});
    ASSERT_TRUE(sim.Ready());
    CliIo terminal;
    terminal.errOnTerminal = true;
    const CliResult r = Run({"--port", sim.Link(), "set", "GA=1"}, terminal);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "ERR \\x1B]0;owned\\x07")) << ::testing::PrintToString(r.err);
    EXPECT_FALSE(Contains(r.err, "\x1b")) << r.err;
}

TEST_F(CliResilienceTest, HungUpLineEndsReadAllWithinOneTimeOut) {
    // MD? and ten rows, then the line goes down.
    SimProcess sim(UniqueLink("gone"), {"--fault", "disconnect:11"});
    ASSERT_TRUE(sim.Ready());
    const auto start = Clock::now();
    // With the line down, one --timeout of 1000 ms must end the whole read, well under 4000 ms.
    const CliResult r = Run({"--port", sim.Link(), "--timeout", "1000", "read-all"});
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "the line to the camera is down")) << r.err;
    EXPECT_FALSE(Contains(r.err, "rows without an answer")) << r.err;
    // Ten rows were answered before the line went down, and nine or ten of them must be printed.
    EXPECT_GE(Lines(r.out).size(), 9u);
    EXPECT_LE(Lines(r.out).size(), 10u);
    EXPECT_LT(elapsed, 4000) << "one time-out of 1000 ms, not one per row";
}

TEST_F(CliResilienceTest, LoadReadsStandardInputAndPipesOnce) {
    // A UTF-8 byte order mark and three kinds of line end, CR, CR LF and LF, must still give three
    // lines.
    const std::string file = WriteFile("in.cam", "\xEF\xBB\xBFTI=3\rFGA=120\r\nPE=0\n");
    CliIo io;
    io.stdinPath = file;
    CliResult r = Run({"--simulate", "load", "-"}, io);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "applied 3 of 3 lines from standard input\n");

    // A real pipe, as cat x.cam | zadizavu-cli load - gives it.
    const std::string command = "cat '" + file + "' | ZADIZAVU_SETTINGS='" + settingsPath.string() +
                                "' '" + CliBinary().string() + "' --simulate load /dev/stdin 2>&1";
    // The shell pipes the file into the program and merges standard error into standard output, so
    // out holds everything printed, and pclose gives 0 only when the pipeline exits 0.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "applied 3 of 3 lines from /dev/stdin\n");
}

TEST_F(CliResilienceTest, FilesThatAreNoSetUpFilesAreRefusedWithAReason) {
    struct Case {
        std::string path;
        const char* reason;
    };
    // The first file is ten bytes of UTF-16 text with its byte order mark; /dev/zero never ends,
    // so its reason is the 16 MB limit.
    const std::vector<Case> cases = {
        {WriteFile("u16.cam", std::string("\xFF\xFE"
                                          "T\0I\0=\0"
                                          "3\0",
                                          10)),
         "UTF-16"},
        {"/dev/zero", "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        const CliResult r = Run({"--simulate", "load", c.path});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_TRUE(Contains(r.err, "cannot load " + c.path + ": ")) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliResilienceTest, OptionsSayWhatTheyTake) {
    // An unlisted baud rate exits 2 and names the accepted rates.
    CliResult r = Run({"--baud", "12345", "table"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "9600, 19200, 38400, 57600, 115200")) << r.err;

    // A synopsis too long for its column gets a line of its own.
    r = Run({"--help"});
    // The save synopsis is longer than its column, so its description starts on the next line
    // after 26 blanks.
    EXPECT_TRUE(Contains(r.out, "  save FILE|- [--shipping] [--factory]\n" + std::string(26, ' ') +
                                    "save the camera's settings"))
        << r.out;
    EXPECT_TRUE(Contains(r.out, "  get MNEMONIC...         read values")) << r.out;

    // A TMPDIR that is no folder does not stop the camera verbs.
    const CliResult tmp =
        RunCliWith({"--simulate", "get", "GA"}, {}, {{"TMPDIR", dir.File("missing").string()}});
    // A TMPDIR pointing at a missing path still lets get run and exit 0.
    EXPECT_EQ(tmp.status, 0) << tmp.err;
    EXPECT_EQ(tmp.out.rfind("GA=", 0), 0u);
}

TEST_F(CliResilienceTest, RootNeverWritesThroughALinkPlantedInASharedFolder) {
    // Skipped unless run as root, which lchown needs to hand the link to user 65534.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const std::string victim = WriteFile("victim.txt", "keep");
    const fs::path shared = dir.File("shared");
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);  // as /tmp
    const fs::path planted = shared / "camera.cam";
    fs::create_symlink(victim, planted);
    // The link now belongs to another user inside a sticky, world-writable folder.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);

    // save must refuse the link and name it in the message.
    CliResult r = Run({"--simulate", "save", planted.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "cannot write " + planted.string() + ": " + planted.string() +
                                    " is a symbolic link that another user owns"))
        << r.err;
    EXPECT_EQ(r.out, "");

    // The same link given as --settings must stop the run with status 2 and name the link.
    r = RunCliWith({"--settings", planted.string(), "--simulate", "get", "GA"}, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, planted.string())) << r.err;

    // The file behind the link must still hold "keep" after both runs.
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "keep");
}

}  // namespace
}  // namespace zz::test
