// zadizavu-cli lut, run as the program: against its own simulated camera (--simulate), and
// against one simulated camera in this process that two runs share (--port).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/SimulatedPort.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

class LutCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the transcript leaves ReceivedLines with only this test's traffic.
        ASSERT_TRUE(camera.IsReady()) << camera.LastError();
        camera.Camera().ClearTranscript();
    }
    std::string Path(const std::string& name) const { return dir.File(name).string(); }
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }
    // One value per '\n'-ended line, the file form lut write takes.
    static std::string Lines(const std::vector<int>& values) {
        std::string text;
        for (int v : values) text += std::to_string(v) + "\n";
        return text;
    }
    // A run against the shared camera.
    CliRun Shared(const std::string& arguments) {
        // Both runs of a test reach the same in-process camera, so a table written by one run is
        // read back by the next.
        return RunCli("--settings '" + Path("s.conf") + "' --port " + camera.DevicePath() + " " +
                      arguments);
    }

    TempDir dir{"zz-lut-cli"};
    // Lives as long as the fixture, so its state and fault settings carry across the CLI runs in
    // one test.
    sim::SimulatedPort camera{0};
};

std::vector<int> Table() {
    std::vector<int> v;
    // Gives 32 values inside 0..4095, because i * 1517 is taken modulo 4096: i=1 gives 1517, i=2
    // gives 3034, i=3 gives 4551 - 4096 = 455.
    for (int i = 0; i < 32; ++i) v.push_back((i * 37 * 41) % 4096);
    return v;
}

TEST_F(LutCliTest, WriteThenReadGivesTheSameValues) {
    WriteFile("f.txt", Lines(Table()));
    const CliRun write = Shared("lut write G '" + Path("f.txt") + "'");
    ASSERT_EQ(write.status, 0) << write.err;
    const CliRun read = Shared("lut read G");
    ASSERT_EQ(read.status, 0) << read.err;
    std::vector<std::string> expected;
    for (int v : Table()) expected.push_back(std::to_string(v));
    EXPECT_EQ(read.out, expected);

    // The camera saw 64 LUTSG lines: 32 sets in file order, then 32 queries, so sets[32] is the
    // first "LUTSG?".
    std::vector<std::string> sets;
    for (const std::string& line : camera.Camera().ReceivedLines())
        if (line.rfind("LUTSG", 0) == 0) sets.push_back(line);
    ASSERT_EQ(sets.size(), 64u);
    EXPECT_EQ(sets[0], "LUTSG=" + expected[0]);
    EXPECT_EQ(sets[31], "LUTSG=" + expected[31]);
    EXPECT_EQ(sets[32], "LUTSG?");

    // To a file: the same 32 lines.
    const CliRun toFile = Shared("lut read g '" + Path("out.txt") + "'");
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    std::ifstream in(Path("out.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
}

TEST_F(LutCliTest, SimulatedCameraWriteVerifies) {
    WriteFile("f.txt", Lines(Table()));
    // With --simulate each run has its own camera, so the later read of R shows that camera's own
    // table (0 first, 4095 last), not this file.
    const CliRun run = RunCli("--settings '" + Path("s.conf") + "' --simulate lut write B '" +
                              Path("f.txt") + "' --verify");
    EXPECT_EQ(run.status, 0) << run.err;
    // A write that verifies prints nothing.
    EXPECT_TRUE(run.out.empty());
    const CliRun read = RunCli("--settings '" + Path("s.conf") + "' --simulate lut read R");
    ASSERT_EQ(read.status, 0) << read.err;
    ASSERT_EQ(read.out.size(), 32u);
    EXPECT_EQ(read.out.front(), "0");
    EXPECT_EQ(read.out.back(), "4095");
}

TEST_F(LutCliTest, BadFilesAreRefusedBeforeAnythingIsSent) {
    std::vector<int> tooBig = Table();
    tooBig[6] = 4096;
    std::vector<int> shortTable = Table();
    shortTable.pop_back();
    struct Case {
        const char* name;
        std::string text;
        const char* mentions;
    };
    const Case cases[] = {
        {"short.txt", Lines(shortTable), "31 values"},
        {"big.txt", Lines(tooBig), ":7: '4096'"},
        {"long.txt", Lines(Table()) + "5\n", ":33:"},
        {"neg.txt", "-1\n" + Lines(shortTable), ":1: '-1'"},
        {"word.txt", Lines(shortTable) + "12 13\n", ":32: '12 13'"},
    };
    for (const Case& c : cases) {
        WriteFile(c.name, c.text);
        const CliRun run = Shared(std::string("lut write R '") + Path(c.name) + "'");
        // Every bad file exits 2, and the message names the count or the line.
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.name << ": " << run.err;
    }
    const CliRun missing = Shared("lut write R '" + Path("none.txt") + "'");
    EXPECT_EQ(missing.status, 2);
    // After all the refusals, including the missing file, the shared camera has received nothing.
    EXPECT_TRUE(camera.Camera().ReceivedLines().empty());

    // CR LF ends and blank lines are fine.
    std::string crlf;
    // Each value is followed by a CR LF end and a blank line.
    for (int v : Table()) crlf += std::to_string(v) + "\r\n\r\n";
    WriteFile("crlf.txt", crlf);
    EXPECT_EQ(Shared("lut write R '" + Path("crlf.txt") + "'").status, 0);
}

TEST_F(LutCliTest, UsageErrors) {
    for (const char* args :
         {"lut", "lut read", "lut read X", "lut erase G", "lut write G", "lut read G a b"}) {
        const CliRun run = Shared(args);
        EXPECT_EQ(run.status, 2) << args;
    }
    EXPECT_TRUE(camera.Camera().ReceivedLines().empty());
}

TEST_F(LutCliTest, SilentCameraFailsTheReadAndPrintsNothing) {
    sim::Fault fault;
    fault.kind = sim::FaultKind::kSilence;
    camera.Camera().SetFault(fault);
    // The read fails on its first query; out.txt is never created, and nothing is printed.
    const CliRun run = Shared("--timeout 200 lut read G '" + Path("out.txt") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(Path("out.txt")));
    EXPECT_NE(run.err.find("LUTSG? entry 0 of 32: no reply within 200 ms; nothing written"),
              std::string::npos)
        << run.err;
}

// Fills the fault fields each case below needs.
sim::Fault Fault(sim::FaultKind kind, const std::string& mnemonic, const std::string& text,
                 int count) {
    sim::Fault f;
    f.kind = kind;
    f.mnemonic = mnemonic;
    f.text = text;
    f.count = count;
    return f;
}

TEST_F(LutCliTest, AnythingButTheChannelsNumberFailsTheReadAndKeepsTheOldFile) {
    WriteFile("f.txt", Lines(Table()));
    // Writing R first means only the fault can make the reads below fail.
    ASSERT_EQ(Shared("lut write R '" + Path("f.txt") + "'").status, 0);
    const struct {
        const char* name;
        sim::Fault fault;
        const char* reported;
    } cases[] = {
        {"error texts", Fault(sim::FaultKind::kError, "LUTSR", "ERR Unknown command", -1),
         "LUTSR? entry 0 of 32: answered ERR Unknown command; nothing written"},
        {"another channel's reply", Fault(sim::FaultKind::kError, "LUTSR", "LUTSG=3", -1),
         "LUTSR? entry 0 of 32: answered LUTSG=3; nothing written"},
        {"a line nobody asked for before each reply",
         Fault(sim::FaultKind::kPreface, "LUTSR", "TMP0=1200", -1),
         "LUTSR? entry 0 of 32: answered TMP0=1200; nothing written"},
        {"the channel's reply with no number",
         Fault(sim::FaultKind::kError, "LUTSR", "LUTSR=abc", -1),
         "LUTSR? entry 0 of 32: answered LUTSR=abc; nothing written"},
        {"garbage", Fault(sim::FaultKind::kGarbage, "LUTSR", "", -1),
         "LUTSR? entry 0 of 32: answered "},
    };
    const std::string old = "kept\n";
    for (const auto& c : cases) {
        WriteFile("out.txt", old);
        // Clearing first keeps the earlier cases' faults from stacking.
        camera.Camera().ClearFaults();
        camera.Camera().SetFault(c.fault);
        const CliRun run = Shared("--timeout 1000 lut read R '" + Path("out.txt") + "'");
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_NE(run.err.find(c.reported), std::string::npos) << c.name << ": " << run.err;
        std::ifstream in(Path("out.txt"));
        // The "kept\n" contents must survive every failed read.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << c.name;
    }
    camera.Camera().ClearFaults();
    // With no fault left, the same read succeeds, so only the faults made the earlier reads fail.
    EXPECT_EQ(Shared("lut read R").status, 0);
}

}  // namespace
}  // namespace zz::test
