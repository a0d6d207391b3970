// "&Load settings" and "&Store settings": the chosen flash area goes to the camera.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/CParameterAreaSelectDialog.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// These texts are compared exactly with the recorded messages.
const char* const kInvalidArea = "Selected invalid area !";
const char* const kStoreCompleted = "Completed saving current setting data !";

class FlashAreaMenu : public ::testing::Test {
protected:
    void SetUp() override {
        world.StartSimulated(0);
        // The chooser replaces the dialog. It records each mode it is asked with and returns
        // answer, where std::nullopt stands for a cancel.
        world.window->SetFlashAreaChooser([this](int mode) {
            askedModes.push_back(mode);
            return answer;
        });
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    void Choose(int commandId) { world.window->MenuAction(commandId)->trigger(); }
    // The lines sent that start with the text.
    std::vector<std::string> SentStarting(const std::string& prefix) const {
        std::vector<std::string> found;
        // rfind with position 0 can only match at the start, so this is a starts-with test.
        for (const std::string& line : world.Received())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    GuiWorld world;
    std::optional<int> answer;
    std::vector<int> askedModes;
};

TEST_F(FlashAreaMenu, StoreWritesTheAreaWithTheRightCommandAndConfirms) {
    struct Case {
        int area;
        const char* line;
    };
    // Area 0 is stored with "SA00=0", and every other area with "SA=n".
    const Case cases[] = {{0, "SA00=0"}, {1, "SA=1"}, {3, "SA=3"}};
    for (const Case& c : cases) {
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
        answer = c.area;
        Choose(CZadiZavuDlg::kCmdStoreSettings);
        EXPECT_EQ(askedModes.back(), CZadiZavuDlg::kFlashStore);
        // Exactly one line is sent per store.
        EXPECT_EQ(world.Received(), std::vector<std::string>{c.line}) << "area " << c.area;
        ASSERT_EQ(world.sink.messages.size(), 1u) << "area " << c.area;
        EXPECT_EQ(world.sink.messages[0].text, kStoreCompleted);
        EXPECT_EQ(world.sink.messages[0].icon, MsgIcon::Information);
        EXPECT_EQ(world.window->State().flashArea, c.area);
    }
}

TEST_F(FlashAreaMenu, StoreRefusesAnAreaOutsideZeroToThree) {
    // The values -1 and 4 lie just outside 0..3.
    for (int area : {-1, 4}) {
        world.sink.Clear();
        answer = area;
        Choose(CZadiZavuDlg::kCmdStoreSettings);
        EXPECT_TRUE(world.Received().empty()) << "area " << area;
        ASSERT_EQ(world.sink.messages.size(), 1u);
        EXPECT_EQ(world.sink.messages[0].text, kInvalidArea);
        EXPECT_EQ(world.sink.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(world.window->State().flashArea, area) << "the choice is remembered";
    }
}

TEST_F(FlashAreaMenu, CancelDoesNothing) {
    // Preset to 2 so a cancel has a value it must leave untouched.
    world.window->State().flashArea = 2;
    answer = std::nullopt;
    Choose(CZadiZavuDlg::kCmdStoreSettings);
    Choose(CZadiZavuDlg::kCmdLoadSettings);
    // Each menu entry asks once, with its own mode: store, then load.
    EXPECT_EQ(askedModes, (std::vector<int>{CZadiZavuDlg::kFlashStore, CZadiZavuDlg::kFlashLoad}));
    EXPECT_TRUE(world.Received().empty());
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_EQ(world.window->State().flashArea, 2);
}

TEST_F(FlashAreaMenu, LoadWritesTheAreaThenReadsEverythingAgain) {
    // The area holds another gain than the working settings.
    world.camera->Camera().Evaluate("FGA=345");
    // The gain 345 is stored into area 2, then the working gain becomes 123. Loading area 2 must
    // bring back 345.
    world.camera->Camera().Evaluate("SA=2");
    world.camera->Camera().Evaluate("FGA=123");
    world.camera->Camera().ClearTranscript();

    answer = 2;
    Choose(CZadiZavuDlg::kCmdLoadSettings);
    EXPECT_EQ(askedModes.back(), CZadiZavuDlg::kFlashLoad);
    const auto lines = world.Received();
    ASSERT_FALSE(lines.empty());
    // The area is loaded first; the FGA? query found after it shows the reload.
    EXPECT_EQ(lines.front(), "LD=2");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FGA?"), lines.end()) << "a reload followed";
    // The model holds the reloaded value, not the working 123.
    EXPECT_EQ(world.window->Model().Find(ctl::kGainAnalogAll)->text, "345");
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_EQ(world.window->State().flashArea, 2);
}

TEST_F(FlashAreaMenu, AFailedLoadIsNotFollowedByAReload) {
    answer = 7;  // the camera refuses the area
    Choose(CZadiZavuDlg::kCmdLoadSettings);
    // Only LD=7 is sent among the LD lines, and no FGA? query follows it.
    EXPECT_EQ(SentStarting("LD"), std::vector<std::string>{"LD=7"});
    EXPECT_FALSE(world.ReceivedLine("FGA?"));
    // The window is enabled again after the failure.
    EXPECT_TRUE(world.window->isEnabled());
}

// Without a chooser of its own the window asks with the flash-area dialog.
TEST(FlashAreaDialog, OffersTheAreasOfTheModeAndMapsTheChoice) {
    struct Case {
        int controlMode;
        int command;
        QString caption;
        QStringList items;
        const char* line;  // sent for the first entry
    };
    const QStringList users = {"User 1", "User 2", "User 3"};
    const Case cases[] = {
        {0, CZadiZavuDlg::kCmdStoreSettings, "Store setting data", users, "SA=1"},
        {1, CZadiZavuDlg::kCmdStoreSettings, "Store setting data", QStringList{"Factory"} + users,
         "SA00=0"},
        {0, CZadiZavuDlg::kCmdLoadSettings, "Load setting data", QStringList{"Factory"} + users,
         "LD=0"},
    };
    for (const Case& c : cases) {
        GuiWorld world;
        // A fresh world is made per case, because the control mode is set only at Start.
        world.StartSimulated(0, c.controlMode);
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
        QString caption;
        QStringList items;
        // A zero-delay timer fires inside the modal dialog's event loop once trigger has opened
        // it. It reads the caption and entries, then accepts the first entry.
        QTimer::singleShot(0, [&] {
            auto* box =
                qobject_cast<CParameterAreaSelectDialog*>(QApplication::activeModalWidget());
            // If no such dialog is active it returns, which leaves caption empty and fails the
            // checks.
            if (!box) return;
            caption = box->windowTitle();
            for (int i = 0; i < box->List()->count(); ++i) items << box->List()->itemText(i);
            box->accept();
        });
        world.window->MenuAction(c.command)->trigger();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(items, c.items);
        const auto lines = world.Received();
        ASSERT_FALSE(lines.empty()) << qPrintable(c.caption);
        // The first entry maps as follows: in mode 0, store on User 1 sends SA=1; in mode 1, store
        // on Factory sends SA00=0; load on Factory sends LD=0.
        EXPECT_EQ(lines.front(), c.line);
    }
}

}  // namespace
}  // namespace zz::test
