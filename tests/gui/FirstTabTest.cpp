// The first tab's own logic in the desktop tool: the page rules run behind the real widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "GuiWorld.h"
#include "gui/ZzComboBox.h"

namespace zz::test {
namespace {

class FirstTab : public ::testing::Test {
protected:
    void SetUp() override {
        world.StartSimulated(0);
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    ZzComboBox* List(int id) { return qobject_cast<ZzComboBox*>(world.window->ControlWidget(id)); }
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(world.window->ControlWidget(id)); }
    // The user picks an entry from the drop-down.
    void Pick(int id, const QString& text) {
        ZzComboBox* list = List(id);
        ASSERT_NE(list, nullptr) << id;
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
        QCoreApplication::processEvents();
    }

    GuiWorld world;
};

TEST_F(FirstTab, ExposureModeStaysWhileExposureAutoIsContinuous) {
    Pick(1337, QStringLiteral("Timed"));
    Pick(2538, QStringLiteral("Continuous"));
    world.camera->Camera().ClearTranscript();
    Pick(1337, QStringLiteral("TriggerWidth"));
    EXPECT_EQ(world.CountMessages("Please Set Exposure Auto to Off"), 1);
    EXPECT_EQ(List(1337)->currentText(), QStringLiteral("Timed"));
    EXPECT_TRUE(world.Received().empty());
}

TEST_F(FirstTab, WhiteBalanceListAndGainFieldsFollowIndividualGain) {
    Pick(2542, QStringLiteral("On"));
    Pick(1368, QStringLiteral("Individual"));
    ZzComboBox* balance = List(1580);
    ASSERT_EQ(balance->count(), 3);
    EXPECT_EQ(balance->itemText(1), QStringLiteral("ExposureOnce"));
    EXPECT_TRUE(balance->isEnabled());
    EXPECT_FALSE(List(2539)->isEnabled());
    EXPECT_FALSE(Edit(1055)->isEnabled());
    EXPECT_TRUE(Edit(1789)->isEnabled());
}

TEST_F(FirstTab, WidthIsCutToTheBinningStepOnEnter) {
    QLineEdit* width = Edit(2515);
    ASSERT_NE(width, nullptr);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("1000"));
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_TRUE(world.ReceivedLine("WTC=992"));
    EXPECT_EQ(width->text(), QStringLiteral("992"));
}

}  // namespace
}  // namespace zz::test
