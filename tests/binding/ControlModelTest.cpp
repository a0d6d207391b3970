// The control model on its own: records from the inventory, lookups, spinners following their
// fields, radio groups and the change signal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "binding/ControlModel.h"
#include "layouts/ControlIds.h"
#include "layouts/Inventory.h"

namespace zz::test {
namespace {

// Fills only id, class and buddy; every other field keeps its ControlSpec default, so tests set
// label, labelId, disabled or radioGroupStart on the returned copy before adding it to a page.
ControlSpec Spec(int id, ControlClass cls, int buddy = 0) {
    ControlSpec spec;
    spec.id = id;
    spec.cls = cls;
    spec.buddy = buddy;
    return spec;
}

// A small inventory: the main window first (as the real one), pages after it.
std::vector<PageSpec> SmallInventory() {
    // Dialog 103 holds the tab control and an edit field with id 500; id 500 also sits on page 107
    // as a list, so a lookup by id alone has to choose between the two records.
    PageSpec main;
    main.dialogId = 103;
    main.controls = {Spec(ctl::kMainTab, ControlClass::Tab), Spec(500, ControlClass::Edit)};

    PageSpec later;  // page 107 comes last in page order
    later.dialogId = 107;
    later.controls = {Spec(500, ControlClass::List)};

    PageSpec first;
    first.dialogId = 112;
    // Control 10 carries a label with its own id 11 and starts disabled, which lets the tests
    // check that the model makes a separate label record greyed together with its control.
    ControlSpec labelled = Spec(10, ControlClass::List);
    labelled.label = "Mode";
    labelled.labelId = 11;
    labelled.disabled = true;
    // Only radios 30 and 33 start a group, so 30, 31, 32 form one group and 33, 34 the next; the
    // radio group test depends on this split.
    ControlSpec radio1 = Spec(30, ControlClass::Radio);
    radio1.radioGroupStart = true;
    ControlSpec radio3 = Spec(33, ControlClass::Radio);
    radio3.radioGroupStart = true;
    // Field 20 and spinner 21 name each other as buddy, while field 22 names none and must end
    // with buddy 0.
    first.controls = {labelled,
                      Spec(20, ControlClass::Edit, 21),
                      Spec(21, ControlClass::Spinner, 20),
                      Spec(22, ControlClass::Edit),  // a field without a spinner
                      radio1,
                      Spec(31, ControlClass::Radio),
                      Spec(32, ControlClass::Radio),
                      radio3,
                      Spec(34, ControlClass::Radio)};
    return {main, later, first};
}

TEST(ControlModel, LookupSearchesThePagesInPageOrderThenTheMainWindow) {
    ControlModel model(SmallInventory());
    // Id 500 exists on dialog 103 and page 107; Find returns the page record, and FindOnPage is
    // the way to reach the main-window edit. An id no page has gives nullptr.
    ASSERT_NE(model.Find(500), nullptr);
    EXPECT_EQ(model.Find(500)->dialogId, 107);
    EXPECT_EQ(model.Find(ctl::kMainTab)->dialogId, 103);
    EXPECT_EQ(model.FindOnPage(103, 500)->cls, ControlClass::Edit);
    EXPECT_EQ(model.Find(999), nullptr);
}

TEST(ControlModel, EditFieldsHoldTheirSpinnerIdAndLabelsGetRecords) {
    ControlModel model(SmallInventory());
    EXPECT_EQ(model.Find(20)->buddy, 21);
    EXPECT_EQ(model.Find(22)->buddy, 0);
    EXPECT_EQ(model.Find(21)->buddy, 20);
    // Label 11 is not itself a control spec; its record comes from the labelId and label text of
    // control 10.
    const ControlState* label = model.Find(11);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->cls, ControlClass::Label);
    EXPECT_EQ(label->text, "Mode");
    EXPECT_FALSE(label->enabled);  // greyed with its control
    EXPECT_FALSE(model.Find(10)->enabled);
}

TEST(ControlModel, SpinnerFollowsItsFieldOnlyForWholeNumbersInRange) {
    ControlModel model(SmallInventory());
    // The range is set before the text so the spinner already has its limits; "25" is a whole
    // number inside 10..50, so the position follows it.
    model.SetRange(21, 10, 50);
    model.SetText(20, "25");
    EXPECT_EQ(model.Find(21)->position, 25);
    // Each text is rejected in turn: not a number, above 50, below 10, trailing junk, empty, and
    // too large for an int, so the position stays at 25 throughout.
    for (const char* text : {"abc", "60", "3", "2x", "", "99999999999"}) {
        model.SetText(20, text);
        EXPECT_EQ(model.Find(21)->position, 25) << text;
    }
    // Surrounding spaces and "-0" still parse as the whole number 0, which is accepted as a number
    // but lies below the minimum of 10.
    model.SetText(20, " -0 ");
    EXPECT_EQ(model.Find(21)->position, 25);  // 0 is below the range
    model.SetRange(21, -5, 5);                // now the text " -0 " fits
    // No new SetText is made: changing the range re-checks the field's current text, and 0 now
    // fits inside -5..5.
    EXPECT_EQ(model.Find(21)->position, 0);
}

TEST(ControlModel, RadioGroupsRunFromTheirLeaderToTheNextLeader) {
    ControlModel model(SmallInventory());
    // A leader's group lists the leader and the radios after it up to the next leader;
    // RadioGroupLeader maps a member back to its leader and gives 0 for a control that is not a
    // radio.
    EXPECT_EQ(model.RadioGroup(30), (std::vector<int>{30, 31, 32}));
    EXPECT_EQ(model.RadioGroup(33), (std::vector<int>{33, 34}));
    EXPECT_EQ(model.RadioGroupLeader(32), 30);
    EXPECT_EQ(model.RadioGroupLeader(34), 33);
    EXPECT_EQ(model.RadioGroupLeader(20), 0);
}

TEST(ControlModel, ChangesAreSignalledOnceAndOnlyWhenSomethingChanged) {
    ControlModel model(SmallInventory());
    // Records every (id, change) pair the callback receives, in the order the model signals them.
    std::vector<std::pair<int, ControlChange>> seen;
    const int token =
        model.Subscribe([&](int id, ControlChange what) { seen.emplace_back(id, what); });
    // The second identical SetText must not signal; selecting index 5 in a two-entry list clears
    // the selection and signals because it moved from 1 to -1; RemoveEntry then signals only
    // Entries since nothing was selected; after Unsubscribe the text "y" is not seen.
    model.SetText(22, "x");
    model.SetText(22, "x");
    model.AddEntry(10, "a", 1);
    model.AddEntry(10, "b", 2);
    model.SetSelection(10, 1);
    model.SetSelection(10, 5);  // outside the list: no selection
    model.RemoveEntry(10, 0);
    model.SetEnabled(22, false);
    model.Unsubscribe(token);
    model.SetText(22, "y");
    const std::vector<std::pair<int, ControlChange>> expected = {
        {22, ControlChange::Text},      {10, ControlChange::Entries},
        {10, ControlChange::Entries},   {10, ControlChange::Selection},
        {10, ControlChange::Selection}, {10, ControlChange::Entries},
        {22, ControlChange::Enabled}};
    EXPECT_EQ(seen, expected);
    // A selection of -1 means none; AddEntry on an edit field returns -1 instead of an index.
    EXPECT_EQ(model.Find(10)->selection, -1);
    EXPECT_EQ(model.AddEntry(22, "not a list"), -1);
}

TEST(ControlModel, RemovingAnEntryBeforeTheSelectionKeepsTheSameEntrySelected) {
    ControlModel model(SmallInventory());
    // With "c" selected at index 2, removing index 0 moves the selection to 1 and inserting at 0
    // moves it back to 2, so "c" stays selected both times.
    model.AddEntry(10, "a");
    model.AddEntry(10, "b");
    model.AddEntry(10, "c");
    model.SetSelection(10, 2);
    model.RemoveEntry(10, 0);
    EXPECT_EQ(model.Find(10)->selection, 1);
    model.InsertEntry(10, 0, "z");
    EXPECT_EQ(model.Find(10)->selection, 2);
    EXPECT_EQ(model.Find(10)->entries[2].text, "c");
}

TEST(ControlModel, BuildsFromTheRealInventory) {
    // Uses the real inventory rather than the small one, so the buddy pairing is checked on every
    // page.
    ControlModel model(PageInventory());
    // Every spinner of the pages has its field's slot pointing back at it.
    int spinners = 0;
    for (const ControlState& control : model.All()) {
        if (control.cls != ControlClass::Spinner) continue;
        ++spinners;
        // The field is looked up on the spinner's own page, because control ids repeat across
        // pages as id 500 does in the small inventory.
        const ControlState* edit = model.FindOnPage(control.dialogId, control.buddy);
        ASSERT_NE(edit, nullptr) << control.id;
        EXPECT_EQ(edit->buddy, control.id) << control.id;
    }
    // Requiring more than 100 spinners keeps the loop from passing with nothing checked if the
    // inventory came back empty.
    EXPECT_GT(spinners, 100);
    EXPECT_EQ(model.Find(ctl::kExposureTimeCommon)->buddy, ctl::kExposureTimeCommonSpin);
    EXPECT_EQ(model.Find(ctl::kGainAutoModeLabel)->cls, ControlClass::Label);
}

}  // namespace
}  // namespace zz::test
