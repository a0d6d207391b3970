// The generic control path against the simulated camera: what each event sends, stores and shows.
#include <string>
#include <vector>

#include "BindingFixture.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

using Lines = std::vector<std::string>;

class DispatcherTest : public BindingFixture {
protected:
    void SetUp() override {
        Start(0);
        // The controls show the table and the coded lists their codes, as after a reload.
        Dispatcher().RefreshAll();
        Reloader().SetUpListItemData();
        ClearSent();
        hooks.calls.clear();
    }
};

TEST_F(DispatcherTest, EditCommitWritesReadsBackAndCommits) {
    EXPECT_TRUE(Type(1055, "250"));
    EXPECT_EQ(Sent(), (Lines{"FGA=250", "FGA?"}));
    EXPECT_EQ(Table().GetDataValue(1055), 250);
    EXPECT_EQ(Table().GetSentValue(1055), 250);
    EXPECT_EQ(Control(1055).text, "250");
    EXPECT_EQ(Control(1059).position, 250);
}

TEST_F(DispatcherTest, LettersRestoreTheSpinnerPositionAndSendNothing) {
    // FGA's range starts at 100: the letters read as 0, which the spinner does not take.
    ASSERT_TRUE(Type(1055, "250"));
    ClearSent();
    EXPECT_TRUE(Type(1055, "abc"));
    EXPECT_EQ(Control(1055).text, "250");
    EXPECT_EQ(Table().GetDataValue(1055), 250);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DispatcherTest, UnchangedFieldSendsNothing) {
    EXPECT_TRUE(Type(1055, "100"));
    EXPECT_TRUE(Type(1055, " 100 "));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DispatcherTest, ExposureAndPeriodAreHeldInOneToEightMillion) {
    const struct {
        int field;
        std::string typed;
        std::string sent;
    } cases[] = {
        {1338, "9000000", "PE=8000000"},
        {1338, "0", "PE=1"},
        {1363, "12345678", "AR=8000000"},
        {1345, "9999999", "PEG=8000000"},
    };
    for (const auto& c : cases) {
        ClearSent();
        EXPECT_TRUE(Type(c.field, c.typed)) << c.typed;
        ASSERT_FALSE(Sent().empty()) << c.typed;
        EXPECT_EQ(Sent().front(), c.sent);
    }
}

TEST_F(DispatcherTest, OffsetYIsRoundedDownToEvenBeforeTheRegionCheck) {
    EXPECT_TRUE(Type(1357, "7"));
    EXPECT_EQ(hooks.roiValues, (std::vector<int>{6}));
    EXPECT_EQ(Sent(), (Lines{"OFL=6", "OFL?"}));
    EXPECT_TRUE(hooks.Called("roiback"));
}

TEST_F(DispatcherTest, RefusedRegionValueIsNeitherStoredNorSent) {
    hooks.roiAnswer = false;
    EXPECT_FALSE(Type(1359, "2000"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Table().GetDataValue(1359), 2056);
    EXPECT_FALSE(hooks.Called("roiback"));
}

TEST_F(DispatcherTest, WidthAndOffsetXFollowTheHorizontalBinningStep) {
    EXPECT_TRUE(Type(2515, "1000"));  // binning "1": multiple of 16
    EXPECT_EQ(Sent().front(), "WTC=992");
    Model().SetSelection(1406, 1);  // binning "2" shown: multiple of 8
    ClearSent();
    EXPECT_TRUE(Type(2513, "1004"));
    EXPECT_EQ(Sent().front(), "OFC=1000");
}

TEST_F(DispatcherTest, ThresholdsAreHeldInOneToHundred) {
    EXPECT_TRUE(Type(1410, "0"));
    EXPECT_EQ(Sent(), Lines{});  // 1 is the default: nothing changed
    EXPECT_TRUE(Type(1410, "150"));
    EXPECT_EQ(Sent().front(), "BMTHWR=100");
}

TEST_F(DispatcherTest, ColourFieldsAreClampedAndCommittedAtOnce) {
    EXPECT_TRUE(Type(2631, "25"));
    EXPECT_EQ(Sent().front(), "CMVRR=20");
    EXPECT_EQ(Control(2631).text, "20");
    ClearSent();
    EXPECT_TRUE(Type(2631, "-30"));
    EXPECT_EQ(Sent().front(), "CMVRR=-20");
    ClearSent();
    EXPECT_TRUE(Type(2655, "-3"));  // colour enhancer: 0 .. 10; 0 is the default
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Type(2655, "12"));
    EXPECT_EQ(Sent().front(), "CEVALR=10");
}

TEST_F(DispatcherTest, StagedFieldsAreAdjustedButNeverSent) {
    EXPECT_FALSE(Type(2785, "1000"));  // sequencer width, entry binning "1"
    EXPECT_EQ(Control(2785).text, "992");
    EXPECT_TRUE(hooks.Called("seqfit 2785"));
    EXPECT_FALSE(Type(2518, "12"));  // LUT index
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Table().GetDataValue(2785), 2464);
}

TEST_F(DispatcherTest, SequencerIndexIsHeldAndLoadsTheEntry) {
    EXPECT_FALSE(Type(2779, "500"));
    EXPECT_EQ(Control(2779).text, "128");
    EXPECT_FALSE(Type(2779, "0"));
    EXPECT_EQ(Control(2779).text, "1");
    EXPECT_EQ(hooks.calls, (Lines{"loadseq 128", "loadseq 1"}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DispatcherTest, EditWithoutSpinnerIsIgnored) {
    EXPECT_FALSE(Type(2812, "42"));  // read-only counter value
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DispatcherTest, SpinMovesTheSpinnerAndItsFieldAndWrites) {
    EXPECT_TRUE(Dispatcher().OnSpinDelta(1059, 100, 5));
    EXPECT_EQ(Control(1059).position, 105);
    EXPECT_EQ(Control(1055).text, "105");
    EXPECT_EQ(Sent(), (Lines{"FGA=105", "FGA?"}));
}

TEST_F(DispatcherTest, SpinnerAtItsLimitSendsNothing) {
    EXPECT_TRUE(Dispatcher().OnSpinDelta(1059, 799, 1));
    EXPECT_EQ(Sent(), (Lines{"FGA=800", "FGA?"}));
    ClearSent();
    EXPECT_TRUE(Dispatcher().OnSpinDelta(1059, 800, 1));
    EXPECT_EQ(Control(1059).position, 800);
    EXPECT_EQ(Control(1055).text, "800");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Dispatcher().OnSpinDelta(1059, 100, -10));  // below the lower end: 100
    EXPECT_EQ(Sent().front(), "FGA=100");
}

TEST_F(DispatcherTest, SpinOfTheSequencerIndexLoadsTheEntryOnly) {
    EXPECT_FALSE(Dispatcher().OnSpinDelta(2780, 5, 1));
    EXPECT_EQ(hooks.calls, Lines{"loadseq 6"});
    EXPECT_EQ(Control(2779).text, "6");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DispatcherTest, SpinWidenRowsPullCommittedValuesInside) {
    const int row = Table().FindRow(1055);
    Table().Row(row).spinWiden = 1;
    Reloader().ApplySpinRanges();
    EXPECT_EQ(Control(1059).rangeMin, 99);
    EXPECT_EQ(Control(1059).rangeMax, 801);
    EXPECT_TRUE(Type(1055, "801"));
    EXPECT_EQ(Sent().front(), "FGA=800");
    EXPECT_EQ(Control(1055).text, "800");
}

TEST_F(DispatcherTest, ListValueIsTheItemDataOrTheIndexWhereTheDataIsZero) {
    // Five lists always give the item data, 0 included; every other list gives the index where
    // the data is 0 (the sequencer's "Lut Enable" 2799 too: its value is the selected index).
    for (int id : {1354, 1407, 2573, 2797, 2798, 2799, 1352}) {
        Model().ClearEntries(id);
        Model().AddEntry(id, "a", 7);
        Model().AddEntry(id, "b", 0);
        Model().SetSelection(id, 1);
        EXPECT_EQ(Dispatcher().GetControlValue(id), id == 1352 || id == 2799 ? 1 : 0) << id;
        Model().SetSelection(id, 0);
        EXPECT_EQ(Dispatcher().GetControlValue(id), 7) << id;
        Model().SetSelection(id, -1);
        EXPECT_EQ(Dispatcher().GetControlValue(id), -1) << id;  // nothing selected
    }
}

TEST_F(DispatcherTest, ShowingAListValuePrefersItemDataThenTheIndex) {
    Model().ClearEntries(1352);
    Model().AddEntry(1352, "a", 0);
    Model().AddEntry(1352, "b", 7);
    Model().AddEntry(1352, "c", 7);
    EXPECT_TRUE(Dispatcher().SetControlValue(1352, 7));
    EXPECT_EQ(Control(1352).selection, 1);
    EXPECT_TRUE(Dispatcher().SetControlValue(1352, 2));
    EXPECT_EQ(Control(1352).selection, 2);
    EXPECT_TRUE(Dispatcher().SetControlValue(1352, 9));
    EXPECT_EQ(Control(1352).selection, -1);
    EXPECT_EQ(Dispatcher().GetControlValue(9999), -1);
    EXPECT_FALSE(Dispatcher().SetControlValue(9999, 1));
    EXPECT_FALSE(Dispatcher().SetControlValue(1882, 1));  // a push button shows no value
}

TEST_F(DispatcherTest, ListChangeStoresTheEntryAndWrites) {
    Pick(1352, 1);  // template entries carry no item data: the index is the value
    EXPECT_EQ(Sent(), (Lines{"TO=1", "TO?"}));
    EXPECT_EQ(Table().GetSentValue(1352), 1);
}

TEST_F(DispatcherTest, ModelListChangesAreIgnored) {
    Pick(1855, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(DispatcherTest, FeatureHandlersJoinByControlId) {
    Pick(2575, 2);  // gamma: the feature handler does the whole job
    EXPECT_EQ(hooks.calls, Lines{"replace 2575"});
    EXPECT_TRUE(Sent().empty());

    hooks.calls.clear();
    Pick(1341, 1);  // trigger mode: handler first, then the generic path
    EXPECT_EQ(hooks.calls, (Lines{"before 1341", "after 1341"}));
    EXPECT_EQ(Sent(), (Lines{"TM=1", "TM?"}));

    hooks.calls.clear();
    ClearSent();
    Pick(1406, 1);  // binning: its handler writes the camera; then the region is reread
    EXPECT_EQ(hooks.calls, (Lines{"before 1406", "roiback", "after 1406"}));
    EXPECT_TRUE(Sent().empty());  // stored and committed without a flush
    EXPECT_EQ(Table().GetDataValue(1406), 2);
    EXPECT_EQ(Table().GetSentValue(1406), 2);
}

TEST_F(DispatcherTest, LinkFormatChangeUpdatesStateAndRefillsTheLists) {
    Reloader().RefillCameraLinkLists();
    ClearSent();
    Pick(1354, 2);  // "RGB12"
    EXPECT_EQ(session->state.m_BitAllocation, 5);
    const Lines sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "BA=5");
    EXPECT_EQ(sent[1], "BA?");
    EXPECT_EQ(Lines(sent.begin() + 2, sent.end()),
              (Lines{"PE?", "PER?", "PEG?", "PEB?", "CLCFG?", "TAGM?", "CLCF?", "BA?"}));
    EXPECT_TRUE(hooks.Called("exposurelimits"));
    EXPECT_EQ(Control(1354).selection, 2);
    EXPECT_EQ(Control(1407).entries.size(), 4u);
}

TEST_F(DispatcherTest, FailedFirstWriteStopsTheFlushAndStillCommits) {
    ASSERT_TRUE(Table().SetDataValue(1366, 50));  // AGCF, later in table order than FGA
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "FGA";
    refuse.text = "ERROR";
    port->Camera().SetFault(refuse);

    const std::string committed = Control(1055).text;
    EXPECT_TRUE(Type(1055, "300"));
    // The refused write is followed by a read-back, which the camera refuses too; AGCF is not
    // sent.
    EXPECT_EQ(Sent(), (Lines{"FGA=300", "FGA?"}));
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(1055)));
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(1366)));
    // Not the refused value: the one the camera last took.
    EXPECT_EQ(Control(1055).text, committed);
    EXPECT_EQ(Table().GetDataValue(1055), std::stoi(committed));
    EXPECT_TRUE(sink.Contains("ERROR"));
}

TEST_F(DispatcherTest, FlushWritesEveryChangedRowInTableOrderAndShowsTheReadBack) {
    ASSERT_TRUE(Table().SetDataValue(1370, 200));  // AGCGI, after AGCGA in the table
    ASSERT_TRUE(Table().SetDataValue(1055, 300));  // FGA, before it
    EXPECT_TRUE(Type(1369, "500"));
    EXPECT_EQ(Sent(), (Lines{"FGA=300", "FGA?", "AGCGA=500", "AGCGA?", "AGCGI=200", "AGCGI?"}));
    EXPECT_EQ(Control(1055).text, "300");
    EXPECT_EQ(Control(1370).text, "200");
    for (int id : {1055, 1369, 1370}) EXPECT_FALSE(Table().IsChanged(Table().FindRow(id))) << id;
}

TEST_F(DispatcherTest, ReadBackShowsWhatTheCameraAccepted) {
    Pick(2539, 1);  // gain auto "Once": the camera runs it and reports "Off" again
    EXPECT_EQ(Sent(), (Lines{"AGC=1", "AGC?"}));
    EXPECT_EQ(Table().GetDataValue(2539), 0);
    EXPECT_EQ(Table().GetSentValue(2539), 0);
    EXPECT_EQ(Control(2539).selection, 0);
}

TEST_F(DispatcherTest, SequencerEntryFieldsTakeTheirStepRulesAndStayStaged) {
    const struct {
        int field;
        std::string typed;
        int binningH, binningV;  // selected entries of 2797 and 2798 ("1" is 0)
        bool individualGain;
        std::string shown;
    } cases[] = {
        {2787, "1001", 0, 0, false, "1000"},  // height: down to even
        {2791, "7", 0, 0, false, "6"},        // offset Y: down to even
        {2789, "1004", 0, 0, false, "992"},   // offset X: a multiple of 16 without binning
        {2789, "1004", 1, 0, false, "1000"},  // and of 8 with the entry's horizontal binning
        {2793, "300", 0, 0, true, "100"},     // analog all while individual gain is on
        {2793, "300", 0, 0, false, "300"},
        {2918, "300", 0, 0, false, "100"},  // analog green while it is off
        {2918, "300", 0, 0, true, "300"},
        {2795, "1", 0, 1, false, "3"},  // exposure: at least 3 with either binning 2
        {2914, "2", 1, 0, false, "3"},
        {2912, "0", 0, 0, false, "1"},  // else at least 1
    };
    for (const auto& c : cases) {
        Model().SetSelection(2797, c.binningH);
        Model().SetSelection(2798, c.binningV);
        Model().SetSelection(2542, c.individualGain ? 1 : 0);
        Reloader().ApplySpinRanges();
        const int before = Table().GetDataValue(c.field);
        EXPECT_FALSE(Type(c.field, c.typed)) << c.field << " " << c.typed;
        EXPECT_EQ(Control(c.field).text, c.shown) << c.field << " " << c.typed;
        EXPECT_EQ(Table().GetDataValue(c.field), before) << c.field;
    }
    EXPECT_TRUE(Sent().empty());
}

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
                     radio(1352, true), radio(9001, false), radio(9002, false), radio(9003, true)};
    ControlModel model({page});
    ControlDispatcher dispatcher(*core, model, session->state, hooks);

    model.SetChecked(9001, true);  // the click checks the button itself
    dispatcher.DispatchControlEvent({ControlEventKind::RadioClick, 9001});
    EXPECT_EQ(Sent(), (Lines{"TO=1", "TO?"}));
    EXPECT_EQ(Table().GetDataValue(1352), 1);
    EXPECT_FALSE(Table().IsChanged(Table().FindRow(1352)));
    EXPECT_TRUE(model.Find(9001)->checked);
    EXPECT_FALSE(model.Find(1352)->checked);
    EXPECT_EQ(dispatcher.GetControlValue(1352), 1);

    EXPECT_TRUE(dispatcher.SetControlValue(1352, 2));
    EXPECT_TRUE(model.Find(9002)->checked);
    EXPECT_FALSE(model.Find(9001)->checked);
    EXPECT_FALSE(dispatcher.SetControlValue(1352, 3));  // 9003 leads a group of its own

    ClearSent();
    EXPECT_FALSE(dispatcher.OnRadioClick(9010));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DispatcherTest, CheckBoxClickWritesAndRunsItsFollowUp) {
    Model().SetChecked(2540, true);
    Dispatcher().OnCheckClick(2540);
    EXPECT_EQ(Sent(), (Lines{"ALCA=1", "ALCA?"}));
    EXPECT_EQ(hooks.calls, Lines{"check 2540"});
}

TEST_F(DispatcherTest, ClicksAreClassifiedByTheControlTheIdFinds) {
    Dispatcher().DispatchControlEvent({ControlEventKind::CheckClick, 1882});  // a push button
    EXPECT_EQ(hooks.calls, Lines{"button 1882"});
    hooks.calls.clear();
    Dispatcher().DispatchControlEvent({ControlEventKind::EditCommit, 1352});  // a list: ignored
    Dispatcher().DispatchControlEvent({ControlEventKind::Menu, 32775});
    Dispatcher().DispatchControlEvent({ControlEventKind::Spin, 1059, 100, 1});
    EXPECT_EQ(Sent(), (Lines{"FGA=101", "FGA?"}));
    EXPECT_TRUE(hooks.calls.empty());
}

TEST(DispatcherLists, StagedAndRoutedIds) {
    EXPECT_TRUE(ControlDispatcher::IsStagedControl(2779));
    EXPECT_TRUE(ControlDispatcher::IsStagedControl(1416));
    EXPECT_FALSE(ControlDispatcher::IsStagedControl(1055));
    EXPECT_TRUE(ControlDispatcher::ReplacesListChange(1422));
    EXPECT_FALSE(ControlDispatcher::ReplacesListChange(1337));
    EXPECT_TRUE(ControlDispatcher::PrecedesListChange(1337));
}

}  // namespace
}  // namespace zz::test
