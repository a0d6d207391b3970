// The tab layout by control mode, the hidden key sequence and the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "GuiWorld.h"
#include "binding/SettingsReloader.h"
#include "gui/CTabSheetDialog.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// Collects the captions in bar order; a page without a tab adds nothing.
QStringList TabTexts(const CZadiZavuDlg& window) {
    QStringList texts;
    for (int i = 0; i < window.TabBar()->count(); ++i) texts << window.TabBar()->tabText(i);
    return texts;
}

// Arms with Ctrl+Shift+F12, then clicks each letter cast straight to Qt::Key. This works for
// uppercase letters and digits, whose Qt::Key values equal their ASCII codes.
void PressSequence(QWidget* target, const std::string& letters) {
    QTest::keyClick(target, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    for (char c : letters) QTest::keyClick(target, static_cast<Qt::Key>(c));
}

// Each case starts its own GuiWorld, so one control mode's settings cannot leak into the next
// case.
TEST(Tabs, FiveInUserModeSixInFactoryMode) {
    struct Case {
        int controlMode;
        QStringList tabs;
        bool utilityEnabled;
    };
    const QStringList user = {"User A", "User B", "User C", "User D", "User E"};
    const Case cases[] = {
        {0, user, false},
        {1, user + QStringList{"Factory A"}, true},
        // A hand-edited setting: on for the tabs, off for the Utility menu.
        {2, user + QStringList{"Factory A"}, false},
    };
    for (const Case& c : cases) {
        GuiWorld world;
        world.StartSimulated(0, c.controlMode);
        EXPECT_EQ(TabTexts(*world.window), c.tabs) << "mode " << c.controlMode;
        // The Utility menu is enabled only in mode 1 here, while the LUT menu stays greyed in
        // every mode.
        EXPECT_EQ(world.window->UtilityMenu()->menuAction()->isEnabled(), c.utilityEnabled);
        EXPECT_FALSE(world.window->LutMenu()->menuAction()->isEnabled());
        // "User E" is page 125 (index 5); page 123 (index 4) has no tab.
        EXPECT_EQ(world.window->TabBar()->tabData(4).toInt(), 5);
        // Pages() still holds the tabless page 123 at index 4, so from there on, page indices run
        // one ahead of tab indices.
        EXPECT_EQ(world.window->Pages()[4]->DialogId(), 123);
        EXPECT_EQ(world.window->CurrentPageIndex(), 0);
    }
}

TEST(Tabs, ChoosingATabShowsItsPage) {
    GuiWorld world;
    world.StartSimulated(0, 1);
    // Dialog ids by tab in factory mode: 123 never appears because it has no tab, and 107 comes
    // last.
    const int expected[] = {112, 113, 114, 115, 125, 107};
    for (int tab = 0; tab < 6; ++tab) {
        world.window->TabBar()->setCurrentIndex(tab);
        // The stack is read right after setCurrentIndex, so the page switch must happen
        // synchronously with the tab change.
        auto* page = qobject_cast<CTabSheetDialog*>(world.window->PageStack()->currentWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->DialogId(), expected[tab]);
    }
}

TEST(FactoryKeySequence, TogglesBothWaysAndReturnsToTheFirstPage) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    const std::string code = world.core->settings.FactoryAccessCode();
    // The later tests index code[0] to code[2], so the code must be exactly three letters.
    ASSERT_EQ(code.size(), 3u);
    QTabBar* tabs = world.window->TabBar();

    // Starting away from page 0 shows that the toggle resets the current page rather than keeping
    // it.
    tabs->setCurrentIndex(2);  // page 114
    ASSERT_EQ(world.window->CurrentPageIndex(), 2);
    PressSequence(tabs, code);
    EXPECT_EQ(world.core->factoryMode.Value(), 1);
    EXPECT_EQ(tabs->count(), 6);
    EXPECT_EQ(world.window->CurrentPageIndex(), 0) << "back to page 112";
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(world.window->UtilityMenu()->menuAction()->isEnabled());
    // A completed sequence leaves the window disarmed, so further letters are ordinary input.
    EXPECT_FALSE(world.window->KeySequenceArmed());

    tabs->setCurrentIndex(5);
    // The factory tab is current when leaving factory mode. That tab disappears, and the window
    // falls back to page 0 instead of a missing page.
    PressSequence(world.window->ControlWidget(ctl::kGainAnalogAll),
                  code);  // works inside a page as well
    EXPECT_EQ(world.core->factoryMode.Value(), 0);
    EXPECT_EQ(tabs->count(), 5);
    EXPECT_EQ(world.window->CurrentPageIndex(), 0);
    EXPECT_FALSE(world.window->UtilityMenu()->menuAction()->isEnabled());
    EXPECT_TRUE(world.sink.messages.empty());
}

TEST(FactoryKeySequence, PendingChangesAreWrittenAndCommittedWithTheNewMode) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    world.camera->Camera().ClearTranscript();
    // A value the table holds but has not written yet.
    const int row = world.core->table.FindRow(ctl::kGainAnalogAll);
    ASSERT_GE(row, 0);
    // SetDataValue marks the row changed without sending it. The toggle must first write FGA=222
    // and then leave no row of the table marked changed.
    world.core->table.SetDataValue(ctl::kGainAnalogAll, 222);
    ASSERT_TRUE(world.core->table.IsChanged(row));

    PressSequence(world.window->TabBar(), world.core->settings.FactoryAccessCode());
    EXPECT_TRUE(world.ReceivedLine("FGA=222"));
    // The camera's own value is checked too, so the line was accepted and not only sent.
    EXPECT_EQ(world.camera->Camera().Value("FGA"), 222);
    EXPECT_FALSE(world.core->table.IsChanged(row));
    for (int i = 0; i < world.core->table.RowCount(); ++i)
        EXPECT_FALSE(world.core->table.IsChanged(i)) << "row " << i;
}

TEST(FactoryKeySequence, EnteringFactoryModeReadsTheFactoryRows) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    // Counts exact matches among the lines the camera received since its transcript was last
    // cleared.
    const auto count = [&](const char* line) {
        const auto lines = world.camera->Camera().ReceivedLines();
        return std::count(lines.begin(), lines.end(), line);
    };
    // FCBDRT (1422) is a factory row: the read pass asks for it only in factory mode (the baud
    // list asks in both modes).
    world.camera->Camera().ClearTranscript();
    // A user-mode reload gives the baseline number of FCBDRT? reads.
    world.window->Reloader().ReloadAll();
    const auto userModeReads = count("FCBDRT?");

    world.camera->Camera().ClearTranscript();
    PressSequence(world.window->TabBar(), world.core->settings.FactoryAccessCode());
    ASSERT_EQ(world.core->factoryMode.Value(), 1);
    // One MD? means exactly one reload followed the toggle. One extra FCBDRT? means the factory
    // row was read on top of the baud-list reads.
    EXPECT_EQ(count("MD?"), 1) << "a reload follows the toggle";
    EXPECT_EQ(count("FCBDRT?"), userModeReads + 1);
}

TEST(FactoryKeySequence, AWrongLetterDisarms) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    const std::string code = world.core->settings.FactoryAccessCode();
    QTabBar* tabs = world.window->TabBar();
    const char wrong = code[0] == 'Q' ? 'W' : 'Q';

    // Wrong first letter, then the right ones without arming again.
    QTest::keyClick(tabs, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(world.window->KeySequenceArmed());
    QTest::keyClick(tabs, static_cast<Qt::Key>(wrong));
    EXPECT_FALSE(world.window->KeySequenceArmed());
    // The right letters typed after disarming must not count, because only the F12 chord arms the
    // sequence.
    for (char c : code) QTest::keyClick(tabs, static_cast<Qt::Key>(c));
    EXPECT_EQ(world.core->factoryMode.Value(), 0);
    EXPECT_EQ(tabs->count(), 5);

    // Wrong last letter.
    PressSequence(tabs, code.substr(0, 2) + wrong);
    EXPECT_FALSE(world.window->KeySequenceArmed());
    EXPECT_EQ(world.core->factoryMode.Value(), 0);

    // F12 alone does not arm; a shift key between the letters does not disarm.
    QTest::keyClick(tabs, Qt::Key_F12);
    EXPECT_FALSE(world.window->KeySequenceArmed());
    QTest::keyClick(tabs, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(tabs, static_cast<Qt::Key>(code[0]));
    // A bare Shift press between letters, and a letter typed with Shift held, neither disarm the
    // sequence nor break the match.
    QTest::keyClick(tabs, Qt::Key_Shift);
    QTest::keyClick(tabs, static_cast<Qt::Key>(code[1]), Qt::ShiftModifier);
    QTest::keyClick(tabs, static_cast<Qt::Key>(code[2]));
    EXPECT_EQ(world.core->factoryMode.Value(), 1);
}

TEST(FactoryKeySequence, TheCodeComesFromTheSettings) {
    GuiWorld world;
    {
        // Another code written before the tool starts.
        SettingsStore store(world.SettingsPath());
        // The store goes out of scope before StartSimulated, so the tool reads the file only after
        // this writer is gone.
        store.WriteExtra(SettingsStore::kFactoryAccessCodeName, "QRX");
    }
    world.StartSimulated(0, 0);
    ASSERT_EQ(world.core->settings.FactoryAccessCode(), "QRX");
    PressSequence(world.window->TabBar(), "QRX");
    EXPECT_EQ(world.core->factoryMode.Value(), 1);
}

TEST(Menu, ItemsSeparatorsAndGreyedStates) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    struct Expected {
        QString title;
        QStringList items;  // "-" for a separator, "A > B" for a sub-menu item
    };
    const Expected menus[] = {
        {"File(&F)", {"&Open", "&Save as > All Data", "&Save as > Shipping Data", "-", "E&xit"}},
        {"Settings(&S)", {"&Reload", "-", "&Load settings", "&Store settings"}},
        {"Utility(&U)", {"Edit user id", "Edit camera id"}},
        {"LUT(&L)", {"&Open LUT file", "&Save LUT file", "-", "&Load all LUT table"}},
        {"Help(&H)", {"&About this application", "&Open Communication Dialog"}},
    };
    // The five top-level menus in bar order; each must have a sub-menu, because menu() is
    // dereferenced below.
    const QList<QAction*> top = world.window->menuBar()->actions();
    ASSERT_EQ(top.size(), 5);
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(top[m]->text(), menus[m].title);
        QStringList items;
        // Flattens each menu into strings: separators become "-", and each sub-menu item is
        // prefixed with its parent's text. This checks one level of nesting.
        for (QAction* a : top[m]->menu()->actions()) {
            if (a->isSeparator())
                items << QStringLiteral("-");
            else if (a->menu())
                for (QAction* sub : a->menu()->actions()) items << a->text() + " > " + sub->text();
            else
                items << a->text();
        }
        EXPECT_EQ(items, menus[m].items);
    }
    EXPECT_TRUE(top[0]->isEnabled());
    // Utility and LUT are greyed in control mode 0, matching the tab test's mode-0 case.
    EXPECT_FALSE(top[2]->isEnabled());
    EXPECT_FALSE(top[3]->isEnabled());
    // The Save All Data action carries a fixed number in its data, checked as it stands.
    EXPECT_EQ(world.window->MenuAction(CZadiZavuDlg::kCmdSaveAllData)->data().toInt(), 32786);
}

TEST(Menu, ReloadReadsTheCameraAgainAndExitAsks) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    world.camera->Camera().ClearTranscript();
    // Evaluate changes the camera's value without the tool seeing it, so only a real re-read can
    // put 321 into the model.
    world.camera->Camera().Evaluate("FGA=321");  // changed behind the tool's back
    world.window->MenuAction(CZadiZavuDlg::kCmdReload)->trigger();
    EXPECT_TRUE(world.ReceivedLine("FGA?"));
    EXPECT_EQ(world.window->Model().Find(ctl::kGainAnalogAll)->text, "321");

    // The queued No answers the exit question: the question is asked once and the window stays
    // visible.
    world.sink.answers.push_back(MsgAnswer::No);
    world.window->MenuAction(CZadiZavuDlg::kCmdExit)->trigger();
    EXPECT_EQ(world.CountMessages("Are you sure to terminate the Rarari Radeviz Oded ?"), 1);
    EXPECT_TRUE(world.window->isVisible());
}

}  // namespace
}  // namespace zz::test
