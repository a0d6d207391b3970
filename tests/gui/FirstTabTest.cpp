// The first tab's own logic in the desktop tool: the page rules run behind the real widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "GuiWorld.h"
#include "gui/ZzComboBox.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// Each test gets a fresh model-0 simulated camera. SetUp clears the messages and the camera's
// transcript so only the test's own actions are counted.
class FirstTab : public ::testing::Test {
protected:
    void SetUp() override {
        world.StartSimulated(0);
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    // qobject_cast yields null for a missing widget or one of another type. Pick asserts on this,
    // but List and Edit return the null to the caller.
    ZzComboBox* List(int id) { return qobject_cast<ZzComboBox*>(world.window->ControlWidget(id)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(world.window->ControlWidget(id)); }
    // The user picks an entry from the drop-down.
    void Pick(int id, const QString& text) {
        ZzComboBox* list = List(id);
        ASSERT_NE(list, nullptr) << id;
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice.
        // So the signal is emitted by hand to run the page's handler as a real pick would.
        list->setCurrentIndex(index);
        emit list->activated(index);
        QCoreApplication::processEvents();
    }

    GuiWorld world;
};

TEST_F(FirstTab, ExposureModeStaysWhileExposureAutoIsContinuous) {
    Pick(ctl::kExposureMode, QStringLiteral("Timed"));
    Pick(ctl::kExposureAutoMode, QStringLiteral("Continuous"));
    // Only the refused pick's traffic is examined.
    world.camera->Camera().ClearTranscript();
    Pick(ctl::kExposureMode, QStringLiteral("TriggerWidth"));
    EXPECT_EQ(world.CountMessages("Please Set Exposure Auto to Off"), 1);
    // The refused pick is undone on the list, and the earlier choice shows again.
    EXPECT_EQ(List(ctl::kExposureMode)->currentText(), QStringLiteral("Timed"));
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(FirstTab, WhiteBalanceListAndGainFieldsFollowIndividualGain) {
    Pick(ctl::kGainIndividualMode, QStringLiteral("On"));
    Pick(ctl::kExposureTimeMode, QStringLiteral("Individual"));
    ZzComboBox* balance = List(ctl::kBalanceWhiteAutoMode);
    ASSERT_EQ(balance->count(), 3);
    EXPECT_EQ(balance->itemText(1), QStringLiteral("ExposureOnce"));
    EXPECT_TRUE(balance->isEnabled());
    EXPECT_FALSE(List(ctl::kGainAutoMode)->isEnabled());
    EXPECT_FALSE(Edit(ctl::kGainAnalogAll)->isEnabled());
    EXPECT_TRUE(Edit(ctl::kGainAnalogGreen)->isEnabled());
}

TEST_F(FirstTab, WidthIsCutToTheBinningStepOnEnter) {
    QLineEdit* width = Edit(ctl::kImageFormatWidth);
    ASSERT_NE(width, nullptr);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("1000"));
    QTest::keyClick(width, Qt::Key_Return);
    // Typing 1000 sends and shows 992, so the width is cut down to the step, not rounded up.
    EXPECT_TRUE(world.ReceivedLine("WTC=992"));
    EXPECT_EQ(width->text(), QStringLiteral("992"));
}

}  // namespace
}  // namespace zz::test
