// The image processing page against the simulated camera: single-entry LUT access, gamma, the
// area grids' select-all boxes, status texts, shading, the LUT-mode rule and the video process
// bypass with what it locks on other pages.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "command/CommandTable.h"
#include "pages/ImageProcessing.h"
#include "platform/LutEditorPort.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

constexpr int kLutIndexR = 2518, kLutDataR = 2520, kLutReadR = 2522;
constexpr int kLutIndexG = 2524, kLutDataG = 2526, kLutWriteG = 2529, kLutReadB = 2534;
constexpr int kLutIndexB = 2530, kLutDataB = 2532;
constexpr int kLutWriteR = 2523, kLutWriteB = 2535;
constexpr int kGamma = 2575, kGammaLabel = 1848, kLutMode = 1381, kOpenLutTable = 1573;
constexpr int kAlcSelectAll = 2540, kAwbSelectAll = 2543, kAlcFirstArea = 1943;
constexpr int kAwbFirstArea = 1959;
constexpr int kAlcStatusRead = 1871, kAlcStatus = 1873, kAwbResultRead = 2920, kAwbResult = 2904;
constexpr int kShadingRead = 2921, kShadingResult = 1875, kRecalibrate = 1405;
constexpr int kShadingMode = 1404, kShadingType = 1868, kAlcReference = 5119, kAlcChannel = 5120;
constexpr int kBypass = 2594, kGainAuto = 2539, kWhiteBalance = 1580;
constexpr int kBinningH = 1406, kBinningV = 1408, kSequencerWrite = 2806;

class ImageProcessingTest : public PagesFixture {
protected:
    // Text typed into an edit field and not committed (the next action elsewhere commits it).
    void Leave(int id, const std::string& text) { Edit(id, text); }
    // A read-only text as an earlier read left it.
    void Shown(int id, const std::string& text) { Context().SetText(id, text); }

    // The queries of the sixteen area boxes starting at first, in id order.
    Lines AreaQueries(int first) {
        Lines lines;
        for (int id = first; id < first + 16; ++id) {
            lines.push_back(CommandTable::GetMnemonic(Table().ToCmdId(id)) + "?");
        }
        return lines;
    }

    void ExpectEnabled(std::initializer_list<int> ids, bool enabled) {
        for (int id : ids) EXPECT_EQ(Control(id).enabled, enabled) << id;
    }

    std::string CameraReply(const std::string& line) { return port->Camera().Evaluate(line); }
};

TEST_F(ImageProcessingTest, LutEntryReadSendsTheIndexTextAsItStands) {
    Start(0, {"LUTR=12,300", "LUTB=256,4095"});
    const struct {
        int indexEdit, button, dataEdit;
        const char* text;
        const char* sent;
        int value;
    } cases[] = {
        {kLutIndexR, kLutReadR, kLutDataR, "12", "LUTR?12", 300},
        {kLutIndexR, kLutReadR, kLutDataR, "012", "LUTR?012", 300},
        {kLutIndexB, kLutReadB, kLutDataB, "256", "LUTB?256", 4095},
    };
    for (const auto& c : cases) {
        Leave(c.dataEdit, "7");
        Leave(c.indexEdit, c.text);
        ClearSent();
        Click(c.button);
        EXPECT_EQ(Sent(), Lines{c.sent}) << c.text;
        EXPECT_EQ(Control(c.dataEdit).text, std::to_string(c.value)) << c.text;
        EXPECT_EQ(Table().GetDataValue(c.dataEdit), c.value) << c.text;
        EXPECT_EQ(Table().GetSentValue(c.dataEdit), c.value) << c.text;
    }
}

TEST_F(ImageProcessingTest, LutIndexOtherThanDigitsIsNotSent) {
    Start(0);
    for (const char* text : {"12\r\nSA=0", "1,2", "", "-1"}) {
        Leave(kLutIndexR, text);
        Leave(kLutDataR, "5");
        ClearSent();
        sink.Clear();
        Click(kLutReadR);
        EXPECT_EQ(Sent(), Lines{}) << text;
        ASSERT_EQ(sink.messages.size(), 1u) << text;
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(Control(kLutDataR).text, "5") << text;
    }
}

TEST_F(ImageProcessingTest, LutEntryWriteSendsIndexAndDataOnlyOnTheButton) {
    Start(0);
    Type(kLutIndexG, "5");
    Type(kLutDataG, "4095");
    EXPECT_EQ(Sent(), Lines{});  // staged fields
    Click(kLutWriteG);
    EXPECT_EQ(Sent(), Lines{"LUTG=5,4095"});
    EXPECT_EQ(CameraReply("LUTG?5"), "LUTG=4095");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ImageProcessingTest, GammaSendsItsCode) {
    Start(0);
    Choose(kLutMode, "Gamma");  // the gamma list is live in gamma LUT mode only
    const struct {
        const char* entry;
        int code;
    } cases[] = {{"0.75", 75}, {"1.0", 100}, {"0.45", 45}, {"0.5", 50}};
    for (const auto& c : cases) {
        ClearSent();
        Choose(kGamma, c.entry);
        const Lines sent = Sent();
        ASSERT_FALSE(sent.empty()) << c.entry;
        EXPECT_EQ(sent.front(), "GMA=" + std::to_string(c.code));
        EXPECT_EQ(Table().GetDataValue(kGamma), c.code);
        EXPECT_EQ(Selected(kGamma), c.entry);
    }
}

TEST_F(ImageProcessingTest, SelectAllLocksItsGridAndRereadsTheBoxesInIdOrder) {
    Start(0);
    const struct {
        int check, first;
        const char* mnemonic;
    } grids[] = {{kAlcSelectAll, kAlcFirstArea, "ALCA"}, {kAwbSelectAll, kAwbFirstArea, "AWBA"}};
    for (const auto& g : grids) {
        ClearSent();
        Click(g.check);
        Lines expected = {std::string(g.mnemonic) + "=1", std::string(g.mnemonic) + "?"};
        const Lines areas = AreaQueries(g.first);
        expected.insert(expected.end(), areas.begin(), areas.end());
        EXPECT_EQ(Sent(), expected);
        for (int id = g.first; id < g.first + 16; ++id) EXPECT_FALSE(Control(id).enabled) << id;

        ClearSent();
        Click(g.check);
        ASSERT_FALSE(Sent().empty());
        EXPECT_EQ(Sent().front(), std::string(g.mnemonic) + "=0");
        for (int id = g.first; id < g.first + 16; ++id) EXPECT_TRUE(Control(id).enabled) << id;
    }
    // The other grid is left alone.
    EXPECT_TRUE(Control(kAwbFirstArea).enabled);
}

TEST_F(ImageProcessingTest, StatusAndResultTexts) {
    Start(0);
    const struct {
        int button, edit;
        const char* mnemonic;
        int answer;
        const char* text;
    } cases[] = {
        {kAlcStatusRead, kAlcStatus, "ATCS", 3, "Converging - Exposure Time"},
        {kAlcStatusRead, kAlcStatus, "ATCS", 9, ""},
        {kAlcStatusRead, kAlcStatus, "ATCS", 6, "Error1 - Timeout"},
        {kAwbResultRead, kAwbResult, "AWRS", 8, "Error5 - R or B image was out of range"},
        {kAwbResultRead, kAwbResult, "AWRS", 7, "Error4 - Could not processing"},
        {kAwbResultRead, kAwbResult, "AWRS", -1, ""},
        {kShadingRead, kShadingResult, "SDRS", 4, "Error3 - Could not calibrated"},
        {kShadingRead, kShadingResult, "SDRS", 7, ""},
    };
    for (const auto& c : cases) {
        sim::Fault answer;
        answer.kind = sim::FaultKind::kError;
        answer.mnemonic = c.mnemonic;
        answer.text = std::string(c.mnemonic) + "=" + std::to_string(c.answer);
        port->Camera().SetFault(answer);
        Shown(c.edit, "old");
        ClearSent();
        Click(c.button);
        EXPECT_EQ(Sent(), Lines{std::string(c.mnemonic) + "?"}) << c.mnemonic << c.answer;
        EXPECT_EQ(Control(c.edit).text, c.text) << c.mnemonic << c.answer;
        port->Camera().ClearFaults();
    }
}

TEST_F(ImageProcessingTest, UnansweredStatusLeavesTheText) {
    Start(0);
    Shown(kAlcStatus, "Idle");
    Silence("ATCS");
    Click(kAlcStatusRead);
    EXPECT_EQ(Control(kAlcStatus).text, "Idle");
}

TEST_F(ImageProcessingTest, RecalibratedShadingReportsItsResult) {
    Start(0);
    Click(kRecalibrate);
    EXPECT_EQ(Sent(), Lines{"RS=0"});
    Click(kShadingRead);
    EXPECT_EQ(Control(kShadingResult).text, "Succeeded");
}

TEST_F(ImageProcessingTest, ShadingTypesFollowTheModel) {
    for (int model : {0, 1, 2}) {
        Start(model);
        EXPECT_EQ(Entries(kShadingType), (std::vector<std::string>{"FlatShading", "ColorShading"}))
            << model;
    }
    Start(3);
    EXPECT_EQ(Entries(kShadingType), std::vector<std::string>{"FlatShading"});
}

TEST_F(ImageProcessingTest, LutModeRuleAndTheEditorWindow) {
    Start(0);
    RecordingLutEditorPort editor;
    Context().SetLutEditor(editor);

    Choose(kLutMode, "UserLUT");
    EXPECT_TRUE(Control(kOpenLutTable).enabled);
    ExpectEnabled({kGamma, kGammaLabel}, false);
    Click(kOpenLutTable);
    EXPECT_EQ(editor.shown, 1);
    EXPECT_TRUE(editor.visible);

    ClearSent();
    Choose(kLutMode, "Gamma");
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().front(), "LUTC=1");
    ExpectEnabled({kGamma, kGammaLabel}, true);
    EXPECT_FALSE(Control(kOpenLutTable).enabled);
    EXPECT_TRUE(editor.visible);  // only "Off" hides it

    Choose(kLutMode, "Off");
    ExpectEnabled({kGamma, kGammaLabel, kOpenLutTable}, false);
    EXPECT_FALSE(editor.visible);
    EXPECT_EQ(editor.hidden, 1);
}

TEST_F(ImageProcessingTest, BypassOnShowsFirstEntriesAndLocksWithoutSending) {
    Start(0, {"AGC=2", "AWB=2", "SDM=2", "ALCCR=1", "ALCCC=2", "LUTC=1", "HB=2", "VB=2"});
    ASSERT_EQ(Selected(kGainAuto), "Continuous");
    ClearSent();
    Choose(kBypass, "On");
    EXPECT_EQ(Sent(), (Lines{"VPB=1", "VPB?"}));
    for (int id : {kGainAuto, kWhiteBalance, kShadingMode, kLutMode, kAlcReference, kAlcChannel,
                   kBinningH, kBinningV}) {
        EXPECT_EQ(Control(id).selection, 0) << id;
        EXPECT_FALSE(Control(id).enabled) << id;
    }
    EXPECT_EQ(Selected(kGainAuto), "Off");
    EXPECT_EQ(Selected(kWhiteBalance), "Off");
    EXPECT_EQ(Selected(kShadingMode), "Off");
    EXPECT_EQ(Selected(kLutMode), "Off");
    ExpectEnabled({kShadingType, kRecalibrate, kGamma, kLutWriteR, kLutWriteG, kLutWriteB,
                   kSequencerWrite, kAlcSelectAll, kAwbSelectAll, kAlcFirstArea, 1974},
                  false);
    // Only shown: the bindings keep the camera's values.
    EXPECT_EQ(Table().GetDataValue(kGainAuto), 2);
    EXPECT_EQ(Table().GetDataValue(kShadingMode), 2);

    ClearSent();
    Choose(kBypass, "Off");
    Lines expected = {"VPB=0", "VPB?", "HB?",    "VB?",    "AGC?",
                      "AWB?",  "SDM?", "ALCCR?", "ALCCC?", "LUTC?"};
    const Lines alc = AreaQueries(kAlcFirstArea), awb = AreaQueries(kAwbFirstArea);
    expected.insert(expected.end(), alc.begin(), alc.end());
    expected.insert(expected.end(), awb.begin(), awb.end());
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Selected(kGainAuto), "Continuous");
    EXPECT_EQ(Selected(kWhiteBalance), "Continuous");
    EXPECT_EQ(Selected(kShadingMode), "User2");
    EXPECT_EQ(Selected(kAlcReference), "SelectedChannel");
    EXPECT_EQ(Selected(kAlcChannel), "Blue");
    EXPECT_EQ(Selected(kLutMode), "Gamma");
    EXPECT_EQ(Selected(kBinningH), "2");
    EXPECT_EQ(Selected(kBinningV), "2");
    ExpectEnabled(
        {kGainAuto, kWhiteBalance, kShadingMode, kShadingType, kRecalibrate, kLutMode,
         kAlcReference, kAlcChannel, kGamma, kLutWriteR, kLutWriteG, kLutWriteB, kSequencerWrite,
         kAlcSelectAll, kAwbSelectAll, kBinningH, kBinningV, kAlcFirstArea, 1974},
        true);
}

TEST_F(ImageProcessingTest, BypassLeavesBinningAloneOnAnUnsupportedModel) {
    Start(3, {"HB=2"});
    ASSERT_EQ(Selected(kBinningH), "2");
    Choose(kBypass, "On");
    EXPECT_EQ(Selected(kBinningH), "2");
    EXPECT_TRUE(Control(kBinningH).enabled);
    ClearSent();
    Choose(kBypass, "Off");
    ASSERT_GE(Sent().size(), 3u);
    EXPECT_EQ(Sent()[2], "AGC?");
}

TEST_F(ImageProcessingTest, ReloadAppliesTheBypassLockAndTheSelectAllBoxes) {
    Start(0, {"VPB=1", "AWBA=1"});
    ExpectEnabled({kShadingMode, kLutMode, kAlcSelectAll, kAlcFirstArea, kRecalibrate}, false);
    // The camera leaves the bypass; a reload gives the controls back, the AWB grid stays locked.
    CameraSet("VPB=0");
    Reloader().ReloadAll();
    ExpectEnabled({kShadingMode, kLutMode, kAlcSelectAll, kAlcFirstArea, kRecalibrate}, true);
    EXPECT_FALSE(Control(kAwbFirstArea).enabled);
    EXPECT_TRUE(Control(kAwbSelectAll).enabled);
}

TEST_F(ImageProcessingTest, ReconnectionPassRereadsTheVideoProcessingGroup) {
    Start(0, {"VPB=1"});
    ClearSent();
    Reloader().ReconnectRefresh();
    EXPECT_FALSE(WasSent("AGC?"));  // bypass on: locked, nothing asked
    EXPECT_FALSE(Control(kShadingMode).enabled);
    CameraSet("VPB=0");
    CameraSet("SDM=3");
    Reloader().ReloadAll();
    ClearSent();
    Reloader().ReconnectRefresh();
    EXPECT_TRUE(WasSent("SDM?"));
    EXPECT_EQ(Selected(kShadingMode), "User3");
    EXPECT_TRUE(Control(kShadingMode).enabled);
}

}  // namespace
}  // namespace zz::test
