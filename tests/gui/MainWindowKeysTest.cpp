// Enter and Escape in the main window and its pages, against the simulated camera.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "GuiWorld.h"
#include "gui/SpinArrows.h"
#include "gui/ZzComboBox.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// The exact exit question text, compared both by the question checks and by CountMessages.
const char* const kExitQuestion = "Are you sure to terminate the Rarari Radeviz Oded ?";

class MainWindowKeys : public ::testing::Test {
protected:
    // Clearing the sink and the transcript after start-up means each test sees only the messages
    // and lines its own steps caused.
    void SetUp() override {
        world.StartSimulated(0);
        ASSERT_TRUE(world.window->isVisible());
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    // qobject_cast returns null when the control is not of that widget type, so tests assert
    // non-null before using the result.
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(world.window->ControlWidget(id)); }
    ZzComboBox* List(int id) { return qobject_cast<ZzComboBox*>(world.window->ControlWidget(id)); }

    GuiWorld world;
};

TEST_F(MainWindowKeys, TypingIntoAnalogAllAndEnterWritesAndShowsTheCameraAnswer) {
    QLineEdit* gain = Edit(ctl::kGainAnalogAll);
    ASSERT_NE(gain, nullptr);
    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("250"));
    EXPECT_TRUE(world.Received().empty()) << "typing alone sends nothing";
    QTest::keyClick(gain, Qt::Key_Return);

    const auto lines = world.Received();
    // The read-back is searched for from the write onwards, which requires FGA? to come after
    // FGA=250 and not before it.
    const auto set = std::find(lines.begin(), lines.end(), "FGA=250");
    ASSERT_NE(set, lines.end());
    // The value is read back and what the camera answers is shown.
    EXPECT_NE(std::find(set, lines.end(), "FGA?"), lines.end());
    EXPECT_EQ(world.camera->Camera().Value("FGA"), 250);
    EXPECT_EQ(gain->text(), QStringLiteral("250"));
    EXPECT_EQ(world.core->table.GetDataValue(ctl::kGainAnalogAll), 250);
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_TRUE(world.sink.messages.empty());
}

TEST_F(MainWindowKeys, EnterInTheSameFieldAgainSendsNothing) {
    QLineEdit* gain = Edit(ctl::kGainAnalogAll);
    gain->setFocus();
    // Return with the text left unchanged commits nothing.
    QTest::keyClick(gain, Qt::Key_Return);
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(MainWindowKeys, ArrowsAndUpDownKeysStepTheSpinner) {
    QLineEdit* gain = Edit(ctl::kGainAnalogAll);
    const int before = gain->text().toInt();
    auto* arrows = qobject_cast<SpinArrows*>(world.window->ControlWidget(ctl::kGainAnalogAllSpin));
    ASSERT_NE(arrows, nullptr);
    // With before = 100, the up button writes 101. The keys Up, Up and Down then write 102, 103
    // and 102, so the field ends at before + 2.
    arrows->UpButton()->click();
    EXPECT_TRUE(world.ReceivedLine("FGA=" + std::to_string(before + 1)));
    EXPECT_EQ(gain->text().toInt(), before + 1);

    gain->setFocus();
    QTest::keyClick(gain, Qt::Key_Up);
    QTest::keyClick(gain, Qt::Key_Up);
    QTest::keyClick(gain, Qt::Key_Down);
    EXPECT_TRUE(world.ReceivedLine("FGA=" + std::to_string(before + 3)));
    EXPECT_TRUE(world.ReceivedLine("FGA=" + std::to_string(before + 2)));
    EXPECT_EQ(gain->text().toInt(), before + 2);
    EXPECT_EQ(world.core->table.GetDataValue(ctl::kGainAnalogAll), before + 2);

    // A number typed but not committed is where the step starts, as the arrows take it.
    gain->selectAll();
    // The step starts from the uncommitted text: before + 10 typed, then the up button writes
    // before + 11.
    QTest::keyClicks(gain, QString::number(before + 10));
    arrows->UpButton()->click();
    EXPECT_TRUE(world.ReceivedLine("FGA=" + std::to_string(before + 11)));

    // At the lower limit a step down stores the limit again: nothing to send.
    const ControlState* spinner = world.window->Model().Find(ctl::kGainAnalogAllSpin);
    ASSERT_NE(spinner, nullptr);
    // The model's SetText sends nothing by itself, so Return commits rangeMin. The transcript is
    // cleared afterwards so that only the step down is checked.
    world.window->Model().SetText(ctl::kGainAnalogAll, std::to_string(spinner->rangeMin));
    QTest::keyClick(gain, Qt::Key_Return);
    world.camera->Camera().ClearTranscript();
    arrows->DownButton()->click();
    EXPECT_TRUE(world.Received().empty());
    EXPECT_EQ(gain->text().toInt(), spinner->rangeMin);
}

TEST_F(MainWindowKeys, EnterNeverClosesTheWindow) {
    QWidget* targets[] = {
        world.window.get(), world.window->TabBar(), List(ctl::kTriggerOverlap),
        world.window->ControlWidget(ctl::kTriggerSoftTriggerButton) /* a push button */,
        Edit(ctl::kGainAnalogAll)};
    // Both Return and keypad Enter are sent to each target, and the window must stay visible after
    // each pair.
    for (QWidget* target : targets) {
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        EXPECT_TRUE(world.window->isVisible());
    }
    EXPECT_TRUE(world.sink.messages.empty());
    // Enter on the closed list changed nothing and on the button ran nothing.
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(MainWindowKeys, EscapeInAnEditFieldOrOnAButtonDoesNothing) {
    QLineEdit* gain = Edit(ctl::kGainAnalogAll);
    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("77"));
    // Escape neither reverts the typed text nor commits it.
    QTest::keyClick(gain, Qt::Key_Escape);
    QTest::keyClick(world.window->ControlWidget(ctl::kTriggerSoftTriggerButton), Qt::Key_Escape);
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_EQ(gain->text(), QStringLiteral("77")) << "the typed text stays";
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(MainWindowKeys, EscapeOnTheTabControlAsksTheExitQuestionAndNoKeepsEverything) {
    QLineEdit* gain = Edit(ctl::kGainAnalogAll);
    const QString shown = gain->text();
    world.window->TabBar()->setCurrentIndex(2);
    // The queued answer is used by the next question the sink receives, so it must be pushed
    // before the key is sent.
    world.sink.answers.push_back(MsgAnswer::No);
    QSignalSpy closed(world.window.get(), &CZadiZavuDlg::Closed);

    QTest::keyClick(world.window->TabBar(), Qt::Key_Escape);

    ASSERT_EQ(world.sink.messages.size(), 1u);
    const RecordedMessage& question = world.sink.messages[0];
    EXPECT_EQ(question.text, kExitQuestion);
    EXPECT_EQ(question.caption, "Confirm");
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_EQ(closed.count(), 0);
    // Answering No keeps the selected page, the shown text and the open channel. Nothing is sent.
    EXPECT_EQ(world.window->CurrentPageIndex(), 2);
    EXPECT_EQ(gain->text(), shown);
    EXPECT_TRUE(world.core->channel.IsOpen());
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(MainWindowKeys, EscapeOnTheTabControlAnsweredYesCloses) {
    world.sink.answers.push_back(MsgAnswer::Yes);
    QSignalSpy closed(world.window.get(), &CZadiZavuDlg::Closed);
    QTest::keyClick(world.window->TabBar(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(world.window->isVisible());
}

TEST_F(MainWindowKeys, TheCloseBoxAsksAndTheCameraResetDoesNot) {
    world.sink.answers.push_back(MsgAnswer::No);
    world.window->close();
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_EQ(world.CountMessages(kExitQuestion), 1);

    // With exitWithoutAsking set, ExitRequest hides the window without asking, so the question
    // count stays at 1.
    world.window->State().exitWithoutAsking = true;
    world.window->ExitRequest();
    EXPECT_FALSE(world.window->isVisible());
    EXPECT_EQ(world.CountMessages(kExitQuestion), 1) << "no second question";
}

TEST_F(MainWindowKeys, EscapeInAnOpenDropDownTakesTheEntryAsEnterWould) {
    ZzComboBox* overlap = List(ctl::kTriggerOverlap);  // "Off", "ReadOut"
    ASSERT_NE(overlap, nullptr);
    ASSERT_EQ(overlap->currentIndex(), 0);
    overlap->showPopup();
    ASSERT_TRUE(overlap->DropDownOpen());
    EXPECT_TRUE(world.core && world.window->Model().Find(ctl::kTriggerOverlap)->dropDownOpen);
    QAbstractItemView* view = overlap->view();
    // Entry 1 is highlighted but not yet chosen. The Escape below takes it just as Enter would.
    view->setCurrentIndex(view->model()->index(1, 0));

    QTest::keyClick(view, Qt::Key_Escape);

    EXPECT_FALSE(overlap->DropDownOpen());
    EXPECT_FALSE(world.window->Model().Find(ctl::kTriggerOverlap)->dropDownOpen);
    EXPECT_EQ(overlap->currentIndex(), 1);
    EXPECT_EQ(world.window->Model().Find(ctl::kTriggerOverlap)->selection, 1);
    // The choice reaches the control model, the data table and the camera, not just the widget.
    EXPECT_EQ(world.core->table.GetDataValue(ctl::kTriggerOverlap), 1);
    EXPECT_FALSE(world.Received().empty()) << "the choice was written";
    EXPECT_TRUE(world.sink.messages.empty()) << "no exit question";
    EXPECT_TRUE(world.window->isVisible());
}

TEST_F(MainWindowKeys, EnterInAnOpenDropDownTakesTheHighlightedEntry) {
    ZzComboBox* overlap = List(ctl::kTriggerOverlap);  // "Off", "ReadOut"
    ASSERT_EQ(overlap->currentIndex(), 0);
    overlap->showPopup();
    ASSERT_TRUE(overlap->DropDownOpen());
    QAbstractItemView* view = overlap->view();
    view->setCurrentIndex(view->model()->index(1, 0));

    QTest::keyClick(view, Qt::Key_Return);

    EXPECT_FALSE(overlap->DropDownOpen());
    EXPECT_EQ(overlap->currentIndex(), 1);
    EXPECT_EQ(world.core->table.GetDataValue(ctl::kTriggerOverlap), 1);
    EXPECT_FALSE(world.Received().empty()) << "the choice was written";
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.window->isVisible());
}

TEST_F(MainWindowKeys, EscapeLeavesTheMenuBarWithoutTheExitQuestion) {
    QMenuBar* bar = world.window->menuBar();
    // Alt alone puts the menu bar into keyboard mode; Escape leaves it again.
    QTest::keyClick(world.window->TabBar(), Qt::Key_Alt);
    // The focus is set by hand if the platform does not give Alt alone the menu bar focus.
    if (!bar->hasFocus()) bar->setFocus(Qt::MenuBarFocusReason);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.window->isVisible());
}

TEST_F(MainWindowKeys, TheDropDownStateFollowsThePopupHoweverItCloses) {
    ZzComboBox* overlap = List(ctl::kTriggerOverlap);
    // Closed by a click outside it.
    overlap->showPopup();
    ASSERT_TRUE(overlap->DropDownOpen());
    QWidget* popup = overlap->view()->window();
    // (-20, -20) is outside the popup. If the platform does not close the popup on that click, it
    // is closed by hand, because the check is whether the model flag follows the close however it
    // happens.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    if (popup->isVisible()) popup->close();
    EXPECT_FALSE(overlap->DropDownOpen());
    EXPECT_FALSE(world.window->Model().Find(ctl::kTriggerOverlap)->dropDownOpen);

    // A list without entries has no drop-down part to open.
    world.window->Model().ClearEntries(ctl::kTriggerOverlap);
    overlap->showPopup();
    EXPECT_FALSE(overlap->DropDownOpen());
    EXPECT_FALSE(world.window->Model().Find(ctl::kTriggerOverlap)->dropDownOpen);
}

TEST_F(MainWindowKeys, EscapeOnAClosedListDoesNothing) {
    ZzComboBox* overlap = List(ctl::kTriggerOverlap);
    QTest::keyClick(overlap, Qt::Key_Escape);
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(MainWindowKeys, ASelectionMadeByTheLogicSendsNothing) {
    world.window->Model().SetSelection(ctl::kTriggerOverlap, 1);
    EXPECT_EQ(List(ctl::kTriggerOverlap)->currentIndex(), 1);
    world.window->Model().SetText(ctl::kGainAnalogAll, "123");
    EXPECT_EQ(Edit(ctl::kGainAnalogAll)->text(), QStringLiteral("123"));
    // Queued events are processed first, so any write they might cause would show up in the
    // transcript.
    QCoreApplication::processEvents();
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(MainWindowKeys, ACheckBoxClickIsWritten) {
    // The ALC area boxes of page 113 are check boxes bound to the camera.
    QCheckBox* box = nullptr;
    // Looks for the first enabled check box on page 113 whose widget really is a QCheckBox.
    for (const ControlState& c : world.window->Model().All())
        if (c.cls == ControlClass::CheckBox && c.dialogId == 113 && c.enabled) {
            box = qobject_cast<QCheckBox*>(world.window->ControlWidget(c.id));
            if (box) break;
        }
    ASSERT_NE(box, nullptr);
    const bool was = box->isChecked();
    box->click();
    EXPECT_NE(box->isChecked(), was);
    EXPECT_FALSE(world.Received().empty());
}

}  // namespace
}  // namespace zz::test

namespace zz::test {
namespace {

TEST_F(MainWindowKeys, LeavingAFieldCommitsItButAReloadTakingTheFocusDoesNot) {
    world.window->activateWindow();
    QApplication::setActiveWindow(world.window.get());
    QLineEdit* gain = Edit(ctl::kGainAnalogAll);
    QLineEdit* black = Edit(ctl::kBlackLevelAll);
    ASSERT_NE(black, nullptr);
    gain->setFocus();
    // Without keyboard focus, a change of focus cannot commit anything, so the test is skipped.
    if (!gain->hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus";

    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("222"));
    // Moving the focus to another field commits the typed 222.
    black->setFocus();  // the user tabs away
    EXPECT_TRUE(world.ReceivedLine("FGA=222"));

    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("333"));
    // The reload takes the focus by disabling the window. That is not a commit: 333 is not sent,
    // and the field shows the camera's 222 again.
    world.window->MenuAction(CZadiZavuDlg::kCmdReload)->trigger();
    EXPECT_FALSE(world.ReceivedLine("FGA=333")) << "disabling the window is no commit";
    EXPECT_EQ(gain->text(), QStringLiteral("222")) << "the reload shows the camera's value";
}

}  // namespace
}  // namespace zz::test
