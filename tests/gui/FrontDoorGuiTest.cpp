// The desktop's widgets reach the camera only through the front door for user actions: a greyed
// field or list sends nothing, however the event reaches the binder, and a refused change
// leaves the widget showing the model's state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "GuiWorld.h"
#include "gui/ModelViewBinder.h"
#include "gui/SpinArrows.h"
#include "gui/ZzComboBox.h"
#include "gui/ZzLineEdit.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// Trigger mode waits for a timed exposure; the red exposure time for individual mode.

class FrontDoorGui : public ::testing::Test {
protected:
    void SetUp() override {
        world.StartSimulated(0);
        world.camera->Camera().ClearTranscript();
        world.sink.Clear();
    }
    QWidget* Widget(int id) { return world.window->ControlWidget(id); }

    GuiWorld world;
};

TEST_F(FrontDoorGui, TypingIntoAGreyedFieldSendsNothing) {
    auto* field = qobject_cast<ZzLineEdit*>(Widget(ctl::kExposureTimeRed));
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->isEnabled());
    ASSERT_FALSE(world.window->Actions().WhyUnreachable(ctl::kExposureTimeRed).empty());

    // Keys and Enter, as a user would try.
    QTest::keyClicks(field, QStringLiteral("5000"));
    QTest::keyClick(field, Qt::Key_Return);
    // Events that reach the binder anyway: typed text, leaving the field, the arrows.
    emit field->textEdited(QStringLiteral("5000"));
    emit field->FocusLeft(ctl::kExposureTimeRed);
    world.window->Binder().CommitEdit(ctl::kExposureTimeRed);
    world.window->Binder().Step(ctl::kExposureTimeRedSpin, 1);
    QCoreApplication::processEvents();

    EXPECT_TRUE(world.Received().empty());
    EXPECT_NE(field->text(), QStringLiteral("5000"));
    EXPECT_TRUE(world.sink.messages.empty());
    // The greyed field's arrows are greyed with it.
    auto* arrows = qobject_cast<SpinArrows*>(Widget(ctl::kExposureTimeRedSpin));
    ASSERT_NE(arrows, nullptr);
    EXPECT_FALSE(arrows->isEnabled());
}

TEST_F(FrontDoorGui, WheelingAGreyedListSendsNothing) {
    auto* list = qobject_cast<ZzComboBox*>(Widget(ctl::kTriggerMode));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->isEnabled());
    const int before = list->currentIndex();

    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &wheel);
    // A selection that reaches the binder anyway is refused and undone.
    list->setCurrentIndex(1 - before);
    emit list->activated(1 - before);
    QCoreApplication::processEvents();

    EXPECT_TRUE(world.Received().empty());
    EXPECT_EQ(list->currentIndex(), before);
}

TEST_F(FrontDoorGui, TheSameListOnceTheRuleAllowsItIsSent) {
    auto* mode = qobject_cast<ZzComboBox*>(Widget(ctl::kExposureMode));
    auto* trigger = qobject_cast<ZzComboBox*>(Widget(ctl::kTriggerMode));
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(trigger, nullptr);
    const int timed = mode->findText(QStringLiteral("Timed"));
    mode->setCurrentIndex(timed);
    emit mode->activated(timed);
    ASSERT_TRUE(trigger->isEnabled());
    trigger->setCurrentIndex(1);
    emit trigger->activated(1);
    EXPECT_TRUE(world.ReceivedLine("TM=1"));
}

}  // namespace
}  // namespace zz::test
