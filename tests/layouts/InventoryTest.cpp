// The page inventory against the control table and the page contents the logic relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "binding/ControlTable.h"
#include "layouts/Inventory.h"

namespace zz {
namespace {

// Bound controls that no created page carries (dialog 120 is never created either).
const std::set<int> kOnNoPage = {1773, 1777, 1781, 1788, 1795, 1802, 1822, 1828, 1830, 1832, 1834,
                                 1836, 1870, 1885, 1934, 2349, 2350, 2351, 2352, 2551, 2572, 2580,
                                 2608, 2694, 2695, 2696, 2870, 2872, 2877, 2878, 2879, 2880, 2906,
                                 1900, 1901, 1902, 1903, 1904, 1935, 1937, 1939, 1941};

// Number rows shown without a spinner: the colour matrix and enhancer values, which the logic
// clamps and sends itself, and the supported baud rate, which is a read-only text.
const std::set<int> kNumberRowsWithoutSpinner = {2631, 2633, 2635, 2637, 2640, 2643, 2646, 2649,
                                                 2652, 2655, 2657, 2659, 2669, 2671, 2673};
const std::set<int> kNumberRowsReadOnly = {2898};

// List rows whose control is a counter button or the counter's value field.
const std::map<int, ControlClass> kListRowsNotLists = {
    {2811, ControlClass::PushButton}, {2814, ControlClass::PushButton},
    {2816, ControlClass::PushButton}, {2819, ControlClass::PushButton},
    {2821, ControlClass::PushButton}, {2824, ControlClass::PushButton},
    {2812, ControlClass::Edit},       {2817, ControlClass::Edit},
    {2822, ControlClass::Edit}};

// Every page (main window excluded) that holds the control, by dialog id.
std::vector<int> PagesHolding(int ctrlId) {
    std::vector<int> found;
    for (const PageSpec& page : PageInventory())
        for (const ControlSpec& c : page.controls)
            if (c.id == ctrlId) found.push_back(page.dialogId);
    return found;
}

const ControlSpec* OnPage(const PageSpec& page, int id) {
    for (const ControlSpec& c : page.controls)
        if (c.id == id) return &c;
    return nullptr;
}

TEST(PageInventory, PagesInCreationOrderWithCaptionsAndTabs) {
    struct Case {
        int dialogId;
        const char* caption;
        bool factoryOnly;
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
    ASSERT_EQ(pages.size(), std::size(cases));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(cases[i].dialogId);
        EXPECT_EQ(pages[i].dialogId, cases[i].dialogId);
        EXPECT_EQ(pages[i].caption, cases[i].caption);
        EXPECT_EQ(pages[i].factoryOnly, cases[i].factoryOnly);
        EXPECT_EQ(pages[i].hasTab, cases[i].hasTab);
        EXPECT_EQ(FindPage(cases[i].dialogId), &pages[i]);
    }
    EXPECT_EQ(FindPage(120), nullptr);
    EXPECT_TRUE(FindPage(123)->controls.empty());
}

TEST(PageInventory, MainWindowHoldsTabControlAndStatusStrip) {
    const PageSpec* main = FindPage(103);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->controls.size(), 2u);
    int dialog = 0;
    const ControlSpec* tab = FindControlSpec(1244, &dialog);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->cls, ControlClass::Tab);
    EXPECT_EQ(dialog, 103);
    const ControlSpec* strip = FindControlSpec(1161, &dialog);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->cls, ControlClass::Bitmap);
    EXPECT_EQ(dialog, 103);
}

TEST(PageInventory, FindControlSpecReportsThePageAndMissesUnknownIds) {
    int dialog = -1;
    const ControlSpec* c = FindControlSpec(2806, &dialog);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, 2806);
    EXPECT_EQ(dialog, 115);
    dialog = -1;
    EXPECT_EQ(FindControlSpec(9999, &dialog), nullptr);
    EXPECT_EQ(dialog, -1);  // untouched on a miss
    EXPECT_EQ(FindControlSpec(-1), nullptr);
    EXPECT_NE(FindControlSpec(1349), nullptr);  // the out parameter is optional
}

TEST(PageInventory, EveryBoundControlIsOnExactlyOnePageUnlessItHasNone) {
    const auto& rows = ControlTable::BuiltinRows();
    ASSERT_EQ(rows.size(), 339u);
    int placed = 0;
    for (const ControlBinding& row : rows) {
        SCOPED_TRACE(row.ctrlId);
        const std::vector<int> pages = PagesHolding(row.ctrlId);
        if (kOnNoPage.count(row.ctrlId)) {
            EXPECT_TRUE(pages.empty());
            EXPECT_EQ(FindControlSpec(row.ctrlId), nullptr);
        } else {
            EXPECT_EQ(pages.size(), 1u);
            ++placed;
        }
    }
    EXPECT_EQ(placed, 339 - static_cast<int>(kOnNoPage.size()));
}

TEST(PageInventory, ControlClassMatchesTheKindOfItsBinding) {
    for (const ControlBinding& row : ControlTable::BuiltinRows()) {
        if (kOnNoPage.count(row.ctrlId)) continue;
        SCOPED_TRACE(row.ctrlId);
        int dialog = 0;
        const ControlSpec* c = FindControlSpec(row.ctrlId, &dialog);
        ASSERT_NE(c, nullptr);
        switch (row.kind) {
            case kKindCheck: EXPECT_EQ(c->cls, ControlClass::CheckBox); break;
            case kKindList:
                if (auto it = kListRowsNotLists.find(row.ctrlId); it != kListRowsNotLists.end()) {
                    EXPECT_EQ(c->cls, it->second);
                } else {
                    EXPECT_EQ(c->cls, ControlClass::List);
                }
                break;
            case kKindNumber: {
                EXPECT_EQ(c->cls, ControlClass::Edit);
                if (kNumberRowsReadOnly.count(row.ctrlId)) {
                    EXPECT_TRUE(c->readOnly);
                    EXPECT_EQ(c->buddy, 0);
                } else if (kNumberRowsWithoutSpinner.count(row.ctrlId)) {
                    EXPECT_EQ(c->buddy, 0);
                } else {
                    ASSERT_NE(c->buddy, 0);
                    const ControlSpec* spin = OnPage(*FindPage(dialog), c->buddy);
                    ASSERT_NE(spin, nullptr) << "spinner " << c->buddy << " not on the same page";
                    EXPECT_EQ(spin->cls, ControlClass::Spinner);
                    EXPECT_EQ(spin->buddy, row.ctrlId);
                }
                break;
            }
            case kKindButton: EXPECT_EQ(c->cls, ControlClass::PushButton); break;
            default: ADD_FAILURE() << "unexpected kind " << row.kind;
        }
    }
}

TEST(PageInventory, IdsAreUniqueAndEveryEditSpinnerPairPointsBothWays) {
    std::map<int, int> pageOf;
    for (const PageSpec& page : PageInventory()) {
        for (std::size_t i = 0; i < page.controls.size(); ++i) {
            const ControlSpec& c = page.controls[i];
            SCOPED_TRACE(c.id);
            EXPECT_GT(c.id, 0);
            // Unique over all windows, not just per page, so a lookup can never pick the wrong one.
            EXPECT_TRUE(pageOf.emplace(c.id, page.dialogId).second)
                << "also on page " << pageOf[c.id];
            if (c.cls == ControlClass::Edit && c.buddy != 0) {
                ASSERT_LT(i + 1, page.controls.size());
                const ControlSpec& next = page.controls[i + 1];
                EXPECT_EQ(next.id, c.buddy) << "spinner must follow its edit";
                EXPECT_EQ(next.cls, ControlClass::Spinner);
                EXPECT_EQ(next.buddy, c.id);
                EXPECT_EQ(next.hidden, c.hidden);
                EXPECT_EQ(next.disabled, c.disabled);
                EXPECT_EQ(next.group, c.group);
            }
            if (c.cls == ControlClass::Spinner) {
                ASSERT_GT(i, 0u);
                EXPECT_EQ(page.controls[i - 1].id, c.buddy);
            }
            if (c.cls != ControlClass::Spinner && c.cls != ControlClass::Edit) {
                EXPECT_EQ(c.buddy, 0);
            }
            if (c.cls != ControlClass::List) {
                EXPECT_TRUE(c.entries.empty());
            }
        }
    }
    // Label ids name labels, never another control.
    for (const PageSpec& page : PageInventory())
        for (const ControlSpec& c : page.controls)
            if (c.labelId != 0) {
                EXPECT_EQ(pageOf.count(c.labelId), 0u) << c.labelId;
            }
}

TEST(PageInventory, ActionButtonsAreOnTheirPages) {
    const std::map<int, std::vector<int>> buttonsByPage = {
        {112, {1882}},
        {113, {1405, 1573, 1871, 2522, 2523, 2528, 2529, 2534, 2535, 2920, 2921}},
        {114, {1432, 2811, 2814, 2816, 2819, 2821, 2824}},
        {115, {2569, 2571, 2806}},
        {125, {1409, 1413, 1430, 1431, 1433, 1437, 1453, 1464, 1512, 1513, 1515,
               1517, 1519, 1521, 2581, 2585, 2589, 2882, 2883, 2884, 5166}},
        {107,
         {1012, 1014, 1024, 1520, 1522, 1523, 1524, 1650, 2553, 2561, 2562, 2567, 2568, 2584, 2588,
          2605}},
    };
    // The buttons that the dispatcher gives an action, all of which must exist.
    const std::set<int> withAction = {
        1012, 1014, 1024, 1405, 1409, 1413, 1430, 1431, 1432, 1433, 1437, 1453, 1464, 1512, 1513,
        1515, 1517, 1519, 1520, 1521, 1522, 1523, 1524, 1573, 1650, 1871, 1882, 2522, 2523, 2528,
        2529, 2534, 2535, 2553, 2561, 2562, 2567, 2568, 2569, 2571, 2581, 2584, 2585, 2588, 2589,
        2605, 2806, 2811, 2814, 2816, 2819, 2821, 2824, 2882, 2883, 2884, 2920, 2921, 5166};
    std::set<int> listed;
    for (const auto& [dialogId, ids] : buttonsByPage) {
        for (int id : ids) {
            SCOPED_TRACE(id);
            listed.insert(id);
            int dialog = 0;
            const ControlSpec* c = FindControlSpec(id, &dialog);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->cls, ControlClass::PushButton);
            EXPECT_EQ(dialog, dialogId);
            EXPECT_FALSE(c->label.empty());
        }
    }
    EXPECT_EQ(listed, withAction);
}

TEST(PageInventory, ListEntriesAsTheTemplatesHoldThem) {
    struct Case {
        int id;
        std::size_t count;
        std::vector<std::string> first;  // the leading entries, in order
        std::string last;
    };
    const Case cases[] = {
        {1350, 4, {"RisingEdge", "FallingEdge", "LevelHigh", "LevelLow"}, "LevelLow"},
        {1349, 16, {"PulseGenerator0", "PulseGenerator1"}, "Nand1Out"},
        {1337, 3, {"Off", "Timed", "TriggerWidth"}, "TriggerWidth"},
        {1580, 7, {"Off", "Once", "Continuous", "Preset3200K"}, "Preset7500K"},
        {2664, 2, {"Sum", "AVerage"}, "AVerage"},
        {1386, 7, {"Off", "GreyHorizontalRamp"}, "HorizontalColorBarMoving"},
        {1407, 4, {"Base", "Medium", "Full", "Eighty-Bit"}, "Eighty-Bit"},
        {2575, 9, {"0.45", "0.5", "0.55"}, "1.0"},
        {1868, 2, {"FlatShading", "ColorShading"}, "ColorShading"},
        {1356, 21, {"FrameActive", "ExposureActive", "FVAL", "FrameTriggerWait"}, "High"},
        {2340, 18, {"FrameActive"}, "Nand1Out"},
        {2341, 18, {"FrameActive"}, "Nand0Out"},
        {2347,
         17,
         {"FrameActive", "ExposureActive", "FrameTriggerWait", "PulseGenerator0", "PulseGenerator1",
          "PulseGenerator3", "UserOutput0"},
         "Nand1Out"},
        {2909, 7, {"Off", "10us"}, "10ms"},
        {2815, 2, {"Off", "ExposureStart"}, "ExposureStart"},
        {2902, 2, {"TriggerSequencerMode", "CommandSequencerMode"}, "CommandSequencerMode"},
        {2797, 2, {"1", "2"}, "2"},
        {2675, 4, {"Low", "Middle", "High", "Strong"}, "Strong"},
        {5152, 3, {"Off", "RG", "BG"}, "BG"},
        {1422, 5, {"Baud9600"}, "Baud115200"},
        {1470, 2, {"Default Area"}, "Update Area"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.id);
        const ControlSpec* c = FindControlSpec(tc.id);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->cls, ControlClass::List);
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
                EXPECT_FALSE(c.entries.empty()) << c.id;
                for (const ListEntrySpec& e : c.entries) {
                    EXPECT_EQ(e.itemData, 0) << c.id;
                }
            }
}

TEST(PageInventory, StartStatesLabelsAndGroups) {
    struct Case {
        int id;
        bool hidden;
        bool disabled;
        bool readOnly;
        int labelId;
        const char* group;
        const char* label;
    };
    const Case cases[] = {
        {1407, false, true, false, 0, "Camera Link", "Configuration"},
        {2539, false, false, false, 1020, "Gain Auto", "Mode"},
        {1580, false, false, false, 1803, "Balance White Auto", "Mode"},
        {2575, false, false, false, 1848, "LUT", "Gamma"},
        {1855, true, false, false, 0, "Camera Model", "Model"},
        {1016, true, false, false, 0, "Camera Model", "Set"},
        {2606, false, true, false, 0, "XML Version", "Write"},
        {2876, false, true, false, 0, "HightSpeedCom Mode", "Hight Speed ON"},
        {1470, true, false, false, 0, "Boot Area Set", "Area"},
        {2708, true, false, false, 0, "Temperature Factor", "Factor"},
        {2553, true, false, false, 0, "Blemish White", "Recalibrate"},
        {1650, true, false, false, 0, "Blemish Black", "Recalibrate"},
        {1457, true, false, false, 0, "Blemish Black", "Horizontal"},
        {1873, false, false, true, 0, "ALC Control", "Status"},
        {2812, false, false, true, 0, "Counter 0", "Value"},
        {2570, false, false, true, 0, "Sequencer Control", "Active Index"},
        {5167, false, false, true, 0, "Blemish Control", "Result"},
        {1134, false, false, true, 0, "Temperature", "C"},
        {2898, false, false, true, 0, "SupportedBaudRate", "Max Rate"},
        {1382, false, false, false, 0, "Trigger", "Delay (us)"},
        {2793, false, false, false, 0, "Sequencer Settings", "Analog All "},
        {1410, false, false, false, 0, "Blemish White (Red)", "Threshold (%)"},
        {2882, false, false, false, 0, "Blemish White (Red)", "Clear"},
        {1460, false, false, false, 0, "Blemish White (Blue)", "Vertical"},
    };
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
    const ControlSpec* hiddenSpin = FindControlSpec(FindControlSpec(1457)->buddy);
    ASSERT_NE(hiddenSpin, nullptr);
    EXPECT_TRUE(hiddenSpin->hidden);
}

TEST(PageInventory, SpinnerIdsTheLogicAddresses) {
    // Edit -> spinner pairs that the logic or the other pages name by id.
    const std::pair<int, int> pairs[] = {
        {1382, 1383}, {1363, 1364}, {1338, 1339}, {1343, 1344}, {1345, 1346}, {1347, 1348},
        {1055, 1059}, {1787, 1794}, {1789, 1796}, {1791, 1800}, {1782, 1783}, {1786, 1792},
        {1369, 1373}, {1370, 1374}, {1377, 1380}, {1376, 1379}, {1797, 1806}, {1754, 1757},
        {1759, 1838}, {2515, 2516}, {1359, 1579}, {2513, 2514}, {1357, 1358}, {5132, 5133},
        {5134, 5135}, {1366, 1371}, {2896, 5121}, {2703, 2704}, {2343, 2344}, {2779, 2780},
        {2795, 2796}, {2912, 2913}, {2793, 2794}, {2918, 2919}, {5175, 5176}, {2712, 2713},
        {2774, 2775}, {2518, 2519}, {2532, 2533},
    };
    for (const auto& [edit, spinner] : pairs) {
        SCOPED_TRACE(edit);
        const ControlSpec* e = FindControlSpec(edit);
        const ControlSpec* s = FindControlSpec(spinner);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(e->buddy, spinner);
        EXPECT_EQ(s->buddy, edit);
    }
}

TEST(PageInventory, TablesNameTheirColumns) {
    struct Case {
        int id;
        const char* label;
        const char* column;
    };
    const Case cases[] = {
        {1958, "High", "Left"},
        {1943, "Low", "Right"},
        {1969, "Mid-High", "Mid-Left"},
        {2633, "R", "G"},
        {2646, "B", "R"},
        {2736, "Offset Y", "Index 1"},
        {2768, "Width", "Index 8"},
        {2908, "Line2 Opt Out1", "Inverter"},
        {2340, "Nand0 In2", "Input"},
        {2526, "Data", "G"},
    };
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
