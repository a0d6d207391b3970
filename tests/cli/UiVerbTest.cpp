// zadizavu-cli ui: the page logic from a shell, against the simulated camera.
#include <gtest/gtest.h>

#include <string>

#include "cli/UiFixture.h"

namespace zz::test {
namespace {

using UiVerbTest = UiFixture;

// Typing 0 is held to 1 before anything is sent, and show prints the held value, not the typed
// one.
TEST_F(UiVerbTest, TypedExposureIsClampedSentAndShown) {
    // The simulated camera powers on with PE=1: move it first, so that 0 (held to 1) changes it.
    const CliRun run = Ui("type 1338 5000 type 1338 0 show 1338");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 1u) << run.err;
    // text=1 proves the clamp; a raw echo of the typed value would show 0.
    EXPECT_EQ(run.out[0].rfind("1338\tedit\ttext=1\t", 0), 0u) << run.out[0];
    EXPECT_NE(Transcript().find("Tx: PE=1\n"), std::string::npos);
}

// RunCli is used with the arguments spelled out because the expected exit status is 1, not 0. The
// error line on standard error and the list still at Timed together show that the Off choice was
// refused and not applied.
TEST_F(UiVerbTest, RefusedExposureModeGoesToStandardError) {
    // Exposure auto is live in timed exposure mode; the refusal is a stop box: exit 1.
    const CliRun run = RunCli(
        "--simulate ui choose 1337 Timed choose 2538 Continuous choose 1337 Off show 1337");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(": Please Set Exposure Auto to Off\n"), std::string::npos) << run.err;
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_NE(run.out[0].find("\tselection=Timed\t"), std::string::npos) << run.out[0];
}

// The two FGA lines can only come from the two spins, STRG=0 from the click found by its label,
// and AWB=5 from choosing entry '#3'.
TEST_F(UiVerbTest, LabelsSpinsClicksAndEntriesByIndex) {
    const CliRun run =
        Ui("spin 1055 2 spin 1059 -1 click 'Soft Trigger'"
           " choose 1580 '#3' show 'Pixel Format'");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find("Tx: FGA=101\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: FGA=102\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: STRG=0\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: AWB=5\n"), std::string::npos);
    ASSERT_EQ(run.out.size(), 1u);
    // The show line is the id, the kind, then the selection, its zero-based index and the entries
    // joined by '|'. The label 'Pixel Format' therefore resolved to control 1354.
    EXPECT_EQ(run.out[0].rfind("1354\tlist\tselection=RGB8\tindex=0\tentries=RGB8|RGB10|RGB12", 0),
              0u)
        << run.out[0];
}

// Every malformed command line must end with status 2 and an error naming the problem. Failing
// actions are numbered from 1, so 'wait soon' is action 2 after show 1338.
TEST_F(UiVerbTest, UnknownControlsEntriesAndActionsAreUsageErrors) {
    const struct {
        const char* arguments;
        const char* named;
    } cases[] = {
        {"ui show 9999", "action 1 (show 9999): no control 9999"},
        {"ui show Mode", "label 'Mode' names"},
        {"ui frobnicate 1338", "unknown ui action 'frobnicate'"},
        {"ui type 1338", "type needs a control and a value"},
        {"ui spin 1338 up", "spin takes a whole number of steps, not 'up'"},
        {"ui choose 1337 Sometimes", "no entry 'Sometimes' in list 1337 (Off|Timed|TriggerWidth)"},
        {"ui type 1337 5", "action 1 (type 1337 5): control 1337 (Exposure Mode) is no edit field"},
        {"ui show 1338 wait soon", "action 2 (wait soon): wait takes milliseconds"},
        {"ui wait -1", "wait takes milliseconds from 0 to 3600000, not '-1'"},
        {"ui reload edit 1338", "action 2 (edit 1338): edit needs a control and a value"},
    };
    // Each case is a separate run of the program, so one bad case cannot leave state behind for
    // the next.
    for (const auto& c : cases) {
        const CliRun run = RunCli(std::string("--simulate ") + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.arguments << ": " << run.err;
    }
}

// ---- The sequencer entry and the camera's baud list -------------------------------------------

TEST_F(UiVerbTest, SequencerEntryIndexIsHeldInRangeAndTheEntryRead) {
    // Index 500 is held to 128 and 0 to 1, and each show prints the held value. Taking index 128
    // reads that entry, as the SQF128? and SQGB128? queries show.
    const CliRun run = Ui("type 2779 500 show 2779 type 2779 0 show 2779");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 2u) << run.err;
    EXPECT_EQ(run.out[0].rfind("2779\tedit\ttext=128\t", 0), 0u) << run.out[0];
    EXPECT_EQ(run.out[1].rfind("2779\tedit\ttext=1\t", 0), 0u) << run.out[1];
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find("Tx: SQF128?\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: SQGB128?\n"), std::string::npos);
}

TEST_F(UiVerbTest, SequencerEntryWriteSendsTheIndexedFields) {
    // Index 5 is carried in every sequencer mnemonic. The typed 1000 goes out and is shown as 992,
    // and SQGG5 must not be sent at all.
    const CliRun run = Ui("type 2779 5 type 2785 1000 click 2806 show 2785");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find("Tx: SQF5=1\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Tx: SQW5=992\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: SQGA5="), std::string::npos);
    EXPECT_EQ(transcript.find("Tx: SQGG5="), std::string::npos);
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_EQ(run.out[0].rfind("2785\tedit\ttext=992\t", 0), 0u) << run.out[0];
}

TEST_F(UiVerbTest, CameraBaudListAndRateChange) {
    // Show 1422 lists eight rates and 2898 shows the maximum. Choosing Baud57600, entry 3 of the
    // list, sends FCBDRT=8, so the value sent is not the entry's position.
    const CliRun run = Ui("--factory show 1422 show 2898 choose 1422 Baud57600");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 2u) << run.err;
    EXPECT_NE(run.out[0].find("entries=Baud9600|Baud19200|Baud38400|Baud57600|Baud115200|"
                              "Baud230400|Baud460800|Baud921600"),
              std::string::npos)
        << run.out[0];
    EXPECT_NE(run.out[1].find("text=BaudRateMax 921600"), std::string::npos) << run.out[1];
    EXPECT_NE(Transcript().find("Tx: FCBDRT=8\n"), std::string::npos);
}

}  // namespace
}  // namespace zz::test
