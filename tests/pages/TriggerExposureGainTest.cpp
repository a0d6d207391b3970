// The trigger, exposure, gain and white-balance half of the first tab page against the simulated
// camera: the special handlers, the white-balance list, the enable rules and their reload order.
#include <string>
#include <vector>

#include "PagesFixture.h"

namespace zz::test {
namespace {

constexpr int kTriggerMode = 1341, kPeriod = 1363, kExposureMode = 1337, kExposureOption = 2541;
constexpr int kExposureTimeMode = 1368, kExposureCommon = 1338, kExposureRed = 1343;
constexpr int kExposureGreen = 1345, kExposureBlue = 1347;
constexpr int kIndividualGain = 2542, kAnalogAll = 1055, kAnalogRed = 1787, kAnalogGreen = 1789;
constexpr int kAnalogBlue = 1791, kGainAuto = 2539, kGainAutoLabel = 1020, kGainAutoMax = 1369;
constexpr int kWhiteBalance = 1580, kWhiteBalanceLabel = 1803, kExposureAuto = 2538;
constexpr int kExposureAutoMin = 1377, kSoftTrigger = 1882;
constexpr int kSequencerCommon = 2795, kSequencerRed = 2912, kSequencerAll = 2793;
constexpr int kSequencerGreen = 2918;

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
        {"Common", kExposureCommon, "0", "PE=1", "1"},
        {"Common", kExposureCommon, "9000000", "PE=8000000", "8000000"},
        {"Individual", kExposureBlue, "-5", "PEB=1", "1"},
        {"Common", kPeriod, "12345678", "AR=8000000", "8000000"},
        {"Common", kPeriod, "0", "AR=1", "1"},
    };
    for (const auto& c : cases) {
        if (Selected(kExposureTimeMode) != c.timeMode) Choose(kExposureTimeMode, c.timeMode);
        ClearSent();
        Type(c.field, c.typed);
        ASSERT_FALSE(Sent().empty()) << c.typed;
        EXPECT_EQ(Sent().front(), c.sent) << c.typed;
        EXPECT_EQ(Control(c.field).text, c.shown) << c.typed;
    }
}

TEST_F(TriggerExposureGainTest, ExposureModeIsRefusedWhileExposureAutoIsContinuous) {
    Start(0, {"EM=1", "ASC=2"});
    ASSERT_EQ(Selected(kExposureAuto), "Continuous");
    ASSERT_EQ(Selected(kExposureMode), "Timed");
    for (const char* mode : {"Off", "TriggerWidth", "Timed"}) {
        sink.Clear();
        Choose(kExposureMode, mode);
        ASSERT_EQ(sink.messages.size(), 1u) << mode;
        EXPECT_EQ(sink.messages[0].text, "Please Set Exposure Auto to Off");
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(Selected(kExposureMode), "Timed") << mode;
        EXPECT_EQ(Table().GetDataValue(kExposureMode), 1);
    }
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(TriggerExposureGainTest, ExposureModeSendsItAndTakesTheTriggerAndOptionBack) {
    Start(0);
    Choose(kExposureMode, "Timed");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 3), (Lines{"EM=1", "TM?", "EMOP?"}));
    EXPECT_EQ(Table().GetDataValue(kExposureMode), 1);
    EXPECT_EQ(Table().GetSentValue(kExposureMode), 1);
    // Timed: the common exposure, exposure auto and trigger mode become usable.
    EXPECT_TRUE(Control(kExposureCommon).enabled);
    EXPECT_TRUE(Control(kExposureAuto).enabled);
    EXPECT_TRUE(Control(kTriggerMode).enabled);

    Choose(kExposureMode, "TriggerWidth");
    EXPECT_FALSE(Control(kExposureCommon).enabled);
    EXPECT_FALSE(Control(kTriggerMode).enabled);
    EXPECT_FALSE(Control(kPeriod).enabled);
    Choose(kExposureMode, "Off");
    EXPECT_TRUE(Control(kPeriod).enabled);
    EXPECT_FALSE(Control(kExposureOption).enabled);
}

TEST_F(TriggerExposureGainTest, TriggerModeSendsItRereadsTheOptionAndSwitchesThePeriod) {
    Start(0, {"EM=1"});
    Choose(kTriggerMode, "On");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"TM=1", "EMOP?"}));
    EXPECT_FALSE(Control(kPeriod).enabled);
    EXPECT_FALSE(Control(1364).enabled);
    EXPECT_TRUE(Control(kExposureOption).enabled);  // exposure mode is Timed
    EXPECT_EQ(Table().GetSentValue(kTriggerMode), 1);

    Choose(kTriggerMode, "Off");
    EXPECT_TRUE(Control(kPeriod).enabled);
    EXPECT_FALSE(Control(kExposureOption).enabled);
}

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
        Choose(kIndividualGain, c.individualGain);
        Choose(kExposureTimeMode, c.exposureTime);
        const std::string name = std::string(c.individualGain) + "/" + c.exposureTime;
        EXPECT_EQ(Entries(kWhiteBalance), c.entries) << name;
        EXPECT_EQ(Control(kWhiteBalance).enabled, c.listEnabled) << name;
        EXPECT_EQ(Control(kWhiteBalanceLabel).enabled, c.listEnabled) << name;
        EXPECT_EQ(Control(kGainAuto).enabled, c.gainAutoEnabled) << name;
        EXPECT_EQ(Control(kGainAutoLabel).enabled, c.gainAutoEnabled) << name;
    }
}

TEST_F(TriggerExposureGainTest, ReloadBuildsTheWhiteBalanceListFromTheCamera) {
    Start(0, {"IGM=1", "ETM=1"});
    EXPECT_EQ(Entries(kWhiteBalance), (Lines{"Off", "ExposureOnce", "ExposureContinuous"}));
    EXPECT_EQ(Selected(kWhiteBalance), "Off");
}

TEST_F(TriggerExposureGainTest, ExposureOnceBalancesRereadsTheGainsAndShowsOff) {
    Start(0, {"IGM=1", "ETM=1"});
    Choose(kWhiteBalance, "ExposureOnce");
    EXPECT_EQ(Sent(), (Lines{"AWB=3", "PGR?", "PGB?", "FGR?", "FGB?"}));
    EXPECT_EQ(Selected(kWhiteBalance), "Off");
    EXPECT_EQ(Table().GetDataValue(kWhiteBalance), 0);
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
        Choose(kWhiteBalance, c.entry);
        EXPECT_EQ(Sent(), c.sent) << c.entry;
    }
    EXPECT_EQ(Selected(kWhiteBalance), "Off");  // after the one-shot
}

TEST_F(TriggerExposureGainTest, GainAutoOnceRereadsAnalogAllAndShowsOff) {
    Start(0);
    Choose(kGainAuto, "Once");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"AGC=1", "FGA?"}));
    EXPECT_FALSE(WasSent("AGC=0"));
    EXPECT_EQ(Selected(kGainAuto), "Off");
    EXPECT_EQ(Control(kAnalogAll).text, std::to_string(Table().GetDataValue(kAnalogAll)));
    EXPECT_FALSE(Control(kGainAutoMax).enabled);

    ClearSent();
    Choose(kGainAuto, "Continuous");
    EXPECT_EQ(Sent(), (Lines{"AGC=2", "AGC?"}));
    EXPECT_TRUE(Control(kGainAutoMax).enabled);
    EXPECT_TRUE(Control(1373).enabled);
}

TEST_F(TriggerExposureGainTest, ExposureAutoOnceRereadsTheFourExposureTimes) {
    Start(0, {"EM=1"});  // exposure auto is live in timed exposure mode
    Choose(kExposureAuto, "Once");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 5),
              (Lines{"ASC=1", "PE?", "PER?", "PEG?", "PEB?"}));
    EXPECT_EQ(Selected(kExposureAuto), "Off");
}

TEST_F(TriggerExposureGainTest, ExposureAutoContinuousLocksTheExposureTimesInUse) {
    Start(0, {"ETM=1", "EM=1"});
    Choose(kExposureAuto, "Continuous");
    EXPECT_TRUE(Control(kExposureAutoMin).enabled);
    EXPECT_TRUE(Control(1380).enabled);
    EXPECT_FALSE(Control(kExposureRed).enabled);
    EXPECT_FALSE(Control(1346).enabled);
    EXPECT_FALSE(Control(kExposureTimeMode).enabled);
    Choose(kExposureAuto, "Off");
    EXPECT_FALSE(Control(kExposureAutoMin).enabled);
    EXPECT_TRUE(Control(kExposureGreen).enabled);
    EXPECT_TRUE(Control(1348).enabled);
    EXPECT_TRUE(Control(kExposureTimeMode).enabled);
}

TEST_F(TriggerExposureGainTest, ExposureTimeModeSwitchesTheTriggerAndSequencerExposures) {
    Start(0);
    Choose(kExposureTimeMode, "Individual");
    EXPECT_TRUE(WasSent("ETM=1"));
    EXPECT_FALSE(Control(kExposureCommon).enabled);
    EXPECT_TRUE(Control(kExposureRed).enabled);
    EXPECT_FALSE(Control(kSequencerCommon).enabled);
    EXPECT_TRUE(Control(kSequencerRed).enabled);
    EXPECT_TRUE(Control(2913).enabled);
    Choose(kExposureTimeMode, "Common");
    EXPECT_TRUE(Control(kExposureCommon).enabled);
    EXPECT_FALSE(Control(kExposureBlue).enabled);
    EXPECT_TRUE(Control(kSequencerCommon).enabled);
    EXPECT_FALSE(Control(kSequencerRed).enabled);
}

TEST_F(TriggerExposureGainTest, IndividualGainSwitchesAndReRangesTheGains) {
    Start(0);
    // Off after the reload: red and blue run 47 ... 400, analog all is usable.
    EXPECT_EQ(Control(1794).rangeMin, 47);
    EXPECT_EQ(Control(1800).rangeMax, 400);
    EXPECT_TRUE(Control(kAnalogAll).enabled);
    EXPECT_FALSE(Control(kAnalogGreen).enabled);

    Choose(kIndividualGain, "On");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4), (Lines{"IGM=1", "FGR?", "FGG?", "FGB?"}));
    int minValue = 0, maxValue = 0;
    ASSERT_TRUE(Table().GetMinMax(kAnalogRed, minValue, maxValue));
    EXPECT_EQ(minValue, 100);
    EXPECT_EQ(maxValue, 6400);
    EXPECT_EQ(Control(1800).rangeMin, 100);  // analog blue's spinner
    EXPECT_EQ(Control(1800).rangeMax, 6400);
    EXPECT_FALSE(Control(kAnalogAll).enabled);
    EXPECT_FALSE(Control(1059).enabled);
    EXPECT_TRUE(Control(kAnalogGreen).enabled);
    EXPECT_FALSE(Control(kSequencerAll).enabled);
    EXPECT_TRUE(Control(kSequencerGreen).enabled);
    EXPECT_EQ(Control(2919).rangeMin, 100);  // the sequencer's ranges follow
    EXPECT_EQ(Control(kAnalogBlue).text, std::to_string(Table().GetDataValue(kAnalogBlue)));
}

TEST_F(TriggerExposureGainTest, SoftTriggerSendsStrg) {
    Start(0);
    Click(kSoftTrigger);
    EXPECT_EQ(Sent(), Lines{"STRG=0"});
}

TEST_F(TriggerExposureGainTest, ReloadAppliesTheEnableRulesInOrder) {
    // Trigger mode runs after exposure mode: with exposure Timed and trigger On the exposure
    // option is enabled by the trigger rule, and the period is locked.
    Start(0, {"EM=1", "TM=1", "AGC=2", "ASC=2"});
    EXPECT_TRUE(Control(kExposureOption).enabled);
    EXPECT_FALSE(Control(kPeriod).enabled);
    EXPECT_TRUE(Control(kGainAutoMax).enabled);
    EXPECT_TRUE(Control(kExposureAutoMin).enabled);
    EXPECT_FALSE(Control(kExposureTimeMode).enabled);  // exposure auto drives the times
    EXPECT_FALSE(Control(2571).enabled);               // sequencer reset while the sequencer is off

    // Exposure Off: nothing to time or trigger; the trigger rule, applied later, locks the
    // period again.
    Start(0, {"EM=0", "TM=1"});
    EXPECT_FALSE(Control(kTriggerMode).enabled);
    EXPECT_FALSE(Control(kExposureOption).enabled);
    EXPECT_FALSE(Control(kPeriod).enabled);
}

}  // namespace
}  // namespace zz::test
