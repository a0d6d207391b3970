// The trigger, exposure, gain and white-balance half of the first tab page against the simulated
// camera: the special handlers, the white-balance list, the enable rules and their reload order.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

class TriggerExposureGainTest : public PagesFixture {};

TEST_F(TriggerExposureGainTest, ExposureIsHeldInOneToEightMillion) {
    // Away from the limits first, so that each clamped value is a change.
    Start(0, {"PE=5000", "PEB=5000", "AR=5000"});
    // The colour exposure fields are live in individual exposure-time mode, the common one in
    // common mode.
    const struct {
        const char* timeMode;
        int field;
        const char* typed;
        const char* sent;
        const char* shown;
    } cases[] = {
        {"Common", ctl::kExposureTimeCommon, "0", "PE=1", "1"},
        {"Common", ctl::kExposureTimeCommon, "9000000", "PE=8000000", "8000000"},
        {"Individual", ctl::kExposureTimeBlue, "-5", "PEB=1", "1"},
        {"Common", ctl::kFrameRatePeriod, "12345678", "AR=8000000", "8000000"},
        {"Common", ctl::kFrameRatePeriod, "0", "AR=1", "1"},
    };
    for (const auto& c : cases) {
        // The mode is only switched when it differs. ClearSent then drops the switch's own lines,
        // so front() is the set caused by the typed value.
        if (Selected(ctl::kExposureTimeMode) != c.timeMode)
            Choose(ctl::kExposureTimeMode, c.timeMode);
        ClearSent();
        Type(c.field, c.typed);
        ASSERT_FALSE(Sent().empty()) << c.typed;
        // The clamped value is both the value sent and the text shown: 0 sends "PE=1", and
        // 12345678 sends "AR=8000000".
        EXPECT_EQ(Sent().front(), c.sent) << c.typed;
        EXPECT_EQ(Control(c.field).text, c.shown) << c.typed;
    }
}

TEST_F(TriggerExposureGainTest, ExposureModeIsRefusedWhileExposureAutoIsContinuous) {
    Start(0, {"EM=1", "ASC=2"});
    ASSERT_EQ(Selected(ctl::kExposureAutoMode), "Continuous");
    ASSERT_EQ(Selected(ctl::kExposureMode), "Timed");
    // "Timed", the mode already selected, is refused too: any choice gets the one error message
    // while exposure auto is Continuous.
    for (const char* mode : {"Off", "TriggerWidth", "Timed"}) {
        sink.Clear();
        Choose(ctl::kExposureMode, mode);
        ASSERT_EQ(sink.messages.size(), 1u) << mode;
        EXPECT_EQ(sink.messages[0].text, "Please Set Exposure Auto to Off");
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(Selected(ctl::kExposureMode), "Timed") << mode;
        // Neither the selection nor the table's data value moves, so a refused choice leaves no
        // staged change.
        EXPECT_EQ(Table().GetDataValue(ctl::kExposureMode), 1);
    }
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(TriggerExposureGainTest, ExposureModeSendsItAndTakesTheTriggerAndOptionBack) {
    Start(0);
    Choose(ctl::kExposureMode, "Timed");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    // After the set, the trigger mode and exposure option are read back. The ASSERT_GE of 4
    // requires at least one more line after these three.
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 3), (Lines{"EM=1", "TM?", "EMOP?"}));
    EXPECT_EQ(Table().GetDataValue(ctl::kExposureMode), 1);
    EXPECT_EQ(Table().GetSentValue(ctl::kExposureMode), 1);
    // Timed: the common exposure, exposure auto and trigger mode become usable.
    EXPECT_TRUE(Control(ctl::kExposureTimeCommon).enabled);
    EXPECT_TRUE(Control(ctl::kExposureAutoMode).enabled);
    EXPECT_TRUE(Control(ctl::kTriggerMode).enabled);

    // TriggerWidth disables the common exposure, trigger mode and period.
    Choose(ctl::kExposureMode, "TriggerWidth");
    EXPECT_FALSE(Control(ctl::kExposureTimeCommon).enabled);
    EXPECT_FALSE(Control(ctl::kTriggerMode).enabled);
    EXPECT_FALSE(Control(ctl::kFrameRatePeriod).enabled);
    // Exposure Off enables the period again, and the exposure option stays disabled.
    Choose(ctl::kExposureMode, "Off");
    EXPECT_TRUE(Control(ctl::kFrameRatePeriod).enabled);
    EXPECT_FALSE(Control(ctl::kExposureOption).enabled);
}

TEST_F(TriggerExposureGainTest, TriggerModeSendsItRereadsTheOptionAndSwitchesThePeriod) {
    Start(0, {"EM=1"});
    Choose(ctl::kTriggerMode, "On");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    // Only the exposure option is read again after the trigger-mode set, not the exposure mode.
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"TM=1", "EMOP?"}));
    EXPECT_FALSE(Control(ctl::kFrameRatePeriod).enabled);
    EXPECT_FALSE(Control(ctl::kFrameRatePeriodSpin).enabled);
    EXPECT_TRUE(Control(ctl::kExposureOption).enabled);  // exposure mode is Timed
    EXPECT_EQ(Table().GetSentValue(ctl::kTriggerMode), 1);

    Choose(ctl::kTriggerMode, "Off");
    EXPECT_TRUE(Control(ctl::kFrameRatePeriod).enabled);
    // Trigger Off enables the period again and disables the exposure option even though exposure
    // mode is still Timed.
    EXPECT_FALSE(Control(ctl::kExposureOption).enabled);
}

// One row of the white-balance table: the two mode choices, the list entries expected after them,
// and whether the balance list and gain auto are enabled.
struct WhiteBalanceCase {
    const char* individualGain;
    const char* exposureTime;
    Lines entries;
    bool listEnabled;
    bool gainAutoEnabled;
};

TEST_F(TriggerExposureGainTest, WhiteBalanceListFollowsIndividualGainAndExposureTimeMode) {
    const Lines common = {"Off",         "Once",        "Continuous", "Preset3200K",
                          "Preset5000K", "Preset6500K", "Preset7500K"};
    const Lines individual = {
        "Off",         "Once",        "Continuous",  "ExposureOnce", "ExposureContinuous",
        "Preset3200K", "Preset5000K", "Preset6500K", "Preset7500K"};
    // The rows run in order on one start, so each row begins from the modes the row before left
    // behind.
    const WhiteBalanceCase cases[] = {
        {"Off", "Common", common, true, true},
        {"Off", "Individual", individual, true, true},
        // With individual gain and a common exposure the list keeps what it had (the list of
        // individual gain with individual exposure times, which the switch to On built).
        {"On", "Common", {"Off", "ExposureOnce", "ExposureContinuous"}, false, false},
        {"On", "Individual", {"Off", "ExposureOnce", "ExposureContinuous"}, true, false},
    };
    Start(0);
    for (const auto& c : cases) {
        Choose(ctl::kGainIndividualMode, c.individualGain);
        Choose(ctl::kExposureTimeMode, c.exposureTime);
        const std::string name = std::string(c.individualGain) + "/" + c.exposureTime;
        EXPECT_EQ(Entries(ctl::kBalanceWhiteAutoMode), c.entries) << name;
        EXPECT_EQ(Control(ctl::kBalanceWhiteAutoMode).enabled, c.listEnabled) << name;
        EXPECT_EQ(Control(ctl::kBalanceWhiteAutoModeLabel).enabled, c.listEnabled) << name;
        // Gain auto is disabled whenever individual gain is On, whatever the exposure time mode.
        EXPECT_EQ(Control(ctl::kGainAutoMode).enabled, c.gainAutoEnabled) << name;
        EXPECT_EQ(Control(ctl::kGainAutoModeLabel).enabled, c.gainAutoEnabled) << name;
    }
}

TEST_F(TriggerExposureGainTest, ReloadBuildsTheWhiteBalanceListFromTheCamera) {
    Start(0, {"IGM=1", "ETM=1"});
    // With individual gain and individual times the reload builds the three-entry list. The first
    // file's codes for it are 0, 3 and 4.
    EXPECT_EQ(Entries(ctl::kBalanceWhiteAutoMode),
              (Lines{"Off", "ExposureOnce", "ExposureContinuous"}));
    EXPECT_EQ(Selected(ctl::kBalanceWhiteAutoMode), "Off");
}

TEST_F(TriggerExposureGainTest, ExposureOnceBalancesRereadsTheGainsAndShowsOff) {
    Start(0, {"IGM=1", "ETM=1"});
    Choose(ctl::kBalanceWhiteAutoMode, "ExposureOnce");
    // The one-shot is set first and the four gains are read after it. The page then shows Off and
    // stores data value 0, because the camera has ended the one-shot.
    EXPECT_EQ(Sent(), (Lines{"AWB=3", "PGR?", "PGB?", "FGR?", "FGB?"}));
    EXPECT_EQ(Selected(ctl::kBalanceWhiteAutoMode), "Off");
    EXPECT_EQ(Table().GetDataValue(ctl::kBalanceWhiteAutoMode), 0);
}

TEST_F(TriggerExposureGainTest, WhiteBalanceSendsTheCodeOfTheEntry) {
    Start(0);
    const struct {
        const char* entry;
        Lines sent;
    } cases[] = {
        {"#3", {"AWB=5"}},  // Preset3200K
        {"Continuous", {"AWB=2"}},
        {"Preset7500K", {"AWB=8"}},
        {"Off", {"PGR?", "PGB?", "FGR?", "FGB?", "AWB=0"}},
        {"Once", {"AWB=1", "PGR?", "PGB?", "FGR?", "FGB?"}},
    };
    for (const auto& c : cases) {
        ClearSent();
        Choose(ctl::kBalanceWhiteAutoMode, c.entry);
        EXPECT_EQ(Sent(), c.sent) << c.entry;
    }
    EXPECT_EQ(Selected(ctl::kBalanceWhiteAutoMode), "Off");  // after the one-shot
}

TEST_F(TriggerExposureGainTest, GainAutoOnceRereadsAnalogAllAndShowsOff) {
    Start(0);
    Choose(ctl::kGainAutoMode, "Once");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    // The set is followed by the analog-all read. The page never sends AGC=0 to end the one-shot,
    // and still shows Off.
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"AGC=1", "FGA?"}));
    EXPECT_FALSE(WasSent("AGC=0"));
    EXPECT_EQ(Selected(ctl::kGainAutoMode), "Off");
    // The field shows the gain the table read back after the one-shot.
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text,
              std::to_string(Table().GetDataValue(ctl::kGainAnalogAll)));
    EXPECT_FALSE(Control(ctl::kGainAutoMax).enabled);

    ClearSent();
    Choose(ctl::kGainAutoMode, "Continuous");
    // Continuous is read back with AGC? instead of rereading the gain, and it enables the auto
    // maximum and its spinner.
    EXPECT_EQ(Sent(), (Lines{"AGC=2", "AGC?"}));
    EXPECT_TRUE(Control(ctl::kGainAutoMax).enabled);
    EXPECT_TRUE(Control(ctl::kGainAutoMaxSpin).enabled);
}

TEST_F(TriggerExposureGainTest, ExposureAutoOnceRereadsTheFourExposureTimes) {
    Start(0, {"EM=1"});  // exposure auto is live in timed exposure mode
    Choose(ctl::kExposureAutoMode, "Once");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 5),
              (Lines{"ASC=1", "PE?", "PER?", "PEG?", "PEB?"}));
    EXPECT_EQ(Selected(ctl::kExposureAutoMode), "Off");
}

TEST_F(TriggerExposureGainTest, ExposureAutoContinuousLocksTheExposureTimesInUse) {
    Start(0, {"ETM=1", "EM=1"});
    // ETM=1 makes the colour times the ones in use, so they are the ones Continuous disables along
    // with the time mode.
    Choose(ctl::kExposureAutoMode, "Continuous");
    EXPECT_TRUE(Control(ctl::kExposureAutoMin).enabled);
    EXPECT_TRUE(Control(ctl::kExposureAutoMinSpin).enabled);
    EXPECT_FALSE(Control(ctl::kExposureTimeRed).enabled);
    EXPECT_FALSE(Control(ctl::kExposureTimeGreenSpin).enabled);
    EXPECT_FALSE(Control(ctl::kExposureTimeMode).enabled);
    Choose(ctl::kExposureAutoMode, "Off");
    EXPECT_FALSE(Control(ctl::kExposureAutoMin).enabled);
    EXPECT_TRUE(Control(ctl::kExposureTimeGreen).enabled);
    EXPECT_TRUE(Control(ctl::kExposureTimeBlueSpin).enabled);
    EXPECT_TRUE(Control(ctl::kExposureTimeMode).enabled);
}

TEST_F(TriggerExposureGainTest, ExposureTimeModeSwitchesTheTriggerAndSequencerExposures) {
    Start(0);
    // The same switch also moves the sequencer entry between its common and colour exposure
    // fields.
    Choose(ctl::kExposureTimeMode, "Individual");
    EXPECT_TRUE(WasSent("ETM=1"));
    EXPECT_FALSE(Control(ctl::kExposureTimeCommon).enabled);
    EXPECT_TRUE(Control(ctl::kExposureTimeRed).enabled);
    EXPECT_FALSE(Control(ctl::kSequencerSettingsCommonExposureTime).enabled);
    EXPECT_TRUE(Control(ctl::kSequencerSettingsRedExposureTime).enabled);
    EXPECT_TRUE(Control(ctl::kSequencerSettingsRedExposureTimeSpin).enabled);
    Choose(ctl::kExposureTimeMode, "Common");
    EXPECT_TRUE(Control(ctl::kExposureTimeCommon).enabled);
    EXPECT_FALSE(Control(ctl::kExposureTimeBlue).enabled);
    EXPECT_TRUE(Control(ctl::kSequencerSettingsCommonExposureTime).enabled);
    EXPECT_FALSE(Control(ctl::kSequencerSettingsRedExposureTime).enabled);
}

TEST_F(TriggerExposureGainTest, IndividualGainSwitchesAndReRangesTheGains) {
    Start(0);
    // Off after the reload: red and blue run 47 ... 400, analog all is usable.
    EXPECT_EQ(Control(ctl::kGainAnalogRedSpin).rangeMin, 47);
    EXPECT_EQ(Control(ctl::kGainAnalogBlueSpin).rangeMax, 400);
    EXPECT_TRUE(Control(ctl::kGainAnalogAll).enabled);
    EXPECT_FALSE(Control(ctl::kGainAnalogGreen).enabled);

    Choose(ctl::kGainIndividualMode, "On");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    // The set is followed by reads of the red, green and blue gains.
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4), (Lines{"IGM=1", "FGR?", "FGG?", "FGB?"}));
    int minValue = 0, maxValue = 0;
    // The table's range for red, 100 ... 6400, is what the spinners below take over.
    ASSERT_TRUE(Table().GetMinMax(ctl::kGainAnalogRed, minValue, maxValue));
    EXPECT_EQ(minValue, 100);
    EXPECT_EQ(maxValue, 6400);
    EXPECT_EQ(Control(ctl::kGainAnalogBlueSpin).rangeMin, 100);  // analog blue's spinner
    EXPECT_EQ(Control(ctl::kGainAnalogBlueSpin).rangeMax, 6400);
    EXPECT_FALSE(Control(ctl::kGainAnalogAll).enabled);
    EXPECT_FALSE(Control(ctl::kGainAnalogAllSpin).enabled);
    EXPECT_TRUE(Control(ctl::kGainAnalogGreen).enabled);
    EXPECT_FALSE(Control(ctl::kSequencerSettingsAnalogAllGain).enabled);
    EXPECT_TRUE(Control(ctl::kSequencerSettingsAnalogGreenGain).enabled);
    EXPECT_EQ(Control(ctl::kSequencerSettingsAnalogGreenGainSpin).rangeMin,
              100);  // the sequencer's ranges follow
    // The blue field shows the value the table read back after the switch.
    EXPECT_EQ(Control(ctl::kGainAnalogBlue).text,
              std::to_string(Table().GetDataValue(ctl::kGainAnalogBlue)));
}

TEST_F(TriggerExposureGainTest, SoftTriggerSendsStrg) {
    Start(0);
    Click(ctl::kTriggerSoftTriggerButton);
    // The button sends exactly one line and reads nothing back.
    EXPECT_EQ(Sent(), Lines{"STRG=0"});
}

TEST_F(TriggerExposureGainTest, ReloadAppliesTheEnableRulesInOrder) {
    // Trigger mode runs after exposure mode: with exposure Timed and trigger On the exposure
    // option is enabled by the trigger rule, and the period is locked.
    Start(0, {"EM=1", "TM=1", "AGC=2", "ASC=2"});
    EXPECT_TRUE(Control(ctl::kExposureOption).enabled);
    EXPECT_FALSE(Control(ctl::kFrameRatePeriod).enabled);
    EXPECT_TRUE(Control(ctl::kGainAutoMax).enabled);
    EXPECT_TRUE(Control(ctl::kExposureAutoMin).enabled);
    EXPECT_FALSE(Control(ctl::kExposureTimeMode).enabled);  // exposure auto drives the times
    EXPECT_FALSE(Control(ctl::kSequencerControlResetButton)
                     .enabled);  // sequencer reset while the sequencer is off

    // Exposure Off: nothing to time or trigger; the trigger rule, applied later, locks the
    // period again.
    Start(0, {"EM=0", "TM=1"});
    EXPECT_FALSE(Control(ctl::kTriggerMode).enabled);
    EXPECT_FALSE(Control(ctl::kExposureOption).enabled);
    EXPECT_FALSE(Control(ctl::kFrameRatePeriod).enabled);
}

}  // namespace
}  // namespace zz::test
