// zadizavu-cli end to end: the built program against the in-process simulated camera, a
// zadizavu-sim process behind a symbolic link, and the simulated Camera Link libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli/CliProcess.h"
#include "settings/SettingsStore.h"
#include "support/EngineWorld.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// Copies the whole file through its stream buffer, so an empty file gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts '\n' only, so an unterminated last line is not counted: "a\nb" gives 1.
int CountLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp skips the test body when the program is not built.
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
    }
    // Every run reads its settings from this test's folder, never from the user's.
    CliResult Run(const std::vector<std::string>& args, EnvList env = {}) {
        // Added after the caller's variables, so the settings path is set on every run.
        env.emplace_back("ZADIZAVU_SETTINGS", settingsPath.string());
        return RunCli(args, env);
    }
    std::string UniqueLink(const std::string& name) {
        // The process id in the link name keeps two test processes from using the same link; e.g.
        // "cam-4242" inside this test's folder.
        return (dir.Path() / (name + "-" + std::to_string(::getpid()))).string();
    }

    TempDir dir{"zz-engine"};
    // Declared after dir, so dir already exists when this member is initialised from it.
    fs::path settingsPath = dir.File("stored.conf");
};

TEST_F(CliTest, IdentifySimulatedModel1) {
    const CliResult r = Run({"--simulate=1", "identify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "QR-240X-HSLK\nmodel 1\n1456 x 1088\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, IdentifyUnsupportedModelReportsItAndSucceeds) {
    // An unknown model name still identifies: it is reported as model 3 with that model's size,
    // warns on standard error, and exits 0.
    const CliResult r = Run({"--simulate=XYZ-1", "identify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "XYZ-1\nmodel 3\n2064 x 1544\n");
    EXPECT_NE(r.err.find("Unsupported model: \"XYZ-1\""), std::string::npos) << r.err;
}

TEST_F(CliTest, SetThenGetThroughSimulatorProcess) {
    ASSERT_TRUE(fs::exists(SimBinary())) << SimBinary() << " is not built";
    SimProcess sim(UniqueLink("cam"));
    ASSERT_TRUE(sim.Ready());
    const fs::path transcript = dir.File("traffic.txt");

    // Each run is a separate process, but the simulator process lives for the whole test, so
    // GA=100 is still set on the next run.
    CliResult r = Run({"--port", sim.Link(), "set", "GA=100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");

    // Mnemonics are matched without regard to case ("md" prints MD), and a trailing '?' is
    // accepted ("PE?"). The transcript holds one Tx and one Rx line per query.
    r = Run({"--port", sim.Link(), "--transcript", transcript.string(), "get", "GA", "md", "PE?"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "GA=100\nMD=QR-880X-SLK\nPE=1\n");
    EXPECT_EQ(ReadFile(transcript),
              "Tx: GA?\nRx: GA=100\nTx: MD?\nRx: MD=QR-880X-SLK\nTx: PE?\nRx: PE=1\n");

    r = Run({"--port", sim.Link(), "send", "GA?"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "GA=100\n");
}

TEST_F(CliTest, SetStopsAtTheFirstRefusalWithTheCameraText) {
    ASSERT_TRUE(fs::exists(SimBinary()));
    SimProcess sim(UniqueLink("cam"));
    ASSERT_TRUE(sim.Ready());
    // TMP0 is refused as read only, so the run exits 1. GA=10 was already applied, and PE=0 after
    // it is never sent, which the get below confirms.
    CliResult r = Run({"--port", sim.Link(), "set", "GA=10", "TMP0=5", "PE=0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Communication Error<2>: ERR Read only"), std::string::npos) << r.err;
    r = Run({"--port", sim.Link(), "get", "GA", "PE"});
    EXPECT_EQ(r.out, "GA=10\nPE=1\n") << "the set after the refusal must not have been sent";
}

TEST_F(CliTest, SilentCameraExitsWithOne) {
    ASSERT_TRUE(fs::exists(SimBinary()));
    // The fault silences every mnemonic, and the 200 ms timeout keeps each of the four runs short.
    SimProcess sim(UniqueLink("silent"), {"--fault", "silence:*"});
    ASSERT_TRUE(sim.Ready());
    for (const std::vector<std::string>& verb : std::vector<std::vector<std::string>>{
             {"get", "GA"}, {"set", "GA=1"}, {"identify"}, {"send", "GA?"}}) {
        // Global options go before the verb's own words.
        std::vector<std::string> args{"--port", sim.Link(), "--timeout", "200"};
        args.insert(args.end(), verb.begin(), verb.end());
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 1) << verb[0];
        EXPECT_NE(r.err.find("no "), std::string::npos) << verb[0] << ": " << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndOneLineHint) {
    // COM33 has no stored device and exits 2, while COM7 in the test below has a stored device
    // that cannot be opened and exits 3.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--mode", "usb", "table"},
        {"--baud", "fast", "table"},
        {"--timeout"},
        {"--bogus", "table"},
        {"get"},
        {"get", "NOPE"},
        {"set", "GA"},
        {"set", "GA=abc"},
        {"table", "extra"},
        {"help", "nothing"},
        {"--port", "COM33", "get", "GA"},
    };
    for (const auto& args : cases) {
        std::string joined;
        // Joins the arguments only to label failures.
        for (const auto& a : args) joined += a + " ";
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_EQ(CountLines(r.err), 1) << joined << ": " << r.err;
        EXPECT_NE(r.err.find("try 'zadizavu-cli"), std::string::npos) << joined << ": " << r.err;
        EXPECT_EQ(r.out, "") << joined;
    }
}

TEST_F(CliTest, PortThatCannotBeOpenedExitsWithThree) {
    CliResult r = Run({"--port", dir.File("no-such-device").string(), "get", "GA"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("no-such-device"), std::string::npos) << r.err;

    // A COM name with no device behind it.
    {
        // The braces end the store's lifetime before the program reads the file.
        SettingsStore stored(settingsPath);
        stored.SetComDevice("COM7", dir.File("gone").string());
    }
    r = Run({"--port", "COM7", "get", "GA"});
    EXPECT_EQ(r.status, 3) << r.err;

    // A Camera Link port index beyond the library's list.
    r = Run({"--mode", "cl11", "--index", "5", "identify"},
            {{"ZADIZAVU_CL_DIR", (BuildDir() / "simcl").string()}, {"ZADIZAVU_SIMCL", "Acme:p0"}});
    EXPECT_EQ(r.status, 3) << r.err;
}

TEST_F(CliTest, HelpVersionAndTable) {
    CliResult overview = Run({"--help"});
    EXPECT_EQ(overview.status, 0);
    for (const char* verb : {"ports", "identify", "get", "set", "send", "table", "Exit status"}) {
        EXPECT_NE(overview.out.find(verb), std::string::npos) << verb;
    }
    CliResult a = Run({"help", "get"});
    CliResult b = Run({"get", "--help"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    // "help get" and "get --help" must print the same text.
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.out.rfind("Usage: zadizavu-cli [OPTIONS] get MNEMONIC...", 0), 0u) << a.out;

    CliResult v = Run({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("zadizavu-cli ", 0), 0u);

    CliResult t = Run({"table"});
    EXPECT_EQ(t.status, 0);
    // 662 rows, numbered 0 to 661. Row 397 has no mnemonic and prints as "- -". The leading '\n'
    // in each pattern anchors it to the start of a line.
    EXPECT_EQ(CountLines(t.out), 662);
    EXPECT_EQ(t.out.rfind("0 EB integer\n", 0), 0u);
    for (const char* line :
         {"\n4 MD text\n", "\n92 GA integer\n", "\n397 - -\n", "\n661 CACOV integer\n"}) {
        EXPECT_NE(t.out.find(line), std::string::npos) << line;
    }
}

TEST_F(CliTest, StoredSettingsAreUsedAndNotChanged) {
    ASSERT_TRUE(fs::exists(SimBinary()));
    SimProcess sim(UniqueLink("stored"), {"--model", "2"});
    ASSERT_TRUE(sim.Ready());
    {
        SettingsStore stored(settingsPath);
        // Maps COM2 to the simulator, then stores comm mode, port number and baud rate, so a run
        // with no port options reaches the simulator.
        stored.SetComDevice("COM2", sim.Link());
        stored.WriteNumber(kSetCommMode, 0);
        stored.WriteNumber(kSetComPortNo, 1);
        stored.WriteNumber(kSetBaudrate, 19200);
    }
    // A byte snapshot: no later run, not even one with --baud, may change the stored file.
    const std::string before = ReadFile(settingsPath);

    CliResult r = Run({"identify"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "QR-460X-HSLK\nmodel 2\n2064 x 1544\n");

    r = Run({"ports"});
    EXPECT_EQ(r.status, 0);
    // The ports list has 32 lines, and COM2 shows its stored device.
    EXPECT_EQ(CountLines(r.out), 32);
    EXPECT_NE(r.out.find("\nCOM2 " + sim.Link() + "\n"), std::string::npos) << r.out;

    r = Run({"--port", "COM2", "--baud", "115200", "get", "MD"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(settingsPath), before);
}

TEST_F(CliTest, CameraLinkLibraryEndToEnd) {
    const EnvList cl{{"ZADIZAVU_CL_DIR", (BuildDir() / "simcl").string()},
                     {"ZADIZAVU_SIMCL", "Acme:p0:model=0,Zenit:z0:model=2"}};
    CliResult r = Run({"--mode", "cl11", "ports"}, cl);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Acme - p0\nZenit - z0\n");

    r = Run({"--mode", "cl11", "--index", "1", "identify"}, cl);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "QR-460X-HSLK\nmodel 2\n2064 x 1544\n");

    r = Run({"--mode", "cl11", "--port", "Zenit - z0", "set", "GA=12"}, cl);
    EXPECT_EQ(r.status, 0) << r.err;
    // The cl2001 mode loads the same simulated library, and the port is given here by a shorter
    // name.
    r = Run({"--mode", "cl2001", "--port", "Acme", "get", "GA"}, cl);
    EXPECT_EQ(r.status, 0) << r.err;
    // Each run loads the library afresh: the camera starts from its power-on state.
    EXPECT_EQ(r.out.rfind("GA=", 0), 0u) << r.out;
}

TEST_F(CliTest, SendPrintsEveryLineWithinTheTimeOut) {
    // send prints the camera's error reply as received and still exits 0.
    const CliResult r = Run({"--simulate", "--timeout", "300", "send", "FOO?"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ERR Unknown command\n");
}

}  // namespace
}  // namespace zz::test
