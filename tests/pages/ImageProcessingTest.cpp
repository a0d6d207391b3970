// The image processing page against the simulated camera: single-entry LUT access, gamma, the
// area grids' select-all boxes, status texts, shading, the LUT-mode rule and the video process
// bypass with what it locks on other pages.
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "command/CommandTable.h"
#include "layouts/ControlIds.h"
#include "pages/ImageProcessing.h"
#include "platform/LutEditorPort.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

// Adds helpers for staged edits, preset read-only texts, the expected area queries and direct
// camera requests.
class ImageProcessingTest : public PagesFixture {
protected:
    // Text typed into an edit field and not committed (the next action elsewhere commits it).
    void Leave(int id, const std::string& text) { Edit(id, text); }
    // A read-only text as an earlier read left it.
    void Shown(int id, const std::string& text) { Context().SetText(id, text); }

    // The queries of the sixteen area boxes starting at first, in id order.
    Lines AreaQueries(int first) {
        Lines lines;
        // The sixteen boxes are consecutive ids from first. Each query uses the mnemonic the
        // command table gives for that control's command id.
        for (int id = first; id < first + 16; ++id) {
            lines.push_back(CommandTable::GetMnemonic(Table().ToCmdId(id)) + "?");
        }
        return lines;
    }

    // Checks each control's enabled flag and tags a failure with its id.
    void ExpectEnabled(std::initializer_list<int> ids, bool enabled) {
        for (int id : ids) EXPECT_EQ(Control(id).enabled, enabled) << id;
    }

    // Asks the simulated camera directly, outside the tool, and returns its answer line.
    std::string CameraReply(const std::string& line) { return port->Camera().Evaluate(line); }
};

TEST_F(ImageProcessingTest, LutEntryReadSendsTheIndexTextAsItStands) {
    // The set-up stores 300 at red entry 12 and 4095 at blue entry 256, the values the reads
    // expect.
    Start(0, {"LUTR=12,300", "LUTB=256,4095"});
    const struct {
        int indexEdit, button, dataEdit;
        const char* text;
        const char* sent;
        int value;
    } cases[] = {
        {ctl::kLUTIndexR, ctl::kLUTReadRButton, ctl::kLUTDataR, "12", "LUTR?12", 300},
        {ctl::kLUTIndexR, ctl::kLUTReadRButton, ctl::kLUTDataR, "012", "LUTR?012", 300},
        {ctl::kLUTIndexB, ctl::kLUTReadBButton, ctl::kLUTDataB, "256", "LUTB?256", 4095},
    };
    for (const auto& c : cases) {
        // The data field is left at 7 first, so the read is seen to replace it.
        Leave(c.dataEdit, "7");
        Leave(c.indexEdit, c.text);
        ClearSent();
        // The index goes out exactly as typed: "012" is sent as "LUTR?012", not normalised, and
        // still reads entry 12's 300.
        Click(c.button);
        EXPECT_EQ(Sent(), Lines{c.sent}) << c.text;
        EXPECT_EQ(Control(c.dataEdit).text, std::to_string(c.value)) << c.text;
        // Both the data value and the sent value take the reply, so the two agree afterwards.
        EXPECT_EQ(Table().GetDataValue(c.dataEdit), c.value) << c.text;
        EXPECT_EQ(Table().GetSentValue(c.dataEdit), c.value) << c.text;
    }
}

TEST_F(ImageProcessingTest, LutIndexOtherThanDigitsIsNotSent) {
    Start(0);
    // Each of these is refused: an index carrying a line break and a second command, a comma, an
    // empty index and a negative one.
    for (const char* text : {"12\r\nSA=0", "1,2", "", "-1"}) {
        Leave(ctl::kLUTIndexR, text);
        Leave(ctl::kLUTDataR, "5");
        ClearSent();
        // The sink is cleared so each text must raise exactly one warning.
        sink.Clear();
        Click(ctl::kLUTReadRButton);
        EXPECT_EQ(Sent(), Lines{}) << text;
        ASSERT_EQ(sink.messages.size(), 1u) << text;
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
        // Nothing was read, so the data field keeps 5.
        EXPECT_EQ(Control(ctl::kLUTDataR).text, "5") << text;
    }
}

TEST_F(ImageProcessingTest, LutEntryWriteSendsIndexAndDataOnlyOnTheButton) {
    Start(0);
    Type(ctl::kLUTIndexG, "5");
    Type(ctl::kLUTDataG, "4095");
    EXPECT_EQ(Sent(), Lines{});  // staged fields
    Click(ctl::kLUTWriteGButton);
    // Only the write button sends, with index and data in one line.
    EXPECT_EQ(Sent(), Lines{"LUTG=5,4095"});
    // Reading entry 5 straight from the camera confirms that it stored 4095.
    EXPECT_EQ(CameraReply("LUTG?5"), "LUTG=4095");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ImageProcessingTest, GammaSendsItsCode) {
    Start(0);
    Choose(ctl::kLUTLUTMode, "Gamma");  // the gamma list is live in gamma LUT mode only
    const struct {
        const char* entry;
        int code;
    } cases[] = {{"0.75", 75}, {"1.0", 100}, {"0.45", 45}, {"0.5", 50}};
    // Each entry's code is its value times 100, for example "0.45" becomes 45.
    for (const auto& c : cases) {
        ClearSent();
        Choose(ctl::kLUTGamma, c.entry);
        const Lines sent = Sent();
        ASSERT_FALSE(sent.empty()) << c.entry;
        // The selection sends its code first, and the table and the list show it afterwards.
        EXPECT_EQ(sent.front(), "GMA=" + std::to_string(c.code));
        EXPECT_EQ(Table().GetDataValue(ctl::kLUTGamma), c.code);
        EXPECT_EQ(Selected(ctl::kLUTGamma), c.entry);
    }
}

TEST_F(ImageProcessingTest, SelectAllLocksItsGridAndRereadsTheBoxesInIdOrder) {
    Start(0);
    const struct {
        int check, first;
        const char* mnemonic;
    } grids[] = {{ctl::kALCChannelAreaSelectAll, ctl::kALCChannelAreaLowRight, "ALCA"},
                 {ctl::kAWBChannelAreaSelectAll, ctl::kAWBChannelAreaLowRight, "AWBA"}};
    for (const auto& g : grids) {
        ClearSent();
        // Checking the box writes 1 and reads it back, then rereads all sixteen boxes of its own
        // grid in id order and locks them.
        Click(g.check);
        Lines expected = {std::string(g.mnemonic) + "=1", std::string(g.mnemonic) + "?"};
        const Lines areas = AreaQueries(g.first);
        expected.insert(expected.end(), areas.begin(), areas.end());
        EXPECT_EQ(Sent(), expected);
        for (int id = g.first; id < g.first + 16; ++id) EXPECT_FALSE(Control(id).enabled) << id;

        ClearSent();
        // Unchecking writes 0 first and unlocks the grid again.
        Click(g.check);
        ASSERT_FALSE(Sent().empty());
        EXPECT_EQ(Sent().front(), std::string(g.mnemonic) + "=0");
        for (int id = g.first; id < g.first + 16; ++id) EXPECT_TRUE(Control(id).enabled) << id;
    }
    // The other grid is left alone.
    EXPECT_TRUE(Control(ctl::kAWBChannelAreaLowRight).enabled);
}

TEST_F(ImageProcessingTest, StatusAndResultTexts) {
    Start(0);
    const struct {
        int button, edit;
        const char* mnemonic;
        int answer;
        const char* text;
    } cases[] = {
        {ctl::kALCControlStatusReadButton, ctl::kALCControlStatus, "ATCS", 3,
         "Converging - Exposure Time"},
        {ctl::kALCControlStatusReadButton, ctl::kALCControlStatus, "ATCS", 9, ""},
        {ctl::kALCControlStatusReadButton, ctl::kALCControlStatus, "ATCS", 6, "Error1 - Timeout"},
        {ctl::kAWBControlResultReadButton, ctl::kAWBControlResult, "AWRS", 8,
         "Error5 - R or B image was out of range"},
        {ctl::kAWBControlResultReadButton, ctl::kAWBControlResult, "AWRS", 7,
         "Error4 - Could not processing"},
        {ctl::kAWBControlResultReadButton, ctl::kAWBControlResult, "AWRS", -1, ""},
        {ctl::kShadingCorrectionResultReadButton, ctl::kShadingCorrectionResult, "SDRS", 4,
         "Error3 - Could not calibrated"},
        {ctl::kShadingCorrectionResultReadButton, ctl::kShadingCorrectionResult, "SDRS", 7, ""},
    };
    // Codes with no text of their own (ATCS 9, AWRS −1, SDRS 7) leave the field empty.
    for (const auto& c : cases) {
        // The fault makes the camera answer this mnemonic's query with the given text, so each
        // case fixes the number read.
        sim::Fault answer;
        answer.kind = sim::FaultKind::kError;
        answer.mnemonic = c.mnemonic;
        answer.text = std::string(c.mnemonic) + "=" + std::to_string(c.answer);
        port->Camera().SetFault(answer);
        // The field starts at "old", so an empty expected text shows that the reply cleared it.
        Shown(c.edit, "old");
        ClearSent();
        Click(c.button);
        EXPECT_EQ(Sent(), Lines{std::string(c.mnemonic) + "?"}) << c.mnemonic << c.answer;
        EXPECT_EQ(Control(c.edit).text, c.text) << c.mnemonic << c.answer;
        // Faults are cleared after each case so one case's answer does not carry into the next.
        port->Camera().ClearFaults();
    }
}

TEST_F(ImageProcessingTest, UnansweredStatusLeavesTheText) {
    Start(0);
    Shown(ctl::kALCControlStatus, "Idle");
    // With ATCS silenced the read gets no answer and "Idle" stays.
    Silence("ATCS");
    Click(ctl::kALCControlStatusReadButton);
    EXPECT_EQ(Control(ctl::kALCControlStatus).text, "Idle");
}

TEST_F(ImageProcessingTest, RecalibratedShadingReportsItsResult) {
    Start(0);
    Click(ctl::kShadingCorrectionRecalibrateShadingButton);
    // Recalibration sends RS=0 alone, and the later result read shows success.
    EXPECT_EQ(Sent(), Lines{"RS=0"});
    Click(ctl::kShadingCorrectionResultReadButton);
    EXPECT_EQ(Control(ctl::kShadingCorrectionResult).text, "Succeeded");
}

TEST_F(ImageProcessingTest, ShadingTypesFollowTheModel) {
    // Models 0 to 2 offer both shading types.
    for (int model : {0, 1, 2}) {
        Start(model);
        EXPECT_EQ(Entries(ctl::kShadingCorrectionType),
                  (std::vector<std::string>{"FlatShading", "ColorShading"}))
            << model;
    }
    // Model 3 offers flat shading only.
    Start(3);
    EXPECT_EQ(Entries(ctl::kShadingCorrectionType), std::vector<std::string>{"FlatShading"});
}

TEST_F(ImageProcessingTest, LutModeRuleAndTheEditorWindow) {
    Start(0);
    // The recording editor counts show and hide calls and tracks visibility in place of a real
    // window.
    RecordingLutEditorPort editor;
    Context().SetLutEditor(editor);

    // UserLUT unlocks the table button and locks the gamma list and its label.
    Choose(ctl::kLUTLUTMode, "UserLUT");
    EXPECT_TRUE(Control(ctl::kLUTOpenLUTTableButton).enabled);
    ExpectEnabled({ctl::kLUTGamma, ctl::kLUTGammaLabel}, false);
    Click(ctl::kLUTOpenLUTTableButton);
    // One click shows the editor exactly once.
    EXPECT_EQ(editor.shown, 1);
    EXPECT_TRUE(editor.visible);

    ClearSent();
    Choose(ctl::kLUTLUTMode, "Gamma");
    ASSERT_FALSE(Sent().empty());
    // Switching to Gamma writes LUTC=1 first, unlocks gamma and locks the table button.
    EXPECT_EQ(Sent().front(), "LUTC=1");
    ExpectEnabled({ctl::kLUTGamma, ctl::kLUTGammaLabel}, true);
    EXPECT_FALSE(Control(ctl::kLUTOpenLUTTableButton).enabled);
    EXPECT_TRUE(editor.visible);  // only "Off" hides it

    Choose(ctl::kLUTLUTMode, "Off");
    ExpectEnabled({ctl::kLUTGamma, ctl::kLUTGammaLabel, ctl::kLUTOpenLUTTableButton}, false);
    EXPECT_FALSE(editor.visible);
    // "Off" locks all three controls and hides the editor, counted once.
    EXPECT_EQ(editor.hidden, 1);
}

TEST_F(ImageProcessingTest, BypassOnShowsFirstEntriesAndLocksWithoutSending) {
    // The set-up leaves every mode the bypass touches at a non-zero value, with binning 2 both
    // ways.
    Start(0, {"AGC=2", "AWB=2", "SDM=2", "ALCCR=1", "ALCCC=2", "LUTC=1", "HB=2", "VB=2"});
    ASSERT_EQ(Selected(ctl::kGainAutoMode), "Continuous");
    ClearSent();
    Choose(ctl::kVideoProcessBypassMode, "On");
    // Turning the bypass on sends only its own write and read-back; none of the controls reset on
    // screen is written.
    EXPECT_EQ(Sent(), (Lines{"VPB=1", "VPB?"}));
    for (int id :
         {ctl::kGainAutoMode, ctl::kBalanceWhiteAutoMode, ctl::kShadingCorrectionMode,
          ctl::kLUTLUTMode, ctl::kALCControlControlReference, ctl::kALCControlControlChannel,
          ctl::kBinningHorizontal, ctl::kBinningVertical}) {
        // Each of these lists is shown at its first entry and locked.
        EXPECT_EQ(Control(id).selection, 0) << id;
        EXPECT_FALSE(Control(id).enabled) << id;
    }
    EXPECT_EQ(Selected(ctl::kGainAutoMode), "Off");
    EXPECT_EQ(Selected(ctl::kBalanceWhiteAutoMode), "Off");
    EXPECT_EQ(Selected(ctl::kShadingCorrectionMode), "Off");
    EXPECT_EQ(Selected(ctl::kLUTLUTMode), "Off");
    ExpectEnabled(
        {ctl::kShadingCorrectionType, ctl::kShadingCorrectionRecalibrateShadingButton,
         ctl::kLUTGamma, ctl::kLUTWriteRButton, ctl::kLUTWriteGButton, ctl::kLUTWriteBButton,
         ctl::kSequencerSettingsWriteButton, ctl::kALCChannelAreaSelectAll,
         ctl::kAWBChannelAreaSelectAll, ctl::kALCChannelAreaLowRight, ctl::kAWBChannelAreaHighLeft},
        false);
    // Only shown: the bindings keep the camera's values.
    EXPECT_EQ(Table().GetDataValue(ctl::kGainAutoMode), 2);
    EXPECT_EQ(Table().GetDataValue(ctl::kShadingCorrectionMode), 2);

    ClearSent();
    Choose(ctl::kVideoProcessBypassMode, "Off");
    // Turning the bypass off rereads binning first, then the mode lists, then the sixteen ALC
    // boxes and the sixteen AWB boxes in id order.
    Lines expected = {"VPB=0", "VPB?", "HB?",    "VB?",    "AGC?",
                      "AWB?",  "SDM?", "ALCCR?", "ALCCC?", "LUTC?"};
    const Lines alc = AreaQueries(ctl::kALCChannelAreaLowRight),
                awb = AreaQueries(ctl::kAWBChannelAreaLowRight);
    expected.insert(expected.end(), alc.begin(), alc.end());
    expected.insert(expected.end(), awb.begin(), awb.end());
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Selected(ctl::kGainAutoMode), "Continuous");
    EXPECT_EQ(Selected(ctl::kBalanceWhiteAutoMode), "Continuous");
    // SDM=2 from the set-up comes back as User2, and the other modes return to their set-up values
    // the same way.
    EXPECT_EQ(Selected(ctl::kShadingCorrectionMode), "User2");
    EXPECT_EQ(Selected(ctl::kALCControlControlReference), "SelectedChannel");
    EXPECT_EQ(Selected(ctl::kALCControlControlChannel), "Blue");
    EXPECT_EQ(Selected(ctl::kLUTLUTMode), "Gamma");
    EXPECT_EQ(Selected(ctl::kBinningHorizontal), "2");
    EXPECT_EQ(Selected(ctl::kBinningVertical), "2");
    ExpectEnabled(
        {ctl::kGainAutoMode, ctl::kBalanceWhiteAutoMode, ctl::kShadingCorrectionMode,
         ctl::kShadingCorrectionType, ctl::kShadingCorrectionRecalibrateShadingButton,
         ctl::kLUTLUTMode, ctl::kALCControlControlReference, ctl::kALCControlControlChannel,
         ctl::kLUTGamma, ctl::kLUTWriteRButton, ctl::kLUTWriteGButton, ctl::kLUTWriteBButton,
         ctl::kSequencerSettingsWriteButton, ctl::kALCChannelAreaSelectAll,
         ctl::kAWBChannelAreaSelectAll, ctl::kBinningHorizontal, ctl::kBinningVertical,
         ctl::kALCChannelAreaLowRight, ctl::kAWBChannelAreaHighLeft},
        true);
}

TEST_F(ImageProcessingTest, BypassLeavesBinningAloneOnAnUnsupportedModel) {
    // Model 3 with horizontal binning 2.
    Start(3, {"HB=2"});
    ASSERT_EQ(Selected(ctl::kBinningHorizontal), "2");
    Choose(ctl::kVideoProcessBypassMode, "On");
    // On this model the bypass neither resets binning nor locks it.
    EXPECT_EQ(Selected(ctl::kBinningHorizontal), "2");
    EXPECT_TRUE(Control(ctl::kBinningHorizontal).enabled);
    ClearSent();
    Choose(ctl::kVideoProcessBypassMode, "Off");
    ASSERT_GE(Sent().size(), 3u);
    // Leaving the bypass rereads no binning here: after VPB=0 and VPB? the third line is already
    // AGC?.
    EXPECT_EQ(Sent()[2], "AGC?");
}

TEST_F(ImageProcessingTest, ReloadAppliesTheBypassLockAndTheSelectAllBoxes) {
    // Starting with the bypass on and AWB select-all set, the reload locks the bypass controls,
    // including the ALC grid and its box.
    Start(0, {"VPB=1", "AWBA=1"});
    ExpectEnabled({ctl::kShadingCorrectionMode, ctl::kLUTLUTMode, ctl::kALCChannelAreaSelectAll,
                   ctl::kALCChannelAreaLowRight, ctl::kShadingCorrectionRecalibrateShadingButton},
                  false);
    // The camera leaves the bypass; a reload gives the controls back, the AWB grid stays locked.
    CameraSet("VPB=0");
    // The camera's VPB=0 was set behind the tool, and the full reload picks it up and unlocks the
    // bypass controls.
    Reloader().ReloadAll();
    ExpectEnabled({ctl::kShadingCorrectionMode, ctl::kLUTLUTMode, ctl::kALCChannelAreaSelectAll,
                   ctl::kALCChannelAreaLowRight, ctl::kShadingCorrectionRecalibrateShadingButton},
                  true);
    // AWBA=1 still holds, so the AWB grid stays locked while its own box stays usable.
    EXPECT_FALSE(Control(ctl::kAWBChannelAreaLowRight).enabled);
    EXPECT_TRUE(Control(ctl::kAWBChannelAreaSelectAll).enabled);
}

TEST_F(ImageProcessingTest, ReconnectionPassRereadsTheVideoProcessingGroup) {
    Start(0, {"VPB=1"});
    ClearSent();
    Reloader().ReconnectRefresh();
    EXPECT_FALSE(WasSent("AGC?"));  // bypass on: locked, nothing asked
    EXPECT_FALSE(Control(ctl::kShadingCorrectionMode).enabled);
    CameraSet("VPB=0");
    // SDM=3 is set with the bypass off, and the reload applies both before the reconnection pass.
    CameraSet("SDM=3");
    Reloader().ReloadAll();
    ClearSent();
    Reloader().ReconnectRefresh();
    // With the bypass off, the reconnection pass rereads the group and shows User3, unlocked.
    EXPECT_TRUE(WasSent("SDM?"));
    EXPECT_EQ(Selected(ctl::kShadingCorrectionMode), "User3");
    EXPECT_TRUE(Control(ctl::kShadingCorrectionMode).enabled);
}

}  // namespace
}  // namespace zz::test
