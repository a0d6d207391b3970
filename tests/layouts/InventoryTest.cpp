// The page inventory against the control table and the page contents the logic relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "binding/ControlTable.h"
#include "layouts/ControlIds.h"
#include "layouts/Inventory.h"
#include "support/RowsOnNoPage.h"

namespace zz {
namespace {

using test::kRowsOnNoPage;

// Number rows shown without a spinner: the colour matrix and enhancer values, which the logic
// clamps and sends itself, and the supported baud rate, which is a read-only text.
const std::set<int> kNumberRowsWithoutSpinner = {
    ctl::kColorMatrixRR,        ctl::kColorMatrixRG,     ctl::kColorMatrixRB,
    ctl::kColorMatrixGR,        ctl::kColorMatrixGG,     ctl::kColorMatrixGB,
    ctl::kColorMatrixBR,        ctl::kColorMatrixBG,     ctl::kColorMatrixBB,
    ctl::kColorEnhancerRed,     ctl::kColorEnhancerCyan, ctl::kColorEnhancerGreen,
    ctl::kColorEnhancerMagenta, ctl::kColorEnhancerBlue, ctl::kColorEnhancerYellow};
// The read-only number row is checked before the no-spinner set in the kind test, so it needs no
// entry in kNumberRowsWithoutSpinner; it must be marked read-only and have no buddy.
const std::set<int> kNumberRowsReadOnly = {ctl::kSupportedBaudRateMaxRate};

// List rows whose control is a counter button or the counter's value field.
const std::map<int, ControlClass> kListRowsNotLists = {
    {ctl::kCounter0ResetButton, ControlClass::PushButton},
    {ctl::kCounter0ReadButton, ControlClass::PushButton},
    {ctl::kCounter1ResetButton, ControlClass::PushButton},
    {ctl::kCounter1ReadButton, ControlClass::PushButton},
    {ctl::kCounter2ResetButton, ControlClass::PushButton},
    {ctl::kCounter2ReadButton, ControlClass::PushButton},
    {ctl::kCounter0Value, ControlClass::Edit},
    {ctl::kCounter1Value, ControlClass::Edit},
    {ctl::kCounter2Value, ControlClass::Edit}};

// Every page (main window excluded) that holds the control, by dialog id.
std::vector<int> PagesHolding(int ctrlId) {
    // One entry is added per matching control, so an id placed twice on the same page yields two
    // copies of that page's id; the exactly-one check below therefore also catches duplicates
    // within a page.
    std::vector<int> found;
    // Walks every page that PageInventory() returns, in its order, so the result lists dialog ids
    // in inventory order.
    for (const PageSpec& page : PageInventory())
        for (const ControlSpec& c : page.controls)
            if (c.id == ctrlId) found.push_back(page.dialogId);
    // Empty when no page holds the id, which is the expected result for the ids in kRowsOnNoPage.
    return found;
}

// Searches a single page only, so a spinner found here is on the same page as its edit; a match
// elsewhere in the inventory would not count.
const ControlSpec* OnPage(const PageSpec& page, int id) {
    for (const ControlSpec& c : page.controls)
        if (c.id == id) return &c;
    // A miss returns nullptr; on a hit the returned pointer points into the page's own controls
    // vector.
    return nullptr;
}

// Pins the order in which PageInventory() lists the pages, along with their captions and flags,
// and checks that FindPage returns each page itself.
TEST(PageInventory, PagesInCreationOrderWithCaptionsAndTabs) {
    struct Case {
        int dialogId;
        const char* caption;
        // Only the last page in the table is factory-only.
        bool factoryOnly;
        // Page 123 is the only page without a tab, and it shares its caption with page 125.
        bool hasTab;
    };
    const Case cases[] = {
        {103, "QR-880X-SLK Control Tool  Ver 0.05", false, true},
        {112, "User A", false, true},
        {113, "User B", false, true},
        {114, "User C", false, true},
        {115, "User D", false, true},
        {123, "User E", false, false},
        {125, "User E", false, true},
        {107, "Factory A", true, true},
    };
    const auto& pages = PageInventory();
    // Asserting the size first keeps the indexed loop below from reading past the end of either
    // array.
    ASSERT_EQ(pages.size(), std::size(cases));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Adds the dialog id to every failure message from this iteration, so a mismatch names the
        // page it came from.
        SCOPED_TRACE(cases[i].dialogId);
        EXPECT_EQ(pages[i].dialogId, cases[i].dialogId);
        EXPECT_EQ(pages[i].caption, cases[i].caption);
        EXPECT_EQ(pages[i].factoryOnly, cases[i].factoryOnly);
        EXPECT_EQ(pages[i].hasTab, cases[i].hasTab);
        // Compares addresses, so FindPage must hand back the element inside the inventory, not a
        // copy of it.
        EXPECT_EQ(FindPage(cases[i].dialogId), &pages[i]);
    }
    // Page 120 is not in the inventory, so the lookup must miss and return nullptr.
    EXPECT_EQ(FindPage(120), nullptr);
    // Page 123 is present in the inventory but holds no controls.
    EXPECT_TRUE(FindPage(123)->controls.empty());
}

// The page with dialog id 103 holds exactly two controls, the tab and the status strip, and
// FindControlSpec must report 103 as their page.
TEST(PageInventory, MainWindowHoldsTabControlAndStatusStrip) {
    const PageSpec* main = FindPage(103);
    ASSERT_NE(main, nullptr);
    // With exactly two controls the main window has room for nothing else, so any control added
    // there breaks this test.
    ASSERT_EQ(main->controls.size(), 2u);
    // Starts at 0 so the test can see FindControlSpec overwrite it with 103.
    int dialog = 0;
    const ControlSpec* tab = FindControlSpec(ctl::kMainTab, &dialog);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->cls, ControlClass::Tab);
    // Reused for the second lookup; its value is 103 from the first one, so the second check only
    // proves it was not set to some other page.
    EXPECT_EQ(dialog, 103);
    const ControlSpec* strip = FindControlSpec(ctl::kOnlineStatusStrip, &dialog);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->cls, ControlClass::Bitmap);
    EXPECT_EQ(dialog, 103);
}

// Exercises the out parameter: set on a hit, left alone on a miss, and optional.
TEST(PageInventory, FindControlSpecReportsThePageAndMissesUnknownIds) {
    // The sentinel -1 is no dialog id, so any write by FindControlSpec is visible.
    int dialog = -1;
    const ControlSpec* c = FindControlSpec(ctl::kSequencerSettingsWriteButton, &dialog);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, ctl::kSequencerSettingsWriteButton);
    // The sequencer settings write button lives on page 115, which also matches the button table
    // further down.
    EXPECT_EQ(dialog, 115);
    // Reset so that the miss below is judged on its own.
    dialog = -1;
    EXPECT_EQ(FindControlSpec(9999, &dialog), nullptr);
    EXPECT_EQ(dialog, -1);  // untouched on a miss
    // A negative id is also a miss.
    EXPECT_EQ(FindControlSpec(-1), nullptr);
    EXPECT_NE(FindControlSpec(ctl::kTriggerSource), nullptr);  // the out parameter is optional
}

// Every row of the built-in binding table either sits on exactly one page or is listed in
// kRowsOnNoPage and is found nowhere.
TEST(PageInventory, EveryBoundControlIsOnExactlyOnePageUnlessItHasNone) {
    const auto& rows = ControlTable::BuiltinRows();
    // A fixed row count, so a row added to or removed from ControlTable must also change this
    // number and the one at the end of this test.
    ASSERT_EQ(rows.size(), 339u);
    int placed = 0;
    for (const ControlBinding& row : rows) {
        SCOPED_TRACE(row.ctrlId);
        const std::vector<int> pages = PagesHolding(row.ctrlId);
        // Exempt rows must be absent both from a direct scan and from FindControlSpec, which keeps
        // the two lookups in agreement.
        if (kRowsOnNoPage.count(row.ctrlId)) {
            EXPECT_TRUE(pages.empty());
            EXPECT_EQ(FindControlSpec(row.ctrlId), nullptr);
        } else {
            // Exactly one, so a control present on two pages, or twice on one page, fails here.
            EXPECT_EQ(pages.size(), 1u);
            ++placed;
        }
    }
    // This count matches only if each id in kRowsOnNoPage belongs to exactly one table row; an
    // exempt id missing from the table, or a row id that appears twice, throws it off.
    EXPECT_EQ(placed, 339 - static_cast<int>(kRowsOnNoPage.size()));
}

// Checks each bound row's kind against the class of the control it is placed on, with the listed
// exceptions for counters and spinnerless numbers.
TEST(PageInventory, ControlClassMatchesTheKindOfItsBinding) {
    for (const ControlBinding& row : ControlTable::BuiltinRows()) {
        // Exempt rows have no ControlSpec, so dereferencing one would fail; they are skipped
        // before the lookup.
        if (kRowsOnNoPage.count(row.ctrlId)) continue;
        SCOPED_TRACE(row.ctrlId);
        // Filled in by FindControlSpec and used to find the page for the same-page spinner check.
        int dialog = 0;
        const ControlSpec* c = FindControlSpec(row.ctrlId, &dialog);
        ASSERT_NE(c, nullptr);
        switch (row.kind) {
            case kKindCheck: EXPECT_EQ(c->cls, ControlClass::CheckBox); break;
            // List-kind rows are normally List controls, but the counter buttons and counter
            // values are bound as list kind and carry the class given in kListRowsNotLists
            // instead.
            case kKindList:
                if (auto it = kListRowsNotLists.find(row.ctrlId); it != kListRowsNotLists.end()) {
                    EXPECT_EQ(c->cls, it->second);
                } else {
                    EXPECT_EQ(c->cls, ControlClass::List);
                }
                break;
            // Every number row is an Edit, and three cases follow: the read-only row has no
            // spinner, the clamped colour values have no spinner, and every other number has a
            // spinner on the same page that points back at it.
            case kKindNumber: {
                EXPECT_EQ(c->cls, ControlClass::Edit);
                if (kNumberRowsReadOnly.count(row.ctrlId)) {
                    EXPECT_TRUE(c->readOnly);
                    EXPECT_EQ(c->buddy, 0);
                } else if (kNumberRowsWithoutSpinner.count(row.ctrlId)) {
                    EXPECT_EQ(c->buddy, 0);
                } else {
                    // ASSERT because a buddy of 0 would send a meaningless id to OnPage on the
                    // next line.
                    ASSERT_NE(c->buddy, 0);
                    // Looks in the page that FindControlSpec reported, so a spinner that exists
                    // only on another page gives nullptr here.
                    const ControlSpec* spin = OnPage(*FindPage(dialog), c->buddy);
                    ASSERT_NE(spin, nullptr) << "spinner " << c->buddy << " not on the same page";
                    EXPECT_EQ(spin->cls, ControlClass::Spinner);
                    // The spinner's buddy must be the edit, so the link runs both ways.
                    EXPECT_EQ(spin->buddy, row.ctrlId);
                }
                break;
            }
            case kKindButton: EXPECT_EQ(c->cls, ControlClass::PushButton); break;
            // A kind outside the four handled above fails with its value printed, so a new kind
            // cannot pass silently.
            default: ADD_FAILURE() << "unexpected kind " << row.kind;
        }
    }
}

// Two passes over the inventory: the first checks ids, adjacency and field rules and fills pageOf;
// the second checks labels against every control id, which needs pageOf complete.
TEST(PageInventory, IdsAreUniqueAndEveryEditSpinnerPairPointsBothWays) {
    // Maps each control id to the first page it was seen on.
    std::map<int, int> pageOf;
    for (const PageSpec& page : PageInventory()) {
        for (std::size_t i = 0; i < page.controls.size(); ++i) {
            const ControlSpec& c = page.controls[i];
            SCOPED_TRACE(c.id);
            // Ids must be positive, and 0 is kept for "no buddy" and "no label" in the other
            // fields.
            EXPECT_GT(c.id, 0);
            // Unique over all windows, not just per page, so a lookup can never pick the wrong one.
            EXPECT_TRUE(pageOf.emplace(c.id, page.dialogId).second)
                << "also on page " << pageOf[c.id];
            // An edit with a buddy must be followed directly by its spinner, which shares the
            // edit's hidden, disabled and group settings, so both come and go together.
            if (c.cls == ControlClass::Edit && c.buddy != 0) {
                // Guards the i + 1 index, because an edit with a buddy as the last control on its
                // page would have no following spinner.
                ASSERT_LT(i + 1, page.controls.size());
                const ControlSpec& next = page.controls[i + 1];
                EXPECT_EQ(next.id, c.buddy) << "spinner must follow its edit";
                EXPECT_EQ(next.cls, ControlClass::Spinner);
                EXPECT_EQ(next.buddy, c.id);
                EXPECT_EQ(next.hidden, c.hidden);
                EXPECT_EQ(next.disabled, c.disabled);
                EXPECT_EQ(next.group, c.group);
            }
            // The mirror rule: each spinner's previous control is the edit it belongs to.
            if (c.cls == ControlClass::Spinner) {
                // Guards the i - 1 index, so a spinner that comes first on its page fails here.
                ASSERT_GT(i, 0u);
                EXPECT_EQ(page.controls[i - 1].id, c.buddy);
            }
            // Only edits and spinners may carry a buddy; every other class keeps 0.
            if (c.cls != ControlClass::Spinner && c.cls != ControlClass::Edit) {
                EXPECT_EQ(c.buddy, 0);
            }
            // Only lists carry entries.
            if (c.cls != ControlClass::List) {
                EXPECT_TRUE(c.entries.empty());
            }
        }
    }
    // Label ids name labels, never another control.
    for (const PageSpec& page : PageInventory())
        for (const ControlSpec& c : page.controls)
            if (c.labelId != 0) {
                // A label id must not match any control id on any page.
                EXPECT_EQ(pageOf.count(c.labelId), 0u) << c.labelId;
            }
}

// Pins which page each action button sits on; the buttons together must match exactly the set that
// gets an action.
TEST(PageInventory, ActionButtonsAreOnTheirPages) {
    // Keyed by dialog id; each button must be a PushButton on that page with a non-empty label.
    const std::map<int, std::vector<int>> buttonsByPage = {
        {112, {ctl::kTriggerSoftTriggerButton}},
        {113,
         {ctl::kShadingCorrectionRecalibrateShadingButton, ctl::kLUTOpenLUTTableButton,
          ctl::kALCControlStatusReadButton, ctl::kLUTReadRButton, ctl::kLUTWriteRButton,
          ctl::kLUTReadGButton, ctl::kLUTWriteGButton, ctl::kLUTReadBButton, ctl::kLUTWriteBButton,
          ctl::kAWBControlResultReadButton, ctl::kShadingCorrectionResultReadButton}},
        {114,
         {ctl::kTemperatureGetButton, ctl::kCounter0ResetButton, ctl::kCounter0ReadButton,
          ctl::kCounter1ResetButton, ctl::kCounter1ReadButton, ctl::kCounter2ResetButton,
          ctl::kCounter2ReadButton}},
        {115,
         {ctl::kSequencerControlReadActiveIndexButton, ctl::kSequencerControlResetButton,
          ctl::kSequencerSettingsWriteButton}},
        {125,
         {ctl::kBlemishControlDetectButton,
          ctl::kBlemishControlStoreButton,
          ctl::kBlemishWhiteRedHorizontalWriteButton,
          ctl::kBlemishWhiteRedVerticalWriteButton,
          ctl::kBlemishWhiteGreenHorizontalWriteButton,
          ctl::kBlemishWhiteGreenVerticalWriteButton,
          ctl::kBlemishWhiteBlueHorizontalWriteButton,
          ctl::kBlemishWhiteBlueVerticalWriteButton,
          ctl::kBlemishWhiteRedHorizontalReadButton,
          ctl::kBlemishWhiteRedVerticalReadButton,
          ctl::kBlemishWhiteGreenHorizontalReadButton,
          ctl::kBlemishWhiteGreenVerticalReadButton,
          ctl::kBlemishWhiteBlueHorizontalReadButton,
          ctl::kBlemishWhiteBlueVerticalReadButton,
          ctl::kBlemishWhiteRedThresholdReadButton,
          ctl::kBlemishWhiteGreenThresholdReadButton,
          ctl::kBlemishWhiteBlueThresholdReadButton,
          ctl::kBlemishWhiteRedClearButton,
          ctl::kBlemishWhiteGreenClearButton,
          ctl::kBlemishWhiteBlueClearButton,
          ctl::kBlemishControlResultReadButton}},
        {107,
         {ctl::kTerminalButton, ctl::kCameraResetButton, ctl::kStoreAllButton,
          ctl::kBlemishBlackHorizontalWriteButton, ctl::kBlemishBlackHorizontalReadButton,
          ctl::kBlemishBlackVerticalWriteButton, ctl::kBlemishBlackVerticalReadButton,
          ctl::kBlemishBlackRecalibrateButton, ctl::kBlemishWhiteRecalibrateButton,
          ctl::kBlemishWhiteHorizontalWriteButton, ctl::kBlemishWhiteHorizontalReadButton,
          ctl::kBlemishWhiteVerticalWriteButton, ctl::kBlemishWhiteVerticalReadButton,
          ctl::kBlemishWhiteReadCompensationNumberButton,
          ctl::kBlemishBlackReadCompensationNumberButton, ctl::kXMLVersionReadButton}},
    };
    // The buttons that the dispatcher gives an action, all of which must exist.
    const std::set<int> withAction = {ctl::kTerminalButton,
                                      ctl::kCameraResetButton,
                                      ctl::kStoreAllButton,
                                      ctl::kShadingCorrectionRecalibrateShadingButton,
                                      ctl::kBlemishControlDetectButton,
                                      ctl::kBlemishControlStoreButton,
                                      ctl::kBlemishWhiteRedHorizontalWriteButton,
                                      ctl::kBlemishWhiteRedVerticalWriteButton,
                                      ctl::kTemperatureGetButton,
                                      ctl::kBlemishWhiteGreenHorizontalWriteButton,
                                      ctl::kBlemishWhiteGreenVerticalWriteButton,
                                      ctl::kBlemishWhiteBlueHorizontalWriteButton,
                                      ctl::kBlemishWhiteBlueVerticalWriteButton,
                                      ctl::kBlemishWhiteRedHorizontalReadButton,
                                      ctl::kBlemishWhiteRedVerticalReadButton,
                                      ctl::kBlemishWhiteGreenHorizontalReadButton,
                                      ctl::kBlemishWhiteGreenVerticalReadButton,
                                      ctl::kBlemishWhiteBlueHorizontalReadButton,
                                      ctl::kBlemishBlackHorizontalWriteButton,
                                      ctl::kBlemishWhiteBlueVerticalReadButton,
                                      ctl::kBlemishBlackHorizontalReadButton,
                                      ctl::kBlemishBlackVerticalWriteButton,
                                      ctl::kBlemishBlackVerticalReadButton,
                                      ctl::kLUTOpenLUTTableButton,
                                      ctl::kBlemishBlackRecalibrateButton,
                                      ctl::kALCControlStatusReadButton,
                                      ctl::kTriggerSoftTriggerButton,
                                      ctl::kLUTReadRButton,
                                      ctl::kLUTWriteRButton,
                                      ctl::kLUTReadGButton,
                                      ctl::kLUTWriteGButton,
                                      ctl::kLUTReadBButton,
                                      ctl::kLUTWriteBButton,
                                      ctl::kBlemishWhiteRecalibrateButton,
                                      ctl::kBlemishWhiteHorizontalWriteButton,
                                      ctl::kBlemishWhiteHorizontalReadButton,
                                      ctl::kBlemishWhiteVerticalWriteButton,
                                      ctl::kBlemishWhiteVerticalReadButton,
                                      ctl::kSequencerControlReadActiveIndexButton,
                                      ctl::kSequencerControlResetButton,
                                      ctl::kBlemishWhiteRedThresholdReadButton,
                                      ctl::kBlemishWhiteReadCompensationNumberButton,
                                      ctl::kBlemishWhiteGreenThresholdReadButton,
                                      ctl::kBlemishBlackReadCompensationNumberButton,
                                      ctl::kBlemishWhiteBlueThresholdReadButton,
                                      ctl::kXMLVersionReadButton,
                                      ctl::kSequencerSettingsWriteButton,
                                      ctl::kCounter0ResetButton,
                                      ctl::kCounter0ReadButton,
                                      ctl::kCounter1ResetButton,
                                      ctl::kCounter1ReadButton,
                                      ctl::kCounter2ResetButton,
                                      ctl::kCounter2ReadButton,
                                      ctl::kBlemishWhiteRedClearButton,
                                      ctl::kBlemishWhiteGreenClearButton,
                                      ctl::kBlemishWhiteBlueClearButton,
                                      ctl::kAWBControlResultReadButton,
                                      ctl::kShadingCorrectionResultReadButton,
                                      ctl::kBlemishControlResultReadButton};
    // Collects every button named in buttonsByPage, for the set comparison at the end.
    std::set<int> listed;
    for (const auto& [dialogId, ids] : buttonsByPage) {
        for (int id : ids) {
            SCOPED_TRACE(id);
            listed.insert(id);
            int dialog = 0;
            const ControlSpec* c = FindControlSpec(id, &dialog);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->cls, ControlClass::PushButton);
            // The page reported by FindControlSpec must be the key this button is listed under.
            EXPECT_EQ(dialog, dialogId);
            // An empty label would give a button with no caption.
            EXPECT_FALSE(c->label.empty());
        }
    }
    // Set equality in both directions: a button with an action missing from the page table, or a
    // listed button with no action, fails; an id repeated in either list collapses and goes
    // unnoticed.
    EXPECT_EQ(listed, withAction);
}

// Checks sample lists for entry count, leading texts and last text, then every list in the
// inventory for being non-empty and carrying only zero item data.
TEST(PageInventory, ListEntriesAsTheTemplatesHoldThem) {
    struct Case {
        int id;
        std::size_t count;
        // Must not be longer than count, because the loop below indexes entries by these positions
        // after only the size check.
        std::vector<std::string> first;  // the leading entries, in order
        // Checked separately because the leading entries rarely reach the end of a long list; for
        // a short list it repeats the final leading entry.
        std::string last;
    };
    const Case cases[] = {
        {ctl::kTriggerActivation,
         4,
         {"RisingEdge", "FallingEdge", "LevelHigh", "LevelLow"},
         "LevelLow"},
        {ctl::kTriggerSource, 16, {"PulseGenerator0", "PulseGenerator1"}, "Nand1Out"},
        {ctl::kExposureMode, 3, {"Off", "Timed", "TriggerWidth"}, "TriggerWidth"},
        {ctl::kBalanceWhiteAutoMode,
         7,
         {"Off", "Once", "Continuous", "Preset3200K"},
         "Preset7500K"},
        {ctl::kBinningModeVertical, 2, {"Sum", "AVerage"}, "AVerage"},
        {ctl::kTestPattern, 7, {"Off", "GreyHorizontalRamp"}, "HorizontalColorBarMoving"},
        {ctl::kCameraLinkConfiguration, 4, {"Base", "Medium", "Full", "Eighty-Bit"}, "Eighty-Bit"},
        {ctl::kLUTGamma, 9, {"0.45", "0.5", "0.55"}, "1.0"},
        {ctl::kShadingCorrectionType, 2, {"FlatShading", "ColorShading"}, "ColorShading"},
        {ctl::kLineSourceLine1TTLOut1Source,
         21,
         {"FrameActive", "ExposureActive", "FVAL", "FrameTriggerWait"},
         "High"},
        {ctl::kNANDNand0In2Input, 18, {"FrameActive"}, "Nand1Out"},
        {ctl::kNANDNand1In1Input, 18, {"FrameActive"}, "Nand0Out"},
        {ctl::kPulseGenerator2Source,
         17,
         {"FrameActive", "ExposureActive", "FrameTriggerWait", "PulseGenerator0", "PulseGenerator1",
          "PulseGenerator3", "UserOutput0"},
         "Nand1Out"},
        {ctl::kOptInFilterFilterTime, 7, {"Off", "10us"}, "10ms"},
        {ctl::kCounter1Source, 2, {"Off", "ExposureStart"}, "ExposureStart"},
        {ctl::kSequencerControlType,
         2,
         {"TriggerSequencerMode", "CommandSequencerMode"},
         "CommandSequencerMode"},
        {ctl::kSequencerSettingsBinningH, 2, {"1", "2"}, "2"},
        {ctl::kEdgeEnhancerLevel, 4, {"Low", "Middle", "High", "Strong"}, "Strong"},
        {ctl::kPixelShiftCheckMode, 3, {"Off", "RG", "BG"}, "BG"},
        {ctl::kDeviceSerialPortBaudRate, 5, {"Baud9600"}, "Baud115200"},
        {ctl::kBootAreaSetArea, 2, {"Default Area"}, "Update Area"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.id);
        const ControlSpec* c = FindControlSpec(tc.id);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->cls, ControlClass::List);
        // ASSERT so that the indexed reads and back() below cannot run past a shorter list; with
        // count above zero, back() always has an element.
        ASSERT_EQ(c->entries.size(), tc.count);
        for (std::size_t i = 0; i < tc.first.size(); ++i)
            EXPECT_EQ(c->entries[i].text, tc.first[i]) << "entry " << i;
        EXPECT_EQ(c->entries.back().text, tc.last);
    }
    // No list reaches the camera empty-handed, and none carries codes before the logic sets
    // them (a code in the template would change which entry a stored value selects).
    for (const PageSpec& page : PageInventory())
        for (const ControlSpec& c : page.controls)
            if (c.cls == ControlClass::List) {
                // Reports the list's id on failure, because this loop sets no SCOPED_TRACE of its
                // own.
                EXPECT_FALSE(c.entries.empty()) << c.id;
                for (const ListEntrySpec& e : c.entries) {
                    // Every entry must still hold 0 in itemData.
                    EXPECT_EQ(e.itemData, 0) << c.id;
                }
            }
}

// Pins start-up visibility, enabled and read-only state, label id, group and label for a sample of
// controls, then checks that a hidden edit hides its spinner too.
TEST(PageInventory, StartStatesLabelsAndGroups) {
    struct Case {
        int id;
        bool hidden;
        bool disabled;
        bool readOnly;
        // 0 means the control has no separate label control; only a few lists name one.
        int labelId;
        const char* group;
        const char* label;
    };
    const Case cases[] = {
        {ctl::kCameraLinkConfiguration, false, true, false, 0, "Camera Link", "Configuration"},
        {ctl::kGainAutoMode, false, false, false, ctl::kGainAutoModeLabel, "Gain Auto", "Mode"},
        {ctl::kBalanceWhiteAutoMode, false, false, false, ctl::kBalanceWhiteAutoModeLabel,
         "Balance White Auto", "Mode"},
        {ctl::kLUTGamma, false, false, false, ctl::kLUTGammaLabel, "LUT", "Gamma"},
        {ctl::kCameraModel, true, false, false, 0, "Camera Model", "Model"},
        {ctl::kCameraModelSetButton, true, false, false, 0, "Camera Model", "Set"},
        {ctl::kXMLVersionWriteButton, false, true, false, 0, "XML Version", "Write"},
        {ctl::kHightSpeedComModeHightSpeedON, false, true, false, 0, "HightSpeedCom Mode",
         "Hight Speed ON"},
        {ctl::kBootAreaSetArea, true, false, false, 0, "Boot Area Set", "Area"},
        {ctl::kTemperatureFactorFactor, true, false, false, 0, "Temperature Factor", "Factor"},
        {ctl::kBlemishWhiteRecalibrateButton, true, false, false, 0, "Blemish White",
         "Recalibrate"},
        {ctl::kBlemishBlackRecalibrateButton, true, false, false, 0, "Blemish Black",
         "Recalibrate"},
        {ctl::kBlemishBlackHorizontal, true, false, false, 0, "Blemish Black", "Horizontal"},
        {ctl::kALCControlStatus, false, false, true, 0, "ALC Control", "Status"},
        {ctl::kCounter0Value, false, false, true, 0, "Counter 0", "Value"},
        {ctl::kSequencerControlActiveIndex, false, false, true, 0, "Sequencer Control",
         "Active Index"},
        {ctl::kBlemishControlResult, false, false, true, 0, "Blemish Control", "Result"},
        {ctl::kTemperatureC, false, false, true, 0, "Temperature", "C"},
        {ctl::kSupportedBaudRateMaxRate, false, true, true, 0, "SupportedBaudRate", "Max Rate"},
        {ctl::kTriggerDelay, false, false, false, 0, "Trigger", "Delay (us)"},
        {ctl::kSequencerSettingsAnalogAllGain, false, false, false, 0, "Sequencer Settings",
         "Analog All "},
        {ctl::kBlemishWhiteRedThreshold, false, false, false, 0, "Blemish White (Red)",
         "Threshold (%)"},
        {ctl::kBlemishWhiteRedClearButton, false, false, false, 0, "Blemish White (Red)", "Clear"},
        {ctl::kBlemishWhiteBlueVertical, false, false, false, 0, "Blemish White (Blue)",
         "Vertical"},
    };
    // Every field is compared exactly, so group and label strings must match character for
    // character, including the trailing space in "Analog All ".
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.id);
        const ControlSpec* c = FindControlSpec(tc.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->hidden, tc.hidden);
        EXPECT_EQ(c->disabled, tc.disabled);
        EXPECT_EQ(c->readOnly, tc.readOnly);
        EXPECT_EQ(c->labelId, tc.labelId);
        EXPECT_EQ(c->group, tc.group);
        EXPECT_EQ(c->label, tc.label);
    }
    // A hidden field takes its spinner with it.
    const ControlSpec* hiddenSpin =
        FindControlSpec(FindControlSpec(ctl::kBlemishBlackHorizontal)->buddy);
    ASSERT_NE(hiddenSpin, nullptr);
    // The adjacency test already requires a spinner to share its edit's hidden flag; this pins
    // that in the hidden state.
    EXPECT_TRUE(hiddenSpin->hidden);
}

// Pins the exact spinner ids that are addressed directly, checking that the edit and spinner name
// each other; position on the page is covered by the adjacency test.
TEST(PageInventory, SpinnerIdsTheLogicAddresses) {
    // Edit -> spinner pairs that the logic or the other pages name by id.
    const std::pair<int, int> pairs[] = {
        {ctl::kTriggerDelay, ctl::kTriggerDelaySpin},
        {ctl::kFrameRatePeriod, ctl::kFrameRatePeriodSpin},
        {ctl::kExposureTimeCommon, ctl::kExposureTimeCommonSpin},
        {ctl::kExposureTimeRed, ctl::kExposureTimeRedSpin},
        {ctl::kExposureTimeGreen, ctl::kExposureTimeGreenSpin},
        {ctl::kExposureTimeBlue, ctl::kExposureTimeBlueSpin},
        {ctl::kGainAnalogAll, ctl::kGainAnalogAllSpin},
        {ctl::kGainAnalogRed, ctl::kGainAnalogRedSpin},
        {ctl::kGainAnalogGreen, ctl::kGainAnalogGreenSpin},
        {ctl::kGainAnalogBlue, ctl::kGainAnalogBlueSpin},
        {ctl::kGainDigitalRed, ctl::kGainDigitalRedSpin},
        {ctl::kGainDigitalBlue, ctl::kGainDigitalBlueSpin},
        {ctl::kGainAutoMax, ctl::kGainAutoMaxSpin},
        {ctl::kGainAutoMin, ctl::kGainAutoMinSpin},
        {ctl::kExposureAutoMin, ctl::kExposureAutoMinSpin},
        {ctl::kExposureAutoMax, ctl::kExposureAutoMaxSpin},
        {ctl::kBlackLevelAll, ctl::kBlackLevelAllSpin},
        {ctl::kBlackLevelRed, ctl::kBlackLevelRedSpin},
        {ctl::kBlackLevelBlue, ctl::kBlackLevelBlueSpin},
        {ctl::kImageFormatWidth, ctl::kImageFormatWidthSpin},
        {ctl::kImageFormatHeight, ctl::kImageFormatHeightSpin},
        {ctl::kImageFormatOffsetX, ctl::kImageFormatOffsetXSpin},
        {ctl::kImageFormatOffsetY, ctl::kImageFormatOffsetYSpin},
        {ctl::kImageScalingHorizontal, ctl::kImageScalingHorizontalSpin},
        {ctl::kImageScalingVertical, ctl::kImageScalingVerticalSpin},
        {ctl::kALCControlTargetLevel, ctl::kALCControlTargetLevelSpin},
        {ctl::kALCControlControlRatio, ctl::kALCControlControlRatioSpin},
        {ctl::kAWBControlControlSpeed, ctl::kAWBControlControlSpeedSpin},
        {ctl::kPGClockPreScalerDivider, ctl::kPGClockPreScalerDividerSpin},
        {ctl::kSequencerSettingsIndex, ctl::kSequencerSettingsIndexSpin},
        {ctl::kSequencerSettingsCommonExposureTime, ctl::kSequencerSettingsCommonExposureTimeSpin},
        {ctl::kSequencerSettingsRedExposureTime, ctl::kSequencerSettingsRedExposureTimeSpin},
        {ctl::kSequencerSettingsAnalogAllGain, ctl::kSequencerSettingsAnalogAllGainSpin},
        {ctl::kSequencerSettingsAnalogGreenGain, ctl::kSequencerSettingsAnalogGreenGainSpin},
        {ctl::kMultiROIHEnable, ctl::kMultiROIHEnableSpin},
        {ctl::kMultiROIWidthIndex1, ctl::kMultiROIWidthIndex1Spin},
        {ctl::kMultiROIOffsetYIndex8, ctl::kMultiROIOffsetYIndex8Spin},
        {ctl::kLUTIndexR, ctl::kLUTIndexRSpin},
        {ctl::kLUTDataB, ctl::kLUTDataBSpin},
    };
    // A pair where either side is missing fails on its ASSERT before the buddy checks run.
    for (const auto& [edit, spinner] : pairs) {
        SCOPED_TRACE(edit);
        const ControlSpec* e = FindControlSpec(edit);
        const ControlSpec* s = FindControlSpec(spinner);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(s, nullptr);
        // Both buddy links must name the other control, e.g. kTriggerDelay must name
        // kTriggerDelaySpin and the reverse.
        EXPECT_EQ(e->buddy, spinner);
        EXPECT_EQ(s->buddy, edit);
    }
}

// For controls laid out in tables, label holds the row heading and column the column heading, e.g.
// kColorMatrixRG is row "R", column "G".
TEST(PageInventory, TablesNameTheirColumns) {
    struct Case {
        int id;
        const char* label;
        const char* column;
    };
    const Case cases[] = {
        {ctl::kALCChannelAreaHighLeft, "High", "Left"},
        {ctl::kALCChannelAreaLowRight, "Low", "Right"},
        {ctl::kAWBChannelAreaMidHighMidLeft, "Mid-High", "Mid-Left"},
        {ctl::kColorMatrixRG, "R", "G"},
        {ctl::kColorMatrixBR, "B", "R"},
        {ctl::kMultiROIOffsetYIndex1, "Offset Y", "Index 1"},
        {ctl::kMultiROIWidthIndex8, "Width", "Index 8"},
        {ctl::kLineSourceLine2OptOut1Inverter, "Line2 Opt Out1", "Inverter"},
        {ctl::kNANDNand0In2Input, "Nand0 In2", "Input"},
        {ctl::kLUTDataG, "Data", "G"},
    };
    // Both strings are compared exactly, so a control moved to another cell of its table fails on
    // one of the two.
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.id);
        const ControlSpec* c = FindControlSpec(tc.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->label, tc.label);
        EXPECT_EQ(c->column, tc.column);
    }
}

}  // namespace
}  // namespace zz
