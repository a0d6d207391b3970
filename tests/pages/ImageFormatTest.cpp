// The image format half of the first tab page against the simulated camera: the region kept
// inside the sensor and read back, the binning lists, the link format change with the exposure
// limits, and the test patterns by model.
#include <algorithm>
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// The four region read-backs (height, width, offset Y, offset X) in the order the tests expect
// them after a region or binning change. Contains looks for them as one unbroken run.
const Lines kRoiBack = {"HTL?", "WTC?", "OFL?", "OFC?"};

// True when want appears in lines in this order, one after the other.
bool Contains(const Lines& lines, const Lines& want) {
    // std::search finds the first place where all of want occurs back to back. Other lines may
    // come before or after that run, but not between its entries.
    return std::search(lines.begin(), lines.end(), want.begin(), want.end()) != lines.end();
}

class ImageFormatTest : public PagesFixture {};

TEST_F(ImageFormatTest, WidthAndOffsetXStepByTheHorizontalBinning) {
    Start(0);
    Type(ctl::kImageFormatWidth, "1000");
    ASSERT_FALSE(Sent().empty());
    // Without binning, 1000 is off the width step, so it goes out rounded down to 992 before
    // anything else, and the region is then read back.
    EXPECT_EQ(Sent().front(), "WTC=992");
    EXPECT_TRUE(Contains(Sent(), kRoiBack));

    Choose(ctl::kBinningHorizontal, "2");
    ClearSent();
    Type(ctl::kImageFormatWidth, "1000");
    ASSERT_FALSE(Sent().empty());
    // With horizontal binning 2 the step is finer, and the same 1000 goes out unchanged.
    EXPECT_EQ(Sent().front(), "WTC=1000");
}

TEST_F(ImageFormatTest, OffsetYStepsToEven) {
    Start(0, {"HTL=2000"});
    Type(ctl::kImageFormatOffsetY, "7");
    ASSERT_FALSE(Sent().empty());
    // Offset Y 7 is odd, so it goes out as 6, the even value below it, and the table keeps 6 as
    // well.
    EXPECT_EQ(Sent().front(), "OFL=6");
    EXPECT_EQ(Table().GetDataValue(ctl::kImageFormatOffsetY), 6);
}

TEST_F(ImageFormatTest, HeightThatLeavesTheSensorIsRefusedAndAFittingOneTaken) {
    Start(0, {"HTL=1900", "OFL=100"});
    ASSERT_EQ(Table().GetDataValue(ctl::kImageFormatOffsetY), 100);
    ASSERT_EQ(Control(ctl::kImageFormatHeightSpin).rangeMax, 2056);

    Type(ctl::kImageFormatHeight, "2000");  // 2100 > 2056
    // The refused height sends nothing to the camera, and the text, the spinner position and the
    // table all keep 1900.
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(Control(ctl::kImageFormatHeight).text, "1900");
    EXPECT_EQ(Control(ctl::kImageFormatHeightSpin).position, 1900);
    EXPECT_EQ(Table().GetDataValue(ctl::kImageFormatHeight), 1900);

    // 1956 plus the offset of 100 ends at exactly 2056, so this height is taken: it is written,
    // read back, and then the whole region is reread.
    Type(ctl::kImageFormatHeight, "1956");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"HTL=1956", "HTL?"}));
    EXPECT_TRUE(Contains(sent, kRoiBack));
    // The new height re-ranges the offset Y spinner: 2056 − 1956 leaves 0..100.
    EXPECT_EQ(Control(ctl::kImageFormatOffsetYSpin).rangeMin, 0);
    EXPECT_EQ(Control(ctl::kImageFormatOffsetYSpin).rangeMax, 100);
    EXPECT_EQ(Table().GetDataValue(ctl::kImageFormatHeight), 1956);
}

TEST_F(ImageFormatTest, EachRegionFieldReRangesItsPartnerOnTheSmallSensor) {
    Start(1);  // 1456 x 1088
    const struct {
        int field;
        const char* value;
        int partnerSpin;
        int low;
        int high;
    } cases[] = {
        {ctl::kImageFormatOffsetY, "88", ctl::kImageFormatHeightSpin, 8, 1000},
        {ctl::kImageFormatHeight, "1000", ctl::kImageFormatOffsetYSpin, 0, 88},
        {ctl::kImageFormatOffsetX, "400", ctl::kImageFormatWidthSpin, 96, 1056},
        {ctl::kImageFormatWidth, "1056", ctl::kImageFormatOffsetXSpin, 0, 400},
    };
    // The starting region is height 1000 and width 1024; the expected partner ranges below follow
    // from it.
    Type(ctl::kImageFormatHeight, "1000");
    Type(ctl::kImageFormatWidth, "1024");
    // Each typed value re-ranges its partner to what the 1456 × 1088 sensor leaves. Offset Y 88
    // allows heights up to 1088 − 88 = 1000, and height 1000 allows offsets up to 88. Offset X 400
    // allows widths up to 1456 − 400 = 1056, and width 1056 allows offsets up to 400.
    for (const auto& c : cases) {
        Type(c.field, c.value);
        EXPECT_EQ(Table().GetDataValue(c.field), std::stoi(c.value)) << c.field;
        EXPECT_EQ(Control(c.partnerSpin).rangeMin, c.low) << c.field;
        EXPECT_EQ(Control(c.partnerSpin).rangeMax, c.high) << c.field;
    }
    // Offset X 512 with width 1056 would end at 1568 > 1456: its spinner, ranged by the
    // width, keeps it out and the field shows the offset it had; the action says why.
    ClearSent();
    std::string error;
    // This action is called on the front door directly because the fixture's Type would fail the
    // test on a refusal. The error text starts with the value and control and names the range.
    EXPECT_FALSE(actions->Type(ctl::kImageFormatOffsetX, "512", error));
    EXPECT_EQ(error.rfind("512 is not taken by control 2513", 0), 0u) << error;
    EXPECT_NE(error.find(": outside its range 0..400"), std::string::npos) << error;
    // No offset X write reaches the camera.
    for (const std::string& line : Sent()) EXPECT_EQ(line.rfind("OFC=", 0), std::string::npos);
    EXPECT_EQ(Control(ctl::kImageFormatOffsetX).text, "400");
}

TEST_F(ImageFormatTest, HorizontalBinningLowersTheWidthMinimumAndRereadsTheRegion) {
    Start(0);
    // Unbinned, the width spinner starts at 96.
    ASSERT_EQ(Control(ctl::kImageFormatWidthSpin).rangeMin, 96);
    Choose(ctl::kBinningHorizontal, "2");
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"HB=2", "HB?"}));
    EXPECT_TRUE(Contains(sent, kRoiBack));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "HB=2"), 1);  // the commit sends nothing more
    // Horizontal binning 2 halves the width minimum from 96 to 48.
    EXPECT_EQ(Control(ctl::kImageFormatWidthSpin).rangeMin, 48);
    EXPECT_EQ(Table().GetDataValue(ctl::kBinningHorizontal), 2);
    EXPECT_EQ(Table().GetSentValue(ctl::kBinningHorizontal), 2);
    // The camera moved the region; the fields show where.
    EXPECT_EQ(Control(ctl::kImageFormatWidth).text,
              std::to_string(Table().GetDataValue(ctl::kImageFormatWidth)));
    // 1232 is the width the simulated camera reports after the binning change.
    EXPECT_EQ(Table().GetDataValue(ctl::kImageFormatWidth), 1232);

    ClearSent();
    // Vertical binning writes and reads back its own value and leaves the width minimum where
    // horizontal binning put it.
    Choose(ctl::kBinningVertical, "2");
    const Lines vertical = Sent();
    ASSERT_GE(vertical.size(), 2u);
    EXPECT_EQ(Lines(vertical.begin(), vertical.begin() + 2), (Lines{"VB=2", "VB?"}));
    EXPECT_EQ(Control(ctl::kImageFormatWidthSpin).rangeMin, 48);
}

TEST_F(ImageFormatTest, PixelFormatSendsRereadsTheExposuresAndRefillsTheLinkLists) {
    Start(0);
    Choose(ctl::kImageFormatPixelFormat, "RGB12");
    const Lines sent = Sent();
    ASSERT_FALSE(sent.empty());
    // The chosen format's code goes out first. After it come the four exposure rereads, the link
    // configuration reads and the format read-back, as one run in this order.
    EXPECT_EQ(sent.front(), "BA=5");
    EXPECT_TRUE(Contains(sent, {"PE?", "PER?", "PEG?", "PEB?", "CLCFG?", "TAGM?", "CLCF?", "BA?"}))
        << testing::PrintToString(sent);
    EXPECT_EQ(Selected(ctl::kImageFormatPixelFormat), "RGB12");
    // The link configuration list is refilled for the new format with these four entries.
    EXPECT_EQ(Entries(ctl::kCameraLinkConfiguration),
              (Lines{"Base", "Medium", "Full", "Eighty-Bit"}));
}

TEST_F(ImageFormatTest, ExposureFloorIsThreeOnlyForModelOneBinnedBothWays) {
    const struct {
        int model;
        Lines setUp;
        int floor;
    } cases[] = {
        {1, {"HB=2", "VB=2"}, 3},
        {1, {"HB=2", "VB=1"}, 1},
        {0, {"HB=2", "VB=2"}, 1},
    };
    // Each case starts a fresh camera with its own binning, then changes the pixel format, which
    // rereads the exposure limits.
    for (const auto& c : cases) {
        Start(c.model, c.setUp);
        Choose(ctl::kImageFormatPixelFormat, "RGB10");
        for (int id :
             {ctl::kExposureTimeCommon, ctl::kExposureTimeRed, ctl::kExposureTimeGreen,
              ctl::kExposureTimeBlue, ctl::kSequencerSettingsCommonExposureTime,
              ctl::kSequencerSettingsRedExposureTime, ctl::kSequencerSettingsGreenExposureTime,
              ctl::kSequencerSettingsBlueExposureTime}) {
            // All eight exposure controls, live and sequencer, share the floor. The ceiling of
            // 8000000 is the same for every model and binning here.
            int minValue = 0, maxValue = 0;
            ASSERT_TRUE(Table().GetMinMax(id, minValue, maxValue));
            EXPECT_EQ(minValue, c.floor) << "model " << c.model << " id " << id;
            EXPECT_EQ(maxValue, 8000000);
        }
        // The floor reaches the spinners as well as the table.
        EXPECT_EQ(Control(ctl::kExposureTimeCommonSpin).rangeMin, c.floor) << "model " << c.model;
        EXPECT_EQ(Control(ctl::kExposureTimeBlueSpin).rangeMin, c.floor) << "model " << c.model;
    }
}

TEST_F(ImageFormatTest, ReconnectionUpdatesTheExposureLimits) {
    Start(1, {"HB=2", "VB=2"});
    // A reconnection pass alone, with no format change, brings the floor of 3 for model 1 binned
    // both ways to the spinner.
    Reloader().ReconnectRefresh();
    EXPECT_EQ(Control(ctl::kExposureTimeCommonSpin).rangeMin, 3);
}

TEST_F(ImageFormatTest, TestPatternsFollowTheModel) {
    const Lines supported = {"Off",
                             "GreyHorizontalRamp",
                             "GreyVerticalRamp",
                             "GreyHorizontalRampMoving",
                             "HorizontalColorBar",
                             "VerticalColorBar",
                             "HorizontalColorBarMoving"};
    Start(3);
    // Model 3 offers only the grey ramps.
    EXPECT_EQ(Entries(ctl::kTestPattern),
              (Lines{"Off", "GreyHorizontalRamp", "GreyVerticalRamp", "GreyHorizontalRampMoving"}));
    // A later supported model gets the colour bars back at their places.
    core->identity.SetModel(0, "QR-880X-SLK");
    // Applying the layout for the new identity rebuilds the list without a reconnection, and the
    // colour bars come back after the four grey entries.
    Logic().ApplyModelLayout();
    EXPECT_EQ(Entries(ctl::kTestPattern),
              (Lines{"Off", "GreyHorizontalRamp", "GreyVerticalRamp", "GreyHorizontalRampMoving",
                     "HorizontalColorbar", "VerticalColorbar", "HorizontalColorbarMoving"}));
    // A fresh start on model 2 gives the full seven-entry list.
    Start(2);
    EXPECT_EQ(Entries(ctl::kTestPattern), supported);
}

}  // namespace
}  // namespace zz::test
