// zadizavu-cli load against one simulated camera in this process: values that are no number for
// their command are refused by line and never sent, and the summary counts what the camera took.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim/SimulatedPort.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace zz::test {
namespace {

using Lines = std::vector<std::string>;

// The camera is simulated inside this process, so a test can check ReceivedLines and inject faults
// directly, while the CLI reaches it through DevicePath.
class CliLoadValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(camera.IsReady()) << camera.LastError();
        // Clearing the transcript at the start means ReceivedLines holds only what this test's run
        // sent.
        camera.Camera().ClearTranscript();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The file is written in binary mode, so the CRLF line ends and any raw bytes reach the
        // file unchanged.
        std::ofstream(dir.File(name), std::ios::binary) << bytes;
        return dir.File(name).string();
    }
    CliRun Load(const std::string& path) {
        // The settings file lives inside the test folder, and the camera is reached only through
        // the port option.
        return RunCli("--settings " + dir.File("s.conf").string() + " --port " +
                      camera.DevicePath() + " load " + path);
    }
    // The assignments the camera received (the model query left out).
    Lines Sets() {
        // Queries such as the model query hold no '=', so only assignments are kept, in the order
        // the camera received them.
        Lines sets;
        for (const std::string& line : camera.Camera().ReceivedLines()) {
            if (line.find('=') != std::string::npos) sets.push_back(line);
        }
        return sets;
    }

    TempDir dir{"zz-cli-load"};
    sim::SimulatedPort camera{1};
};

TEST_F(CliLoadValues, ValuesThatAreNoWholeNumberAreNamedAndNeverSent) {
    const std::string path = Write("v.cam",
                                   "PE=abc\r\n"               // 1
                                   "HB==2\r\n"                // 2
                                   "PEB=0x10\r\n"             // 3
                                   "TO=,5\r\n"                // 4
                                   "PE=1OO\r\n"               // 5 (letter O)
                                   "PER=1e3\r\n"              // 6
                                   "FGA=99999999999999\r\n"   // 7
                                   "PE=\r\n"                  // 8
                                   "TA=2\r\n"                 // 9
                                   "LUTR=a,1\r\n"             // 10
                                   "LUTR=0x10,255\r\n"        // 11
                                   "TI=-2147483648\r\n");     // 12
    const CliRun run = Load(path);
    // Any refused line makes the run exit with status 1, even though the other lines were applied.
    EXPECT_EQ(run.status, 1);
    const struct {
        const char* line;
    } refused[] = {
        {"line 1: PE=abc: not a whole number"},  {"line 2: HB==2: not a whole number"},
        {"line 3: PEB=0x10: not a whole number"}, {"line 4: TO=,5: not a whole number"},
        {"line 5: PE=1OO: not a whole number"},  {"line 6: PER=1e3: not a whole number"},
        {"line 7: FGA=99999999999999: out of range"},
        {"line 8: PE=: not a whole number"},
        {"line 10: LUTR=a,1: not two whole numbers"},
    };
    // Each refusal names the line number and the line's text exactly as it stood in the file.
    for (const auto& r : refused) EXPECT_TRUE(Contains(run.err, r.line)) << r.line << "\n" << run.err;
    EXPECT_TRUE(Contains(run.err, "9 lines refused, nothing sent for them")) << run.err;
    // Sent lines keep file order, and the hex LUT index arrives as decimal.
    EXPECT_EQ(Sets(), (Lines{"TA=2", "LUTR=16,255", "TI=-2147483648"}));
    // Twelve lines minus nine refused gives 3 applied; with 3 sent as well, the summary shows no
    // separate sent count.
    EXPECT_EQ(run.out, Lines{"applied 3 of 12 lines from " + path});
}

TEST_F(CliLoadValues, TheSummaryCountsLutLinesAndFailedWrites) {
    // TA is answered with an error text and LUTB gets no answer at all, so each fault hits exactly
    // one line of the file.
    sim::Fault busy;
    busy.kind = sim::FaultKind::kError;
    busy.mnemonic = "TA";
    busy.text = "ERR Busy";
    camera.Camera().SetFault(busy);
    sim::Fault silent;
    silent.kind = sim::FaultKind::kSilence;
    silent.mnemonic = "LUTB";
    camera.Camera().SetFault(silent);
    // Worked count: LUTR, LUTG, TI and MD00 succeed (4), LUTB times out and TA is refused, so all
    // 6 lines are sent but only 4 are applied.
    const std::string path = Write("s.cam",
                                   "LUTR=1,100\r\nLUTG=1,200\r\nLUTB=1,300\r\nTA=5\r\n"
                                   "TI=3\r\nMD00=QR-240X-HSLK\r\n");
    const CliRun run =
        RunCli("--timeout 300 --settings " + dir.File("s.conf").string() + " --port " +
               camera.DevicePath() + " load " + path);
    EXPECT_EQ(run.status, 1);
    // Here the sent count (6) differs from the applied count (4), and the summary shows it in
    // parentheses.
    EXPECT_EQ(run.out, Lines{"applied 4 of 6 lines from " + path + " (6 sent)"});
    EXPECT_TRUE(Contains(run.err, "line 3: LUTB=1,300: no reply within 300 ms")) << run.err;
    EXPECT_TRUE(Contains(run.err, "line 4: TA=5: refused: ERR Busy")) << run.err;
    EXPECT_TRUE(Contains(run.err, "2 writes failed")) << run.err;
}

// Empty, blank-only, wordy and binary files all lack a set-up line. Each one exits with status 1,
// prints nothing on standard output, and names the missing line on standard error.
TEST_F(CliLoadValues, AFileWithoutASetupLineIsAnErrorAndSendsNothing) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.cam", ""},
        {"blank.cam", "\r\n\r\n"},
        {"words.cam", "hello world\r\nXYZ=1\r\nGA?\r\n"},
        {"binary.cam", "\x89PNG\r\n\x1a\n\x01\x02IHDR\xff"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        const CliRun run = Load(path);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_TRUE(Contains(run.err, "no set-up line")) << c.name << ": " << run.err;
    }
    // Checked after all four runs: the file is rejected before the camera is spoken to at all.
    EXPECT_TRUE(camera.Camera().ReceivedLines().empty()) << "not even the model query";
}

}  // namespace
}  // namespace zz::test
