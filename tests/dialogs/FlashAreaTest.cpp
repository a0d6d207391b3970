// The flash-area chooser's entries and the load / store writes behind the Settings menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogWorld.h"
#include "dialogs/FlashAreaWriter.h"
#include "dialogs/ParameterAreaSelection.h"

namespace zz::test {
namespace {

using Items = std::vector<std::string>;

// Storing without factory mode offers only the user areas, so item 0 means area 1. With factory
// mode, or for a load, Factory comes first and item 0 means area 0. In every case the last item is
// area 3 and one past the end gives -1.
TEST(ParameterAreaSelection, OffersTheAreasOfTheModeWithTheFirstPreselected) {
    const Items users = {"User 1", "User 2", "User 3"};
    const Items all = {"Factory", "User 1", "User 2", "User 3"};
    const struct {
        int mode;
        bool factoryMode;
        Items items;
        int preselected;  // what OK gives without a change
        const char* caption;
        const char* prompt;
    } cases[] = {
        {ParameterAreaSelection::kStore, false, users, 1, "Store setting data",
         "Select the flash memory area to save setting data"},
        {ParameterAreaSelection::kStore, true, all, 0, "Store setting data",
         "Select the flash memory area to save setting data"},
        {ParameterAreaSelection::kLoad, false, all, 0, "Load setting data",
         "Select the flash memory area to load setting data"},
        {ParameterAreaSelection::kLoad, true, all, 0, "Load setting data",
         "Select the flash memory area to load setting data"},
    };
    for (const auto& c : cases) {
        const ParameterAreaSelection selection(c.mode, c.factoryMode);
        EXPECT_EQ(selection.Items(), c.items) << c.caption << c.factoryMode;
        EXPECT_EQ(selection.AreaOfItem(0), c.preselected) << c.caption << c.factoryMode;
        EXPECT_STREQ(selection.Caption(), c.caption);
        EXPECT_STREQ(selection.Prompt(), c.prompt);
        EXPECT_EQ(selection.AreaOfItem(static_cast<int>(c.items.size()) - 1), 3);
        EXPECT_EQ(selection.AreaOfItem(static_cast<int>(c.items.size())), -1);
    }
}

// Only the exact item texts map to areas; the match is case-sensitive. "factory", "User1 Area",
// "User 4" and the empty text all give -1.
TEST(ParameterAreaSelection, MapsExactTextsOnly) {
    const struct {
        const char* text;
        int area;
    } cases[] = {{"Factory", 0},  {"User 1", 1},      {"User 2", 2},  {"User 3", 3},
                 {"factory", -1}, {"User1 Area", -1}, {"User 4", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(ParameterAreaSelection::AreaOfText(c.text), c.area);
}

class FlashAreaWriterTest : public DialogWorld {
protected:
    // Each call builds a fresh writer over the core's command and the recording sink.
    FlashAreaWriter Writer() { return FlashAreaWriter(core->command, sink); }
};

// Area 0 is written with "SA00=0" and user areas with "SA=n", each as the only line sent, followed
// by one information box.
TEST_F(FlashAreaWriterTest, StoreUsesSa00ForTheFactoryAreaAndSaForTheUserAreas) {
    const struct {
        int area;
        const char* line;
    } cases[] = {{0, "SA00=0"}, {1, "SA=1"}, {3, "SA=3"}};
    for (const auto& c : cases) {
        Reset();
        EXPECT_EQ(Writer().Store(c.area), FlashAreaWriter::StoreResult::kStored);
        EXPECT_EQ(Received(), std::vector<std::string>{c.line});
        ASSERT_EQ(Texts(), std::vector<std::string>{"Completed saving current setting data !"});
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Information);
    }
}

// Areas below 0 or above 3 are refused before anything is sent, with one error box.
TEST_F(FlashAreaWriterTest, StoreRefusesAnAreaOutsideZeroToThree) {
    for (int area : {-1, 4}) {
        Reset();
        EXPECT_EQ(Writer().Store(area), FlashAreaWriter::StoreResult::kInvalidArea);
        EXPECT_TRUE(Received().empty());
        ASSERT_EQ(Texts(), std::vector<std::string>{"Selected invalid area !"});
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Error);
    }
}

// An error reply to SA gives kFailed, and no box carries the completion text.
TEST_F(FlashAreaWriterTest, AFailedStoreShowsNoCompletion) {
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "SA", "ERR Busy"));
    Reset();
    EXPECT_EQ(Writer().Store(2), FlashAreaWriter::StoreResult::kFailed);
    for (const std::string& text : Texts())
        EXPECT_NE(text, "Completed saving current setting data !");
}

// The setup stores FGA=345 in area 2, then changes the working value to 123. Load(2) sends only
// "LD=2", brings the working value back to 345 and shows no box. An error reply to LD makes Load
// return false.
TEST_F(FlashAreaWriterTest, LoadPutsTheAreaIntoTheWorkingSettings) {
    Cam().Evaluate("FGA=345");
    Cam().Evaluate("SA=2");
    Cam().Evaluate("FGA=123");
    Reset();
    EXPECT_TRUE(Writer().Load(2));
    EXPECT_EQ(Received(), std::vector<std::string>{"LD=2"});
    EXPECT_EQ(Cam().Value("FGA"), 345);
    EXPECT_TRUE(sink.messages.empty());

    Cam().SetFault(MakeFault(sim::FaultKind::kError, "LD", "ERR Bad parameter"));
    EXPECT_FALSE(Writer().Load(1));
}

}  // namespace
}  // namespace zz::test
