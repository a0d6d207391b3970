// Leaving a field sends only what the user changed, and a write the camera refused or left
// unanswered leaves the control showing the camera's value, not the user's.
#include <algorithm>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"
#include "support/CliRunner.h"

namespace zz::test {
namespace {

class FieldCommit : public PagesFixture {
protected:
    // Timed exposure (the exposure time field is live); the camera reports PE=0, below the
    // field's range.
    void StartWithExposureZero() {
        Start(0, {"EM=1"}, false);
        sim::Fault fault;
        fault.kind = sim::FaultKind::kError;
        fault.mnemonic = "PE";
        fault.text = "PE=0";
        port->Camera().SetFault(fault);
        Reloader().ReloadAll();
        port->Camera().ClearFaults();
        ClearSent();
        sink.Clear();
    }
    bool Leave(int id) {
        std::string error;
        const bool left = actions->Leave(id, error);
        EXPECT_TRUE(left) << error;
        return left;
    }
};

TEST_F(FieldCommit, LeavingAFieldWithAnOutOfRangeCameraValueSendsNothingUntilTheUserTypes) {
    StartWithExposureZero();
    ASSERT_EQ(Control(ctl::kExposureTimeCommon).text, "0");
    ASSERT_TRUE(WhyUnreachable(ctl::kExposureTimeCommon).empty())
        << WhyUnreachable(ctl::kExposureTimeCommon);

    // Moved through without typing.
    Leave(ctl::kExposureTimeCommon);
    // Typed, then typed back to what it showed.
    Edit(ctl::kExposureTimeCommon, "12");
    Edit(ctl::kExposureTimeCommon, "0");
    Leave(ctl::kExposureTimeCommon);
    // Typed into, then another field takes the focus (and is left as it was).
    Edit(ctl::kExposureTimeCommon, "0");
    Edit(ctl::kGainAnalogAll, Control(ctl::kGainAnalogAll).text);
    Leave(ctl::kGainAnalogAll);
    EXPECT_TRUE(Sent().empty()) << Sent().front();
    EXPECT_EQ(Control(ctl::kExposureTimeCommon).text, "0");

    // A change is sent when the field is left.
    Edit(ctl::kExposureTimeCommon, "500");
    Leave(ctl::kExposureTimeCommon);
    EXPECT_TRUE(WasSent("PE=500"));
    EXPECT_EQ(Control(ctl::kExposureTimeCommon).text, "500");
    // Left again after the commit: nothing more.
    ClearSent();
    Leave(ctl::kExposureTimeCommon);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FieldCommit, EnterCommitsWhatTheFieldShowsHeldInItsRange) {
    StartWithExposureZero();
    std::string error;
    ASSERT_TRUE(actions->Commit(ctl::kExposureTimeCommon, error)) << error;
    EXPECT_TRUE(WasSent("PE=1"));
    EXPECT_EQ(Control(ctl::kExposureTimeCommon).text, "1");
}

TEST_F(FieldCommit, AFailedWriteShowsTheCameraValueAgain) {
    struct Case {
        const char* what;
        int field;
        sim::FaultKind fault;
        const char* request;  // the write that fails
        const char* typed;
        const char* shown;     // afterwards
        const char* readBack;  // the query after the failed write, or nullptr for none
    };
    const Case cases[] = {
        // The camera answers ERR: it is asked what it holds.
        {"refused", ctl::kBlackLevelAll, sim::FaultKind::kError, "BL=5", "5", "-3", "BL?"},
        // The camera is silent: not asked again; the value it last took is shown.
        {"unanswered", ctl::kGainAnalogAll, sim::FaultKind::kSilence, "FGA=500", "500", "240",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Non-default camera values, so "shown" cannot be a default by chance.
        Start(0, {"BL=-3", "FGA=240"});
        core->command.SetTimeoutOverrideMs(300);
        sim::Fault fault;
        fault.kind = c.fault;
        fault.mnemonic = c.request;
        fault.text = "ERR Busy";
        port->Camera().SetFault(fault);

        Type(c.field, c.typed);

        const Lines sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), c.request);
        if (c.readBack != nullptr) {
            EXPECT_EQ(sent, (Lines{c.request, c.readBack}));
        } else {
            EXPECT_EQ(sent, Lines{c.request});
        }
        EXPECT_EQ(Control(c.field).text, c.shown);
        const int row = Table().FindRow(c.field);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Table().Row(row).dataValue, std::stoi(c.shown));
        EXPECT_FALSE(Table().IsChanged(row));

        // The value shown is the one a later commit starts from: leaving the field sends nothing.
        port->Camera().ClearFaults();
        ClearSent();
        std::string error;
        EXPECT_TRUE(actions->Leave(c.field, error)) << error;
        EXPECT_TRUE(Sent().empty());
    }
}

// zadizavu-cli ui takes the same front door: the refused value is not what it shows.
TEST(FieldCommitCli, ARefusedValueIsShownAsTheCameraHoldsIt) {
    sim::SimulatedPort camera(0);
    ASSERT_TRUE(camera.IsReady()) << camera.LastError();
    camera.Camera().Evaluate("BL=-3");
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "BL=5";
    refuse.text = "ERR Busy";
    camera.Camera().SetFault(refuse);
    const CliRun run = RunCli("--port " + camera.DevicePath() + " ui type 1797 5 show 1797");
    EXPECT_EQ(run.status, 1) << run.err;
    ASSERT_EQ(run.out.size(), 1u) << run.err;
    EXPECT_NE(run.out[0].find("\ttext=-3\t"), std::string::npos) << run.out[0];
}

}  // namespace
}  // namespace zz::test
