// The sequencer entry's Width and Height follow the binned sensor: after a binning change (and
// after a reload of a binned entry) both the field and its spinner's range end at W / 2 or H / 2,
// so neither spinning nor Write can take the entry past what the camera bins.
#include <string>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

using SequencerBinnedRegionTest = PagesFixture;

TEST_F(SequencerBinnedRegionTest, BinningChangeTakesFieldAndRangeToTheBinnedSensor) {
    const struct {
        int model;
        Lines camera;
        int list;
        const char* entry;
        int field;
        int shown;  // the field's text afterwards, and its spinner's upper end
        const char* mnemonic;
    } cases[] = {
        {0,
         {"SQH1=2056"},
         ctl::kSequencerSettingsBinningV,
         "2",
         ctl::kSequencerSettingsHeight,
         1028,
         "SQH"},
        {0,
         {"SQW1=2464"},
         ctl::kSequencerSettingsBinningH,
         "2",
         ctl::kSequencerSettingsWidth,
         1232,
         "SQW"},
        {1,
         {"SQH1=1088"},
         ctl::kSequencerSettingsBinningV,
         "2",
         ctl::kSequencerSettingsHeight,
         544,
         "SQH"},
        {1,
         {"SQW1=1456"},
         ctl::kSequencerSettingsBinningH,
         "2",
         ctl::kSequencerSettingsWidth,
         728,
         "SQW"},
        // Back to "1": the whole sensor again.
        {0,
         {"SQVB1=2", "SQH1=1028"},
         ctl::kSequencerSettingsBinningV,
         "1",
         ctl::kSequencerSettingsHeight,
         2056,
         "SQH"},
        {0,
         {"SQHB1=2", "SQW1=1232"},
         ctl::kSequencerSettingsBinningH,
         "1",
         ctl::kSequencerSettingsWidth,
         2464,
         "SQW"},
    };
    for (const auto& c : cases) {
        Start(c.model, c.camera);
        const std::string why =
            "model " + std::to_string(c.model) + " " + c.camera.front() + ", binning " + c.entry;
        Choose(c.list, c.entry);
        const int spinner = Control(c.field).buddy;
        EXPECT_EQ(Control(c.field).text, std::to_string(c.shown)) << why;
        EXPECT_EQ(Control(spinner).rangeMax, c.shown) << why;
        // The spinner stops at the binned edge; Write sends what the field shows.
        Spin(c.field, 5);
        EXPECT_EQ(Control(c.field).text, std::to_string(c.shown)) << why;
        ClearSent();
        Click(ctl::kSequencerSettingsWriteButton);
        EXPECT_TRUE(WasSent(std::string(c.mnemonic) + "1=" + std::to_string(c.shown))) << why;
    }
}

TEST_F(SequencerBinnedRegionTest, ReloadOfABinnedEntryRangesToTheBinnedSensor) {
    const struct {
        int model;
        int width, height;  // of the binned sensor
    } cases[] = {{0, 1232, 1028}, {1, 728, 544}};
    for (const auto& c : cases) {
        Start(c.model, {"SQHB1=2", "SQVB1=2", "SQW1=" + std::to_string(c.width),
                        "SQH1=" + std::to_string(c.height)});
        const std::string why = "model " + std::to_string(c.model);
        EXPECT_EQ(Control(Control(ctl::kSequencerSettingsWidth).buddy).rangeMin, 48) << why;
        EXPECT_EQ(Control(Control(ctl::kSequencerSettingsWidth).buddy).rangeMax, c.width) << why;
        EXPECT_EQ(Control(Control(ctl::kSequencerSettingsHeight).buddy).rangeMax, c.height) << why;
        Spin(ctl::kSequencerSettingsHeight, 3);
        Spin(ctl::kSequencerSettingsWidth, 3);
        EXPECT_EQ(Control(ctl::kSequencerSettingsHeight).text, std::to_string(c.height)) << why;
        EXPECT_EQ(Control(ctl::kSequencerSettingsWidth).text, std::to_string(c.width)) << why;
    }
}

}  // namespace
}  // namespace zz::test
