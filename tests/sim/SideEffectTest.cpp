// What the camera does on its own: regions, one-shot functions, results, counters, user sets,
// identifiers, the gamma-table stream.
#include "SimFixture.h"

namespace zz::sim::test {
namespace {

// One parameterised region case: the model, the lines to send, and the expected region afterwards.
struct RegionCase {
    const char* name;
    int model;
    std::vector<const char*> setup;
    // Expected WTC, OFC, HTL, OFL afterwards.
    int width, offsetX, height, offsetY;
};

// gtest prints the case by its name.
std::ostream& operator<<(std::ostream& out, const RegionCase& c) { return out << c.name; }

// Examples. Setting OFC=2000 with WTC=1000 pulls the offset back to 2464 - 1000 = 1464. Raising
// WTC to 2000 at offset 1000 moves the region to 2464 - 2000 = 464. With HB=2, WTC=2000 is cut to
// 2464 / 2 = 1232. Going back from HB=2 to HB=1 doubles 700 and 532 to 1400 and 1064.
const RegionCase kRegionCases[] = {
    {"FullSensor", 0, {}, 2464, 0, 2056, 0},
    {"HorizontalBinningHalves", 0, {"WTC=1000", "OFC=400", "HB=2"}, 500, 200, 2056, 0},
    {"VerticalBinningHalves", 0, {"HTL=1000", "OFL=200", "VB=2"}, 2464, 0, 500, 100},
    {"BinningBackDoubles", 0, {"WTC=1000", "OFC=400", "HB=2", "HB=1"}, 1000, 400, 2056, 0},
    {"BinningTwiceKeepsValue", 0, {"WTC=1000", "HB=2", "HB=2"}, 500, 0, 2056, 0},
    {"BinnedWidthMayGoBelow96", 0, {"HB=2", "WTC=48"}, 48, 0, 2056, 0},
    {"BinnedRegionStaysInside", 0, {"HB=2", "WTC=2000"}, 1232, 0, 2056, 0},
    {"DoublingKeepsPlace", 0, {"HB=2", "WTC=700", "OFC=532", "HB=1"}, 1400, 1064, 2056, 0},
    {"WidthThatDoesNotFitMovesRegion", 0, {"WTC=1000", "OFC=1000", "WTC=2000"}, 2000, 464, 2056, 0},
    {"OffsetThatDoesNotFitIsPulledBack", 0, {"WTC=1000", "OFC=2000"}, 1000, 1464, 2056, 0},
    {"HeightThatDoesNotFitMovesRegion", 1, {"HTL=500", "OFL=500", "HTL=1000"}, 1456, 0, 1000, 88},
    {"WidthBelowMinimum", 0, {"WTC=10"}, 96, 0, 2056, 0},
    {"WidthAboveSensorModel1", 1, {"WTC=2464"}, 1456, 0, 1088, 0},
    {"NegativeOffset", 0, {"OFL=-5"}, 2464, 0, 2056, 0},
};

// Fixture that runs each kRegionCases entry as its own test.
class RegionTest : public ::testing::TestWithParam<RegionCase> {};

// Each case runs on a fresh port, then reads back all four region values.
TEST_P(RegionTest, StaysInsideTheSensor) {
    const RegionCase& c = GetParam();
    SimulatedPort port(c.model);
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(port.DevicePath()));
    // Every setup line must be accepted, even one whose value is then changed to fit the sensor.
    for (const char* line : c.setup) ASSERT_EQ(client.Request(line), "COMPLETE") << line;
    EXPECT_EQ(client.Request("WTC?"), "WTC=" + std::to_string(c.width));
    EXPECT_EQ(client.Request("OFC?"), "OFC=" + std::to_string(c.offsetX));
    EXPECT_EQ(client.Request("HTL?"), "HTL=" + std::to_string(c.height));
    EXPECT_EQ(client.Request("OFL?"), "OFL=" + std::to_string(c.offsetY));
}

// Each test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Sim, RegionTest, ::testing::ValuesIn(kRegionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Vertical binning on one sequencer entry halves that entry's height and offset, and leaves the
// other entries alone.
TEST_F(SimPortTest, SequencerEntryBinningRescalesItsRegion) {
    ASSERT_EQ(Ask("SQH7=1000"), "COMPLETE");
    ASSERT_EQ(Ask("SQOY7=200"), "COMPLETE");
    // Height 1000 and offset 200 become 500 and 100.
    ASSERT_EQ(Ask("SQVB7=2"), "COMPLETE");
    EXPECT_EQ(Ask("SQH7?"), "SQH7=500");
    EXPECT_EQ(Ask("SQOY7?"), "SQOY7=100");
    // Entry 8 keeps model 0's full height of 2056.
    EXPECT_EQ(Ask("SQH8?"), "SQH8=2056");
    ASSERT_EQ(Ask("SQVB7=5"), "COMPLETE");  // clamped to 2: nothing changes
    EXPECT_EQ(Ask("SQVB7?"), "SQVB7=2");
    EXPECT_EQ(Ask("SQH7?"), "SQH7=500");
}

// A multi-ROI offset is pulled back so that the region stays inside the 2464-pixel sensor width.
TEST_F(SimPortTest, MultiRoiRegionsStayInsideTheSensor) {
    // The width still covers the whole sensor here, so the only offset that fits is 0.
    ASSERT_EQ(Ask("MROX3=2000"), "COMPLETE");
    EXPECT_EQ(Ask("MROX3?"), "MROX3=0");  // full width: nowhere to move
    ASSERT_EQ(Ask("MRW3=400"), "COMPLETE");
    // With width 400, an offset of 2200 is pulled back to 2464 - 400 = 2064.
    ASSERT_EQ(Ask("MROX3=2200"), "COMPLETE");
    EXPECT_EQ(Ask("MROX3?"), "MROX3=2064");
}

// On model 1, exposure stays as set with binning on one axis, and is raised to at least 3 once
// both axes are binned.
TEST(SimExposureFloor, Model1WithFullBinningRaisesExposureToThree) {
    SimulatedPort port(1);
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(port.DevicePath()));
    ASSERT_EQ(client.Request("PE=1"), "COMPLETE");
    ASSERT_EQ(client.Request("HB=2"), "COMPLETE");
    EXPECT_EQ(client.Request("PE?"), "PE=1");
    // With both HB and VB at 2, PE=1 reads back as 3.
    ASSERT_EQ(client.Request("VB=2"), "COMPLETE");
    EXPECT_EQ(client.Request("PE?"), "PE=3");
    // Values written after that are raised to 3 as well.
    ASSERT_EQ(client.Request("PER=2"), "COMPLETE");
    EXPECT_EQ(client.Request("PER?"), "PER=3");
}

// AGC=1 runs once and falls back to 0, and the analog gain is changed at the same time.
TEST_F(SimPortTest, OneShotGainSetsAnalogGainAndFallsBackToOff) {
    // With AGCF=50 set first, the one-shot run leaves FGA at 200.
    ASSERT_EQ(Ask("AGCF=50"), "COMPLETE");
    ASSERT_EQ(Ask("AGC=1"), "COMPLETE");
    EXPECT_EQ(Ask("AGC?"), "AGC=0");
    EXPECT_EQ(Ask("FGA?"), "FGA=200");
    // AGC=2 is kept as written, unlike AGC=1.
    ASSERT_EQ(Ask("AGC=2"), "COMPLETE");
    EXPECT_EQ(Ask("AGC?"), "AGC=2");
}

// ASC=1 runs once, falls back to 0, and sets all four exposure values to 5000.
TEST_F(SimPortTest, OneShotExposureSetsAllFourExposures) {
    ASSERT_EQ(Ask("ASC=1"), "COMPLETE");
    EXPECT_EQ(Ask("ASC?"), "ASC=0");
    for (const char* mn : {"PE", "PER", "PEG", "PEB"})
        EXPECT_EQ(Ask(std::string(mn) + "?"), std::string(mn) + "=5000");
}

// AWB=1 runs once, sets the red and blue gains, and records a result in AWRS.
TEST_F(SimPortTest, OneShotWhiteBalanceChangesGainsAndReportsSuccess) {
    EXPECT_EQ(Ask("AWRS?"), "AWRS=0");
    ASSERT_EQ(Ask("AWB=1"), "COMPLETE");
    EXPECT_EQ(Ask("AWB?"), "AWB=0");
    EXPECT_EQ(Ask("PGR?"), "PGR=104");
    EXPECT_EQ(Ask("PGB?"), "PGB=97");
    // AWRS changes from 0 to 3 after the run and can only be read.
    EXPECT_EQ(Ask("AWRS?"), "AWRS=3");
    EXPECT_EQ(Ask("AWRS=0"), "ERR Read only");
}

// AWB=3 balances by exposure, taking PEG as the base: 1000 × 104 / 100 = 1040 for red and 1000 ×
// 97 / 100 = 970 for blue.
TEST_F(SimPortTest, ExposureWhiteBalanceChangesRedAndBlueExposures) {
    ASSERT_EQ(Ask("PEG=1000"), "COMPLETE");
    ASSERT_EQ(Ask("AWB=3"), "COMPLETE");
    EXPECT_EQ(Ask("AWB?"), "AWB=0");
    // 104 and 97 are the same figures that the gain balance above writes to PGR and PGB.
    EXPECT_EQ(Ask("PER?"), "PER=1040");
    EXPECT_EQ(Ask("PEB?"), "PEB=970");
    ASSERT_EQ(Ask("AWB=6"), "COMPLETE");  // a preset stays
    EXPECT_EQ(Ask("AWB?"), "AWB=6");
}

// RS=0 runs shading calibration, and SDRS changes from 0 to 1.
TEST_F(SimPortTest, ShadingCalibrationSucceeds) {
    EXPECT_EQ(Ask("SDRS?"), "SDRS=0");
    ASSERT_EQ(Ask("RS=0"), "COMPLETE");
    EXPECT_EQ(Ask("SDRS?"), "SDRS=1");
}

// A detection run with threshold 100 fills the red and blue blemish lists and sets BMR to 1.
TEST_F(SimPortTest, BlemishDetectionFillsTheListsAndReportsSuccess) {
    ASSERT_EQ(Ask("BMTHWB=100"), "COMPLETE");
    ASSERT_EQ(Ask("BMRCW=1"), "COMPLETE");
    EXPECT_EQ(Ask("BMR?"), "BMR=1");
    EXPECT_EQ(Ask("BNUMR?"), "BNUMR=8");
    EXPECT_EQ(Ask("BNUMB?"), "BNUMB=2");
    // The total of 18 is more than the red 8 and blue 2 added together.
    EXPECT_EQ(Ask("BNUM?"), "BNUM=18");
    // The first red blemish is found at x 293, y 197. Only 8 red entries exist, so entry 9 reads
    // -1.
    EXPECT_EQ(Ask("BMPXWR?1"), "BMPXWR=293");
    EXPECT_EQ(Ask("BMPYWR?1"), "BMPYWR=197");
    EXPECT_EQ(Ask("BMPXWR?9"), "BMPXWR=-1");
    // Clearing entry 1 removes one red blemish, taking the count from 8 to 7.
    ASSERT_EQ(Ask("BMCLRR=1"), "COMPLETE");
    EXPECT_EQ(Ask("BNUMR?"), "BNUMR=7");
    // Index 0 is refused, since blemish indexes start at 1.
    EXPECT_EQ(Ask("BMCLRR=0"), "ERR Bad parameter");
}

// Counter 0 counts every software trigger. Counter 1 counts only once TM=1 and TI=19 are set.
TEST_F(SimPortTest, SoftTriggerCountsFrameTriggerCounters) {
    ASSERT_EQ(Ask("CE0=1"), "COMPLETE");
    ASSERT_EQ(Ask("CE1=2"), "COMPLETE");
    // Three triggers take CV0 to 3.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Ask("STRG=0"), "COMPLETE");
    EXPECT_EQ(Ask("CV0?"), "CV0=3");
    EXPECT_EQ(Ask("CV1?"), "CV1=0");  // exposures start only in software trigger mode
    ASSERT_EQ(Ask("TM=1"), "COMPLETE");
    ASSERT_EQ(Ask("TI=19"), "COMPLETE");
    ASSERT_EQ(Ask("STRG=0"), "COMPLETE");
    EXPECT_EQ(Ask("CV0?"), "CV0=4");
    EXPECT_EQ(Ask("CV1?"), "CV1=1");
    // CR0 resets counter 0 alone, and CV1 keeps its 1.
    ASSERT_EQ(Ask("CR0=1"), "COMPLETE");
    EXPECT_EQ(Ask("CV0?"), "CV0=0");
    EXPECT_EQ(Ask("CV1?"), "CV1=1");
}

// SQRST puts the sequencer index at the start index set by SQSS.
TEST_F(SimPortTest, SequencerResetGoesToTheStartIndex) {
    ASSERT_EQ(Ask("SQSS=5"), "COMPLETE");
    ASSERT_EQ(Ask("SQRST=0"), "COMPLETE");
    EXPECT_EQ(Ask("SQIDX?"), "SQIDX=5");
}

// A temperature set through the camera object is reported unchanged by TMP0, negative values
// included.
TEST_F(SimPortTest, TemperatureFollowsConfiguration) {
    Cam().SetTemperature(-256);
    EXPECT_EQ(Ask("TMP0?"), "TMP0=-256");
}

// Values set through the camera object are what the four read-only queries report.
TEST_F(SimPortTest, ConfiguredIdentityValues) {
    Cam().SetSupportedRates(127);
    Cam().SetXmlVersion(213);
    Cam().SetFirmwareVersion("3.0.0.1");
    Cam().SetFpgaVersion("9.8.7.6");
    EXPECT_EQ(Ask("SBDRT?"), "SBDRT=127");
    EXPECT_EQ(Ask("XMLVR?"), "XMLVR=213");
    EXPECT_EQ(Ask("VN?"), "VN=3.0.0.1");
    EXPECT_EQ(Ask("FPVN?"), "FPVN=9.8.7.6");
}

// SA stores the current settings into an area and LD loads them back. Settings changed after the
// store are replaced on load, while counters are not touched.
TEST_F(SimPortTest, UserSetsStoreAndLoadEverySetting) {
    ASSERT_EQ(Ask("GA=11"), "COMPLETE");
    ASSERT_EQ(Ask("SQW5=1024"), "COMPLETE");
    ASSERT_EQ(Ask("LUTR=3,33"), "COMPLETE");
    ASSERT_EQ(Ask("BMPXWR=2,22"), "COMPLETE");
    // Area 2 now holds GA 11, SQW5 1024, LUTR 3 = 33 and BMPXWR 2 = 22.
    ASSERT_EQ(Ask("SA=2"), "COMPLETE");
    ASSERT_EQ(Ask("GA=99"), "COMPLETE");
    ASSERT_EQ(Ask("SQW5=512"), "COMPLETE");
    ASSERT_EQ(Ask("LUTR=3,0"), "COMPLETE");
    ASSERT_EQ(Ask("CE0=1"), "COMPLETE");
    ASSERT_EQ(Ask("STRG=0"), "COMPLETE");
    // Loading area 2 undoes GA=99, SQW5=512 and LUTR=3,0.
    ASSERT_EQ(Ask("LD=2"), "COMPLETE");
    EXPECT_EQ(Ask("GA?"), "GA=11");
    EXPECT_EQ(Ask("SQW5?"), "SQW5=1024");
    EXPECT_EQ(Ask("LUTR?3"), "LUTR=33");
    EXPECT_EQ(Ask("BMPXWR?2"), "BMPXWR=22");
    EXPECT_EQ(Ask("CV0?"), "CV0=1");  // counters are not settings
    // An area never stored holds the defaults.
    ASSERT_EQ(Ask("LD=3"), "COMPLETE");
    EXPECT_EQ(Ask("GA?"), "GA=0");
    // 4 is refused as an area for SA, and -1 is refused for LD.
    EXPECT_EQ(Ask("SA=4"), "ERR Bad parameter");
    EXPECT_EQ(Ask("LD=-1"), "ERR Bad parameter");
}

// CRS00=1 returns every setting to what area 0 holds at power on, and clears the shading result.
TEST_F(SimPortTest, ResetReturnsToPowerOnStateOfArea0) {
    ASSERT_EQ(Ask("GA=11"), "COMPLETE");
    ASSERT_EQ(Ask("RS=0"), "COMPLETE");
    // Area 0 was never stored yet, so GA goes back to its default of 0.
    ASSERT_EQ(Ask("CRS00=1"), "COMPLETE");
    EXPECT_EQ(Ask("GA?"), "GA=0");
    EXPECT_EQ(Ask("SDRS?"), "SDRS=0");
    ASSERT_EQ(Ask("GA=12"), "COMPLETE");
    // Once GA=12 is stored in area 0, the next reset brings back 12 instead of 0.
    ASSERT_EQ(Ask("SA00=0"), "COMPLETE");
    ASSERT_EQ(Ask("GA=13"), "COMPLETE");
    ASSERT_EQ(Ask("CRS00=1"), "COMPLETE");
    EXPECT_EQ(Ask("GA?"), "GA=12");
    // UD was never set in this test, so it reads empty.
    EXPECT_EQ(Ask("UD?"), "UD=");
}

// Each accepted ULCK allows at most one ID attempt. A wrong number or an ID that is refused still
// leaves ID locked.
TEST_F(SimPortTest, CameraIdNeedsTheUnlockNumberForEachWrite) {
    EXPECT_EQ(Ask("ID?"), "ID=ZZSIM00001");
    EXPECT_EQ(Ask("ID=NEWID"), "ERR Locked");
    EXPECT_EQ(Ask("ULCK=12345"), "ERR Wrong unlock number");
    EXPECT_EQ(Ask("ID=NEWID"), "ERR Locked");
    // The unlock number is given as a plain decimal, and nothing else in the test explains it.
    EXPECT_EQ(Ask("ULCK=1515870810"), "COMPLETE");
    EXPECT_EQ(Ask("ID=newid"), "COMPLETE");
    EXPECT_EQ(Ask("ID?"), "ID=newid");
    // The write of "newid" used up the unlock.
    EXPECT_EQ(Ask("ID=AGAIN"), "ERR Locked");
    EXPECT_EQ(Ask("ULCK=1515870810"), "COMPLETE");
    // Eleven characters are refused, and the unlock is used up all the same, as the next line
    // shows.
    EXPECT_EQ(Ask("ID=ELEVENCHARS"), "ERR Bad parameter");
    EXPECT_EQ(Ask("ID=AGAIN"), "ERR Locked");
    // After SetUnlockNumber, only the new number unlocks, and the old one is refused.
    Cam().SetUnlockNumber(42);
    EXPECT_EQ(Ask("ULCK=1515870810"), "ERR Wrong unlock number");
    EXPECT_EQ(Ask("ULCK=42"), "COMPLETE");
    // Ten characters are accepted.
    EXPECT_EQ(Ask("ID=0123456789"), "COMPLETE");
    EXPECT_EQ(Ask("ID?"), "ID=0123456789");
}

// Each LUTSR? read returns the next of 32 red gamma entries. After entry 31 it starts again at
// entry 0.
TEST_F(SimPortTest, GammaStreamReadsSuccessiveEntriesAndWraps) {
    std::vector<std::string> first;
    // 33 reads: entries 0 to 31, then entry 0 again.
    for (int i = 0; i < 33; ++i) first.push_back(Ask("LUTSR?"));
    EXPECT_EQ(first[0], "LUTSR=0");
    EXPECT_EQ(first[1], "LUTSR=132");
    EXPECT_EQ(first[31], "LUTSR=4095");
    EXPECT_EQ(first[32], "LUTSR=0");  // wrapped
    // Reading continues from where it stopped, so this is entry 1.
    EXPECT_EQ(Ask("LUTSR?"), "LUTSR=132");
    EXPECT_EQ(Ask("GA?"), "GA=0");  // any other request starts again at entry 0
    EXPECT_EQ(Ask("LUTSR?"), "LUTSR=0");
}

// Successive LUTSG writes fill entries 0 to 31 in order. The 33rd write wraps around and replaces
// entry 0.
TEST_F(SimPortTest, GammaStreamWritesOneChannelAtEntryZero) {
    // Entry k receives the value 1000 + k.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(Ask("LUTSG=" + std::to_string(1000 + i)), "COMPLETE");
    // 9999 is clamped to the largest entry value, 4095.
    EXPECT_EQ(Ask("LUTSG=9999"), "COMPLETE");  // wraps to entry 0, clamped
    // Switching from writing to reading starts at entry 0, and entry 1 still holds 1001.
    EXPECT_EQ(Ask("LUTSG?"), "LUTSG=4095");
    EXPECT_EQ(Ask("LUTSG?"), "LUTSG=1001");
    EXPECT_EQ(Ask("LUTSR?"), "LUTSR=0");  // another channel restarts and is untouched
    EXPECT_EQ(Ask("LUTSR?"), "LUTSR=132");
}

// After writes, the first read of the same channel starts again at entry 0.
TEST_F(SimPortTest, GammaWriteThenReadStartsTheReadAtEntryZero) {
    ASSERT_EQ(Ask("LUTSB=7"), "COMPLETE");
    ASSERT_EQ(Ask("LUTSB=8"), "COMPLETE");
    // Entries 0 and 1 return 7 and 8, the values written to them.
    EXPECT_EQ(Ask("LUTSB?"), "LUTSB=7");
    EXPECT_EQ(Ask("LUTSB?"), "LUTSB=8");
}

// The model name decides the model number and the sensor size. An unknown name gets model 3 with
// model 2's sensor.
TEST(SimModel, NameDecidesModelAndSensor) {
    struct Case {
        const char* name;
        int model, width, height;
    } cases[] = {{"QR-880X-SLK", 0, 2464, 2056},
                 {"QR-240X-HSLK", 1, 1456, 1088},
                 {"QRIR-240X-HSLK-1", 1, 1456, 1088},
                 {"QR-460X-HSLK", 2, 2064, 1544},
                 {"XYZ", 3, 2064, 1544}};
    // Each name starts its own port, and the reply to MD? echoes the name exactly as it was given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A port built from a name, where other tests build one from a model number.
        SimulatedPort port{std::string(c.name)};
        zz::test::PtyClient client;
        ASSERT_TRUE(client.Open(port.DevicePath()));
        EXPECT_EQ(client.Request("MD?"), std::string("MD=") + c.name);
        EXPECT_EQ(port.Camera().Model(), c.model);
        EXPECT_EQ(client.Request("WTC?"), "WTC=" + std::to_string(c.width));
        EXPECT_EQ(client.Request("HTL?"), "HTL=" + std::to_string(c.height));
    }
}

// Changing the model name on a live camera keeps a non-default width and moves the offset so that
// the region fits the new sensor.
TEST(SimModel, ChangedModelKeepsChangedRegionInsideNewSensor) {
    Camera camera(0);
    ASSERT_EQ(camera.Evaluate("WTC=1200"), "COMPLETE");
    ASSERT_EQ(camera.Evaluate("OFC=1000"), "COMPLETE");
    // Model 1's sensor is 1456 wide, so WTC 1200 at offset 1000 no longer fits.
    camera.SetModelName("QR-240X-HSLK");
    EXPECT_EQ(camera.Value("WTC"), 1200);
    // 1456 - 1200 = 256, the largest offset at which the 1200 width still fits.
    EXPECT_EQ(camera.Value("OFC"), 256);
}

}  // namespace
}  // namespace zz::sim::test
