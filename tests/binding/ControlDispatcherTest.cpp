// The generic control path against the simulated camera: what each event sends, stores and shows.
#include <string>
#include <vector>

#include "BindingFixture.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

using Lines = std::vector<std::string>;

// Each test starts on an identified model 0 with every control refreshed and the coded lists
// carrying their item data. The transcript and the hook log are then emptied, so Sent() and
// hooks.calls hold only what the test itself causes.
class DispatcherTest : public BindingFixture {
protected:
    void SetUp() override {
        Start(0);
        // The controls show the table and the coded lists their codes, as after a reload.
        Dispatcher().RefreshAll();
        Reloader().SetUpListItemData();
        // Clearing after the set-up keeps any lines the refresh may send out of each test's
        // expectations.
        ClearSent();
        hooks.calls.clear();
    }
};

// A committed edit sends the write and then a query. The read-back 250 becomes both the data value
// and the sent value of the row, and both the field and its spinner show it.
TEST_F(DispatcherTest, EditCommitWritesReadsBackAndCommits) {
    EXPECT_TRUE(Type(ctl::kGainAnalogAll, "250"));
    EXPECT_EQ(Sent(), (Lines{"FGA=250", "FGA?"}));
    EXPECT_EQ(Table().GetDataValue(ctl::kGainAnalogAll), 250);
    EXPECT_EQ(Table().GetSentValue(ctl::kGainAnalogAll), 250);
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, "250");
    EXPECT_EQ(Control(ctl::kGainAnalogAllSpin).position, 250);
}

TEST_F(DispatcherTest, LettersRestoreTheSpinnerPositionAndSendNothing) {
    // FGA's range starts at 100: the letters read as 0, which the spinner does not take.
    ASSERT_TRUE(Type(ctl::kGainAnalogAll, "250"));
    // Clearing here leaves only what the letters cause in the transcript.
    ClearSent();
    // The edit still reports success: the bad text is replaced by the committed 250 rather than
    // returned as a failure.
    EXPECT_TRUE(Type(ctl::kGainAnalogAll, "abc"));
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, "250");
    EXPECT_EQ(Table().GetDataValue(ctl::kGainAnalogAll), 250);
    EXPECT_TRUE(Sent().empty());
}

// The field already holds 100 after set-up, and the padded " 100 " reads as the same value, so
// neither commit writes anything.
TEST_F(DispatcherTest, UnchangedFieldSendsNothing) {
    EXPECT_TRUE(Type(ctl::kGainAnalogAll, "100"));
    EXPECT_TRUE(Type(ctl::kGainAnalogAll, " 100 "));
    EXPECT_TRUE(Sent().empty());
}

// Each case checks only the first line sent, since the read-back query follows it. Values above
// 8000000 are held to 8000000 and 0 is raised to 1, for both the exposure and the period fields.
TEST_F(DispatcherTest, ExposureAndPeriodAreHeldInOneToEightMillion) {
    const struct {
        int field;
        std::string typed;
        std::string sent;
    } cases[] = {
        {ctl::kExposureTimeCommon, "9000000", "PE=8000000"},
        {ctl::kExposureTimeCommon, "0", "PE=1"},
        {ctl::kFrameRatePeriod, "12345678", "AR=8000000"},
        {ctl::kExposureTimeGreen, "9999999", "PEG=8000000"},
    };
    for (const auto& c : cases) {
        ClearSent();
        EXPECT_TRUE(Type(c.field, c.typed)) << c.typed;
        // Stops the case on an empty transcript so that front() is never called on an empty
        // vector.
        ASSERT_FALSE(Sent().empty()) << c.typed;
        EXPECT_EQ(Sent().front(), c.sent);
    }
}

// The typed 7 is rounded to 6 before the region hook sees it, so roiValues holds 6 rather than 7.
// After the write, the region is read back through the hook.
TEST_F(DispatcherTest, OffsetYIsRoundedDownToEvenBeforeTheRegionCheck) {
    EXPECT_TRUE(Type(ctl::kImageFormatOffsetY, "7"));
    EXPECT_EQ(hooks.roiValues, (std::vector<int>{6}));
    EXPECT_EQ(Sent(), (Lines{"OFL=6", "OFL?"}));
    EXPECT_TRUE(hooks.Called("roiback"));
}

// With the region check answering false, the commit returns false and nothing is written. The
// height keeps its starting 2056, and no read-back is asked for.
TEST_F(DispatcherTest, RefusedRegionValueIsNeitherStoredNorSent) {
    hooks.roiAnswer = false;
    EXPECT_FALSE(Type(ctl::kImageFormatHeight, "2000"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Table().GetDataValue(ctl::kImageFormatHeight), 2056);
    EXPECT_FALSE(hooks.Called("roiback"));
}

// With binning "1", 1000 is rounded down to 992 (62 × 16). Selecting entry 1 only in the model,
// with no list-change event, is enough for the step rule to read it. 1004 then rounds down to 1000
// (125 × 8).
TEST_F(DispatcherTest, WidthAndOffsetXFollowTheHorizontalBinningStep) {
    EXPECT_TRUE(Type(ctl::kImageFormatWidth, "1000"));  // binning "1": multiple of 16
    EXPECT_EQ(Sent().front(), "WTC=992");
    Model().SetSelection(ctl::kBinningHorizontal, 1);  // binning "2" shown: multiple of 8
    ClearSent();
    EXPECT_TRUE(Type(ctl::kImageFormatOffsetX, "1004"));
    EXPECT_EQ(Sent().front(), "OFC=1000");
}

// 0 is raised to 1, which equals the current value, so nothing is sent. 150 is held to 100.
TEST_F(DispatcherTest, ThresholdsAreHeldInOneToHundred) {
    EXPECT_TRUE(Type(ctl::kBlemishWhiteRedThreshold, "0"));
    EXPECT_EQ(Sent(), Lines{});  // 1 is the default: nothing changed
    EXPECT_TRUE(Type(ctl::kBlemishWhiteRedThreshold, "150"));
    EXPECT_EQ(Sent().front(), "BMTHWR=100");
}

// The matrix field is held to ±20: 25 becomes 20 and -30 becomes -20. The field shows the held
// value rather than the typed one.
TEST_F(DispatcherTest, ColourFieldsAreClampedAndCommittedAtOnce) {
    EXPECT_TRUE(Type(ctl::kColorMatrixRR, "25"));
    EXPECT_EQ(Sent().front(), "CMVRR=20");
    EXPECT_EQ(Control(ctl::kColorMatrixRR).text, "20");
    ClearSent();
    EXPECT_TRUE(Type(ctl::kColorMatrixRR, "-30"));
    EXPECT_EQ(Sent().front(), "CMVRR=-20");
    ClearSent();
    EXPECT_TRUE(Type(ctl::kColorEnhancerRed, "-3"));  // colour enhancer: 0 .. 10; 0 is the default
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Type(ctl::kColorEnhancerRed, "12"));
    EXPECT_EQ(Sent().front(), "CEVALR=10");
}

// Staged fields report false and never write. The sequencer width is still rounded to 992 for
// display and passed to the sequencer fit hook. The table keeps 2464, because nothing is stored.
TEST_F(DispatcherTest, StagedFieldsAreAdjustedButNeverSent) {
    EXPECT_FALSE(Type(ctl::kSequencerSettingsWidth, "1000"));  // sequencer width, entry binning "1"
    EXPECT_EQ(Control(ctl::kSequencerSettingsWidth).text, "992");
    EXPECT_TRUE(hooks.Called("seqfit 2785"));
    EXPECT_FALSE(Type(ctl::kLUTIndexR, "12"));  // LUT index
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Table().GetDataValue(ctl::kSequencerSettingsWidth), 2464);
}

// 500 is held to 128 and 0 is raised to 1. Each commit loads the entry of the held index, in
// order, without sending anything.
TEST_F(DispatcherTest, SequencerIndexIsHeldAndLoadsTheEntry) {
    EXPECT_FALSE(Type(ctl::kSequencerSettingsIndex, "500"));
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndex).text, "128");
    EXPECT_FALSE(Type(ctl::kSequencerSettingsIndex, "0"));
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndex).text, "1");
    EXPECT_EQ(hooks.calls, (Lines{"loadseq 128", "loadseq 1"}));
    EXPECT_TRUE(Sent().empty());
}

// A field with no spinner is not handled at all: the commit returns false and nothing goes out.
TEST_F(DispatcherTest, EditWithoutSpinnerIsIgnored) {
    EXPECT_FALSE(Type(ctl::kCounter0Value, "42"));  // read-only counter value
    EXPECT_TRUE(Sent().empty());
}

// The new position is the old position plus the delta (100 + 5 = 105). It moves the spinner,
// copies into its field and is written with a read-back.
TEST_F(DispatcherTest, SpinMovesTheSpinnerAndItsFieldAndWrites) {
    EXPECT_TRUE(Dispatcher().OnSpinDelta(ctl::kGainAnalogAllSpin, 100, 5));
    EXPECT_EQ(Control(ctl::kGainAnalogAllSpin).position, 105);
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, "105");
    EXPECT_EQ(Sent(), (Lines{"FGA=105", "FGA?"}));
}

// 799 + 1 reaches the upper end 800 and is written. At 800, another +1 stays at 800, equal to the
// committed value, so nothing is sent. 100 - 10 = 90 is raised to the lower end 100, which differs
// from 800 and is written.
TEST_F(DispatcherTest, SpinnerAtItsLimitSendsNothing) {
    EXPECT_TRUE(Dispatcher().OnSpinDelta(ctl::kGainAnalogAllSpin, 799, 1));
    EXPECT_EQ(Sent(), (Lines{"FGA=800", "FGA?"}));
    ClearSent();
    EXPECT_TRUE(Dispatcher().OnSpinDelta(ctl::kGainAnalogAllSpin, 800, 1));
    EXPECT_EQ(Control(ctl::kGainAnalogAllSpin).position, 800);
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, "800");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(
        Dispatcher().OnSpinDelta(ctl::kGainAnalogAllSpin, 100, -10));  // below the lower end: 100
    EXPECT_EQ(Sent().front(), "FGA=100");
}

// 5 + 1 = 6 is shown and loaded as the entry, but the spin reports false and writes nothing, as a
// staged edit does.
TEST_F(DispatcherTest, SpinOfTheSequencerIndexLoadsTheEntryOnly) {
    EXPECT_FALSE(Dispatcher().OnSpinDelta(ctl::kSequencerSettingsIndexSpin, 5, 1));
    EXPECT_EQ(hooks.calls, Lines{"loadseq 6"});
    EXPECT_EQ(Control(ctl::kSequencerSettingsIndex).text, "6");
    EXPECT_TRUE(Sent().empty());
}

// A spinWiden of 1 widens the spinner by one on each side, from 100..800 to 99..801. A typed 801
// is still written and shown as 800.
TEST_F(DispatcherTest, SpinWidenRowsPullCommittedValuesInside) {
    const int row = Table().FindRow(ctl::kGainAnalogAll);
    Table().Row(row).spinWiden = 1;
    Reloader().ApplySpinRanges();
    EXPECT_EQ(Control(ctl::kGainAnalogAllSpin).rangeMin, 99);
    EXPECT_EQ(Control(ctl::kGainAnalogAllSpin).rangeMax, 801);
    EXPECT_TRUE(Type(ctl::kGainAnalogAll, "801"));
    EXPECT_EQ(Sent().front(), "FGA=800");
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, "800");
}

TEST_F(DispatcherTest, ListValueIsTheItemDataOrTheIndexWhereTheDataIsZero) {
    // Five lists always give the item data, 0 included; every other list gives the index where
    // the data is 0 (the sequencer's "Lut Enable" 2799 too: its value is the selected index).
    for (int id : {ctl::kImageFormatPixelFormat, ctl::kCameraLinkConfiguration,
                   ctl::kCameraLinkClockFrequency, ctl::kSequencerSettingsBinningH,
                   ctl::kSequencerSettingsBinningV, ctl::kSequencerSettingsLutEnable,
                   ctl::kTriggerOverlap}) {
        // Clearing first drops the entries set up for this list, so indices 0 and 1 are exactly
        // "a" (data 7) and "b" (data 0).
        Model().ClearEntries(id);
        Model().AddEntry(id, "a", 7);
        Model().AddEntry(id, "b", 0);
        Model().SetSelection(id, 1);
        EXPECT_EQ(Dispatcher().GetControlValue(id),
                  id == ctl::kTriggerOverlap || id == ctl::kSequencerSettingsLutEnable ? 1 : 0)
            << id;
        Model().SetSelection(id, 0);
        EXPECT_EQ(Dispatcher().GetControlValue(id), 7) << id;
        Model().SetSelection(id, -1);
        EXPECT_EQ(Dispatcher().GetControlValue(id), -1) << id;  // nothing selected
    }
}

// Setting 7 picks the first entry whose data is 7 (index 1, not 2). 2 matches no data, so it is
// taken as index 2. 9 matches neither, which clears the selection but still reports true. An
// unknown id reads -1 and cannot be set.
TEST_F(DispatcherTest, ShowingAListValuePrefersItemDataThenTheIndex) {
    Model().ClearEntries(ctl::kTriggerOverlap);
    Model().AddEntry(ctl::kTriggerOverlap, "a", 0);
    Model().AddEntry(ctl::kTriggerOverlap, "b", 7);
    Model().AddEntry(ctl::kTriggerOverlap, "c", 7);
    EXPECT_TRUE(Dispatcher().SetControlValue(ctl::kTriggerOverlap, 7));
    EXPECT_EQ(Control(ctl::kTriggerOverlap).selection, 1);
    EXPECT_TRUE(Dispatcher().SetControlValue(ctl::kTriggerOverlap, 2));
    EXPECT_EQ(Control(ctl::kTriggerOverlap).selection, 2);
    EXPECT_TRUE(Dispatcher().SetControlValue(ctl::kTriggerOverlap, 9));
    EXPECT_EQ(Control(ctl::kTriggerOverlap).selection, -1);
    EXPECT_EQ(Dispatcher().GetControlValue(9999), -1);
    EXPECT_FALSE(Dispatcher().SetControlValue(9999, 1));
    EXPECT_FALSE(Dispatcher().SetControlValue(ctl::kTriggerSoftTriggerButton,
                                              1));  // a push button shows no value
}

TEST_F(DispatcherTest, ListChangeStoresTheEntryAndWrites) {
    Pick(ctl::kTriggerOverlap, 1);  // template entries carry no item data: the index is the value
    EXPECT_EQ(Sent(), (Lines{"TO=1", "TO?"}));
    // The sent value is the read-back 1, recorded once the write is committed.
    EXPECT_EQ(Table().GetSentValue(ctl::kTriggerOverlap), 1);
}

// A change of the camera model list is dropped before any hook runs or any line is sent.
TEST_F(DispatcherTest, ModelListChangesAreIgnored) {
    Pick(ctl::kCameraModel, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(hooks.calls.empty());
}

// Three routes are taken by control id. The replacing handler runs alone. The preceding handler
// runs before the generic write and its after-hook follows. The binning handler writes the camera
// itself, and the region is then reread between the two hooks.
TEST_F(DispatcherTest, FeatureHandlersJoinByControlId) {
    Pick(ctl::kLUTGamma, 2);  // gamma: the feature handler does the whole job
    EXPECT_EQ(hooks.calls, Lines{"replace 2575"});
    EXPECT_TRUE(Sent().empty());

    hooks.calls.clear();
    Pick(ctl::kTriggerMode, 1);  // trigger mode: handler first, then the generic path
    EXPECT_EQ(hooks.calls, (Lines{"before 1341", "after 1341"}));
    EXPECT_EQ(Sent(), (Lines{"TM=1", "TM?"}));

    hooks.calls.clear();
    ClearSent();
    Pick(ctl::kBinningHorizontal,
         1);  // binning: its handler writes the camera; then the region is reread
    EXPECT_EQ(hooks.calls, (Lines{"before 1406", "roiback", "after 1406"}));
    EXPECT_TRUE(Sent().empty());  // stored and committed without a flush
    // The entry's value 2 is both stored and committed, although this transcript shows no write
    // for it.
    EXPECT_EQ(Table().GetDataValue(ctl::kBinningHorizontal), 2);
    EXPECT_EQ(Table().GetSentValue(ctl::kBinningHorizontal), 2);
}

// Refilling the Camera Link lists first gives the pixel format list its coded entries. Picking
// "RGB12" sets the bit allocation to 5, which is written and read back. The queries that follow
// refresh the exposure values and refill the configuration list, which ends with 4 entries.
TEST_F(DispatcherTest, LinkFormatChangeUpdatesStateAndRefillsTheLists) {
    Reloader().RefillCameraLinkLists();
    ClearSent();
    Pick(ctl::kImageFormatPixelFormat, 2);  // "RGB12"
    EXPECT_EQ(session->state.m_BitAllocation, 5);
    const Lines sent = Sent();
    // Guards the indexed reads below against a short transcript.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "BA=5");
    EXPECT_EQ(sent[1], "BA?");
    // After the write and its read-back, the rest of the transcript is the refresh queries, in
    // this fixed order.
    EXPECT_EQ(Lines(sent.begin() + 2, sent.end()),
              (Lines{"PE?", "PER?", "PEG?", "PEB?", "CLCFG?", "TAGM?", "CLCF?", "BA?"}));
    EXPECT_TRUE(hooks.Called("exposurelimits"));
    EXPECT_EQ(Control(ctl::kImageFormatPixelFormat).selection, 2);
    EXPECT_EQ(Control(ctl::kCameraLinkConfiguration).entries.size(), 4u);
}

// AGCF is marked changed in the table without a send, so a flush would include it. The fault makes
// the camera answer FGA with ERROR.
TEST_F(DispatcherTest, FailedFirstWriteStopsTheFlushAndStillCommits) {
    ASSERT_TRUE(Table().SetDataValue(ctl::kALCControlTargetLevel,
                                     50));  // AGCF, later in table order than FGA
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "FGA";
    refuse.text = "ERROR";
    port->Camera().SetFault(refuse);

    // Captured before the edit, so the field can be compared with what the camera last accepted.
    const std::string committed = Control(ctl::kGainAnalogAll).text;
    EXPECT_TRUE(Type(ctl::kGainAnalogAll, "300"));
    // The refused write is followed by a read-back, which the camera refuses too; AGCF is not
    // sent.
    EXPECT_EQ(Sent(), (Lines{"FGA=300", "FGA?"}));
    // Both rows end up unchanged: the failed flush still commits, so AGCF is dropped from pending
    // changes without ever being sent.
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(ctl::kGainAnalogAll)));
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(ctl::kALCControlTargetLevel)));
    // Not the refused value: the one the camera last took.
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, committed);
    EXPECT_EQ(Table().GetDataValue(ctl::kGainAnalogAll), std::stoi(committed));
    EXPECT_TRUE(sink.Contains("ERROR"));
}

// Two rows are changed directly in the table, and then one field is typed. The commit flushes
// every changed row in table order (FGA, AGCGA, AGCGI), each followed by its read-back. The two
// untyped fields then show their read-back values as well.
TEST_F(DispatcherTest, FlushWritesEveryChangedRowInTableOrderAndShowsTheReadBack) {
    ASSERT_TRUE(Table().SetDataValue(ctl::kGainAutoMin, 200));    // AGCGI, after AGCGA in the table
    ASSERT_TRUE(Table().SetDataValue(ctl::kGainAnalogAll, 300));  // FGA, before it
    EXPECT_TRUE(Type(ctl::kGainAutoMax, "500"));
    EXPECT_EQ(Sent(), (Lines{"FGA=300", "FGA?", "AGCGA=500", "AGCGA?", "AGCGI=200", "AGCGI?"}));
    EXPECT_EQ(Control(ctl::kGainAnalogAll).text, "300");
    EXPECT_EQ(Control(ctl::kGainAutoMin).text, "200");
    for (int id : {ctl::kGainAnalogAll, ctl::kGainAutoMax, ctl::kGainAutoMin})
        EXPECT_FALSE(Table().IsChanged(Table().FindRow(id))) << id;
}

// AGC=1 is written, but the read-back reports 0. The data value, the sent value and the list
// selection all follow the read-back rather than the pick.
TEST_F(DispatcherTest, ReadBackShowsWhatTheCameraAccepted) {
    Pick(ctl::kGainAutoMode, 1);  // gain auto "Once": the camera runs it and reports "Off" again
    EXPECT_EQ(Sent(), (Lines{"AGC=1", "AGC?"}));
    EXPECT_EQ(Table().GetDataValue(ctl::kGainAutoMode), 0);
    EXPECT_EQ(Table().GetSentValue(ctl::kGainAutoMode), 0);
    EXPECT_EQ(Control(ctl::kGainAutoMode).selection, 0);
}

// Each case sets the entry's binning and individual-gain selections and then recomputes the spin
// ranges from them. It then checks that the edit reports false, shows the adjusted text and leaves
// the table's data value as it was.
TEST_F(DispatcherTest, SequencerEntryFieldsTakeTheirStepRulesAndStayStaged) {
    const struct {
        int field;
        std::string typed;
        int binningH, binningV;  // selected entries of 2797 and 2798 ("1" is 0)
        bool individualGain;
        std::string shown;
    } cases[] = {
        {ctl::kSequencerSettingsHeight, "1001", 0, 0, false, "1000"},  // height: down to even
        {ctl::kSequencerSettingsOffsetY, "7", 0, 0, false, "6"},       // offset Y: down to even
        {ctl::kSequencerSettingsOffsetX, "1004", 0, 0, false,
         "992"},  // offset X: a multiple of 16 without binning
        {ctl::kSequencerSettingsOffsetX, "1004", 1, 0, false,
         "1000"},  // and of 8 with the entry's horizontal binning
        {ctl::kSequencerSettingsAnalogAllGain, "300", 0, 0, true,
         "100"},  // analog all while individual gain is on
        {ctl::kSequencerSettingsAnalogAllGain, "300", 0, 0, false, "300"},
        {ctl::kSequencerSettingsAnalogGreenGain, "300", 0, 0, false,
         "100"},  // analog green while it is off
        {ctl::kSequencerSettingsAnalogGreenGain, "300", 0, 0, true, "300"},
        {ctl::kSequencerSettingsCommonExposureTime, "1", 0, 1, false,
         "3"},  // exposure: at least 3 with either binning 2
        {ctl::kSequencerSettingsGreenExposureTime, "2", 1, 0, false, "3"},
        {ctl::kSequencerSettingsRedExposureTime, "0", 0, 0, false, "1"},  // else at least 1
    };
    for (const auto& c : cases) {
        Model().SetSelection(ctl::kSequencerSettingsBinningH, c.binningH);
        Model().SetSelection(ctl::kSequencerSettingsBinningV, c.binningV);
        Model().SetSelection(ctl::kGainIndividualMode, c.individualGain ? 1 : 0);
        // Recomputes the spin ranges from the selections above before the field is typed.
        Reloader().ApplySpinRanges();
        const int before = Table().GetDataValue(c.field);
        EXPECT_FALSE(Type(c.field, c.typed)) << c.field << " " << c.typed;
        EXPECT_EQ(Control(c.field).text, c.shown) << c.field << " " << c.typed;
        EXPECT_EQ(Table().GetDataValue(c.field), before) << c.field;
    }
    EXPECT_TRUE(Sent().empty());
}

// A page of this test's own is built and given to a separate model and dispatcher; the core, the
// session state and the hooks are shared. TO's leader is place 0, 9001 place 1 and 9002 place 2.
// 9003 starts a new group, and 9010 has no leader before it.
TEST_F(DispatcherTest, RadioGroupValueIsThePlaceOfTheCheckedButtonFromItsLeader) {
    // No page carries radio buttons; a page of them keyed by TO's row shows the generic path.
    auto radio = [](int id, bool leads) {
        ControlSpec spec;
        spec.id = id;
        spec.cls = ControlClass::Radio;
        spec.radioGroupStart = leads;
        return spec;
    };
    PageSpec page;
    page.dialogId = 112;
    page.controls = {radio(9010, false),  // no leader in front of it
                     radio(ctl::kTriggerOverlap, true), radio(9001, false), radio(9002, false),
                     radio(9003, true)};
    ControlModel model({page});
    ControlDispatcher dispatcher(*core, model, session->state, hooks);

    model.SetChecked(9001, true);  // the click checks the button itself
    dispatcher.DispatchControlEvent({ControlEventKind::RadioClick, 9001});
    // Clicking place 1 writes TO=1 and unchecks the leader, so exactly one button of the group
    // stays checked.
    EXPECT_EQ(Sent(), (Lines{"TO=1", "TO?"}));
    EXPECT_EQ(Table().GetDataValue(ctl::kTriggerOverlap), 1);
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(ctl::kTriggerOverlap)));
    EXPECT_TRUE(model.Find(9001)->checked);
    EXPECT_FALSE(model.Find(ctl::kTriggerOverlap)->checked);
    EXPECT_EQ(dispatcher.GetControlValue(ctl::kTriggerOverlap), 1);

    // Showing 2 checks 9002 and unchecks 9001. Showing 3 fails, because the group ends at 9003,
    // which leads a group of its own.
    EXPECT_TRUE(dispatcher.SetControlValue(ctl::kTriggerOverlap, 2));
    EXPECT_TRUE(model.Find(9002)->checked);
    EXPECT_FALSE(model.Find(9001)->checked);
    EXPECT_FALSE(
        dispatcher.SetControlValue(ctl::kTriggerOverlap, 3));  // 9003 leads a group of its own

    ClearSent();
    // A button with no leader before it maps to no row, so the click reports false and sends
    // nothing.
    EXPECT_FALSE(dispatcher.OnRadioClick(9010));
    EXPECT_TRUE(Sent().empty());
}

// The click writes ALCA=1 with its read-back, and then calls the check follow-up hook with the
// box's id.
TEST_F(DispatcherTest, CheckBoxClickWritesAndRunsItsFollowUp) {
    Model().SetChecked(ctl::kALCChannelAreaSelectAll, true);
    Dispatcher().OnCheckClick(ctl::kALCChannelAreaSelectAll);
    EXPECT_EQ(Sent(), (Lines{"ALCA=1", "ALCA?"}));
    EXPECT_EQ(hooks.calls, Lines{"check 2540"});
}

// A check click on a push button is routed to the button hook. An edit commit on a list and a menu
// event cause nothing. A spin event of 100 + 1 writes FGA=101 without calling any hook.
TEST_F(DispatcherTest, ClicksAreClassifiedByTheControlTheIdFinds) {
    Dispatcher().DispatchControlEvent(
        {ControlEventKind::CheckClick, ctl::kTriggerSoftTriggerButton});  // a push button
    EXPECT_EQ(hooks.calls, Lines{"button 1882"});
    hooks.calls.clear();
    Dispatcher().DispatchControlEvent(
        {ControlEventKind::EditCommit, ctl::kTriggerOverlap});  // a list: ignored
    Dispatcher().DispatchControlEvent({ControlEventKind::Menu, 32775});
    Dispatcher().DispatchControlEvent({ControlEventKind::Spin, ctl::kGainAnalogAllSpin, 100, 1});
    EXPECT_EQ(Sent(), (Lines{"FGA=101", "FGA?"}));
    EXPECT_TRUE(hooks.calls.empty());
}

// These are static lookups, so they need no fixture. Baud rate is handled wholly by its feature
// handler, while the exposure mode handler runs before the generic path.
TEST(DispatcherLists, StagedAndRoutedIds) {
    EXPECT_TRUE(ControlDispatcher::IsStagedControl(ctl::kSequencerSettingsIndex));
    EXPECT_TRUE(ControlDispatcher::IsStagedControl(ctl::kNoControl1416));
    EXPECT_FALSE(ControlDispatcher::IsStagedControl(ctl::kGainAnalogAll));
    EXPECT_TRUE(ControlDispatcher::ReplacesListChange(ctl::kDeviceSerialPortBaudRate));
    EXPECT_FALSE(ControlDispatcher::ReplacesListChange(ctl::kExposureMode));
    EXPECT_TRUE(ControlDispatcher::PrecedesListChange(ctl::kExposureMode));
}

}  // namespace
}  // namespace zz::test
