// zadizavu-cli ui keeps to what a user at the window can do: refused actions (disabled, hidden,
// factory page in user mode) send nothing and exit 2, the same action once a rule allows it is
// sent, usage errors stop the run before it connects, failed requests give exit 1.
#include <gtest/gtest.h>

#include <string>

#include "cli/UiFixture.h"
#include "sim/Fault.h"
#include "sim/SimulatedPort.h"

namespace zz::test {
namespace {

using UiFrontDoorTest = UiFixture;

TEST_F(UiFrontDoorTest, ActionsAreHeldToWhatTheWindowAllows) {
    const struct {
        const char* actions;
        int status;
        const char* message;  // on standard error ("" for none)
        const char* sent;     // in the transcript ("" for none)
        const char* unsent;   // never in the transcript ("" for none)
    } cases[] = {
        // Trigger mode is greyed until the exposure is timed.
        {"choose 1341 On", 2,
         "action 1 (choose 1341 On): control 1341 (Trigger Mode) is disabled", "", "Tx: TM="},
        {"choose 1337 Timed choose 1341 On", 0, "", "Tx: TM=1\n", ""},
        // The white-balance mode list is greyed while the bypass is on.
        {"choose 2594 On choose 2539 Continuous", 2,
         "action 2 (choose 2539 Continuous): control 2539", "Tx: VPB=1\n", "Tx: AGC="},
        // Hidden on the factory page.
        {"--factory click 2553", 2,
         "action 1 (click 2553): control 2553 (Blemish White Recalibrate) is hidden", "",
         "Tx: BMRCW"},
        // The factory page without factory control mode, and with it.
        {"--yes click 1024", 2,
         "action 1 (click 1024): control 1024 (Store All) is on the factory page, which user "
         "control mode does not show",
         "", "Tx: SA="},
        {"--factory --yes click 1024", 0, "Completed to store current setting data!",
         "Tx: SA=3\n", ""},
        // A refused action stops the run: the one before it has run, the one after does not.
        {"choose 1337 Timed choose 1422 Baud57600 choose 1337 Off", 2,
         "action 2 (choose 1422 Baud57600)", "Tx: EM=1\n", "Tx: EM=0"},
        // An entry the list does not hold.
        {"choose 1337 Timed choose 1337 Sometimes", 2,
         "action 2 (choose 1337 Sometimes): no entry 'Sometimes'", "Tx: EM=1\n", ""},
        // The page logic refuses with a stop box: exit 1.
        {"choose 1337 Timed choose 2538 Continuous choose 1337 Off", 1,
         ": Please Set Exposure Auto to Off\n", "Tx: ASC=2\n", "Tx: EM=0"},
        // Typed, not committed: nothing is sent and the field shows the text.
        {"edit 1338 5000 show 1338", 0, "", "", "Tx: PE="},
        // Typed and then a button: leaving the field for the button keeps the index as typed.
        {"edit 2518 007 click 2522", 0, "", "Tx: LUTR?007\n", ""},
        // Typed, then the focus moves to a list: the field is committed first.
        {"edit 1338 5000 choose 1352 Off", 0, "", "Tx: PE=5000\n", ""},
    };
    for (const auto& c : cases) {
        const CliRun run = Ui(c.actions);
        EXPECT_EQ(run.status, c.status) << c.actions << ": " << run.err;
        if (*c.message != '\0') {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.actions << ": " << run.err;
        } else {
            EXPECT_EQ(run.err, "") << c.actions;
        }
        const std::string transcript = Transcript();
        if (*c.sent != '\0') {
            EXPECT_NE(transcript.find(c.sent), std::string::npos) << c.actions;
        }
        if (*c.unsent != '\0') {
            EXPECT_EQ(transcript.find(c.unsent), std::string::npos) << c.actions;
        }
    }
}

TEST_F(UiFrontDoorTest, ShowTellsTheTabAndWhetherAUserSeesTheControl) {
    const CliRun user = Ui("show 1024 show 1338 edit 1338 5000 show 1338");
    EXPECT_EQ(user.status, 0) << user.err;
    ASSERT_EQ(user.out.size(), 3u) << user.err;
    EXPECT_NE(user.out[0].find("\tvisible=no\tpage=Factory A"), std::string::npos) << user.out[0];
    EXPECT_NE(user.out[1].find("\tvisible=yes\tpage=User A"), std::string::npos) << user.out[1];
    EXPECT_EQ(user.out[2].rfind("1338\tedit\ttext=5000\t", 0), 0u) << user.out[2];

    const CliRun factory = Ui("--factory show 1024");
    EXPECT_EQ(factory.status, 0) << factory.err;
    ASSERT_EQ(factory.out.size(), 1u) << factory.err;
    EXPECT_NE(factory.out[0].find("\tvisible=yes\tpage=Factory A"), std::string::npos);
}

TEST_F(UiFrontDoorTest, UsageErrorsAreFoundBeforeAnythingIsSent) {
    const char* const cases[] = {
        "choose 1337 Timed show 1338 click 99999",
        "choose 1337 Timed show 1338 frobnicate 1338",
        "choose 1337 Timed show 1338 click 1338",
        "choose 1337 Timed show 1338 wait forever",
    };
    for (const char* actions : cases) {
        const CliRun run = Ui(actions);
        EXPECT_EQ(run.status, 2) << actions;
        EXPECT_NE(run.err.find("action 3 ("), std::string::npos) << actions << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << actions;
        EXPECT_EQ(Transcript().find("Tx: "), std::string::npos) << actions;
    }
}

TEST_F(UiFrontDoorTest, UnansweredOrRefusedRequestsGiveExitOne) {
    // A camera on a pseudo-terminal of this process, so its faults are set directly.
    sim::SimulatedPort camera(0);
    ASSERT_TRUE(camera.IsReady()) << camera.LastError();
    const std::string port = "--port " + camera.DevicePath() + " --transcript " +
                             dir.File("t.txt").string() + " ui ";

    sim::Fault silence;
    silence.kind = sim::FaultKind::kSilence;
    silence.mnemonic = "HB";
    camera.Camera().SetFault(silence);
    const CliRun silent = RunCli(port + "choose 1406 2 show 1406");
    EXPECT_EQ(silent.status, 1) << silent.err;
    EXPECT_NE(silent.err.find("action 1 (choose 1406 2): "), std::string::npos) << silent.err;
    EXPECT_EQ(silent.out.size(), 1u) << silent.err;  // the actions after it still run
    camera.Camera().ClearFaults();

    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "CRS00";
    refuse.text = "ERR Busy";
    camera.Camera().SetFault(refuse);
    const CliRun reset = RunCli(port + "--factory click 1014");
    EXPECT_EQ(reset.status, 1) << reset.err;
    EXPECT_NE(reset.err.find("Failed sending \"Camera Reset Command\"."), std::string::npos)
        << reset.err;
}

TEST_F(UiFrontDoorTest, ReloadAndWaitRunInTurn) {
    const CliRun run = Ui("choose 1337 Timed wait 10 reload show 1337");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 1u) << run.err;
    EXPECT_NE(run.out[0].find("\tselection=Timed\t"), std::string::npos) << run.out[0];
    const std::string transcript = Transcript();
    const size_t set = transcript.find("Tx: EM=1\n");
    ASSERT_NE(set, std::string::npos);
    // The reload reads the camera again after the change.
    EXPECT_NE(transcript.find("Tx: EM?\n", transcript.find("Tx: EM?\n", set) + 1),
              std::string::npos);
}

}  // namespace
}  // namespace zz::test
