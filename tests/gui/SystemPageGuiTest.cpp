// The system page in the desktop tool: a successful camera reset ends the tool without the exit
// question, a failed one keeps it running; the hidden factory groups show no empty frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include "GuiWorld.h"
#include "gui/CTabSheetDialog.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

// The exact exit-question text: both reset tests count it and expect zero, so neither a successful
// nor a failed reset may go through the exit question.
const char* const kExitQuestion = "Are you sure to terminate the Rarari Radeviz Oded ?";

// Each test gets a fresh GuiWorld, with the message sink and the camera transcript emptied after
// start-up. Counts and ReceivedLine checks therefore see only what the test itself causes, not the
// start-up's own queries and messages.
class SystemPageGui : public ::testing::Test {
protected:
    void SetUp() override {
        world.StartSimulated(0, 1);  // factory control mode: the system page has a tab
        ASSERT_TRUE(world.window->isVisible());
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    // Returns null when the id has no widget or the widget is not a QPushButton, which is why the
    // first reset test asserts before clicking.
    QPushButton* Button(int id) {
        return qobject_cast<QPushButton*>(world.window->ControlWidget(id));
    }
    // Finds the page by dialog id rather than by tab index. 107 is the page the tab test finds on
    // the last of the six tabs in factory mode. Returns null when no page has that id.
    CTabSheetDialog* SystemPage() {
        for (CTabSheetDialog* page : world.window->Pages()) {
            if (page->DialogId() == 107) return page;
        }
        return nullptr;
    }
    GuiWorld world;
};

TEST_F(SystemPageGui, SuccessfulCameraResetEndsTheToolWithoutAsking) {
    // The spy is connected before the click, so a Closed emitted during the click itself is
    // counted.
    QSignalSpy closed(world.window.get(), &CZadiZavuDlg::Closed);
    ASSERT_NE(Button(ctl::kCameraResetButton), nullptr);
    Button(ctl::kCameraResetButton)->click();
    // One Closed, a hidden window and no exit question show that an accepted CRS00=1 closes the
    // window directly.
    EXPECT_TRUE(world.ReceivedLine("CRS00=1"));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(world.window->isVisible());
    EXPECT_EQ(world.CountMessages(kExitQuestion), 0);
}

TEST_F(SystemPageGui, FailedCameraResetKeepsTheToolRunning) {
    // The camera answers CRS00 with an error text. The tool must report the failed send exactly
    // once and neither close nor ask the exit question.
    sim::Fault refuse;
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "CRS00";
    refuse.text = "ERR Busy";
    world.camera->Camera().SetFault(refuse);
    QSignalSpy closed(world.window.get(), &CZadiZavuDlg::Closed);
    Button(ctl::kCameraResetButton)->click();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_EQ(world.CountMessages("Failed sending \"Camera Reset Command\"."), 1);
    EXPECT_EQ(world.CountMessages(kExitQuestion), 0);
}

TEST_F(SystemPageGui, HiddenFactoryGroupsShowNoFrame) {
    CTabSheetDialog* page = SystemPage();
    ASSERT_NE(page, nullptr);
    QStringList shown;
    // The page is not made current here, so isVisibleTo(page) is used instead of isVisible: it
    // asks whether the box would show if the page were shown.
    for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
        if (box->isVisibleTo(page)) shown << box->title();
    }
    // These groups must stay hidden even in factory mode, while the three titles checked below
    // must still have frames.
    for (const char* hidden : {"Camera Model", "Boot Area Set", "Temperature Factor",
                               "Blemish White", "Blemish Black"}) {
        EXPECT_FALSE(shown.contains(QString::fromLatin1(hidden))) << hidden;
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("DeviceSerialPort")));
    EXPECT_TRUE(shown.contains(QStringLiteral("XML Version")));
    EXPECT_TRUE(shown.contains(QStringLiteral("HightSpeedCom Mode")));  // disabled, not hidden
}

TEST_F(SystemPageGui, XmlVersionIsOneRowAndTheSupportedRateGroupIsDisabled) {
    CTabSheetDialog* page = SystemPage();
    ASSERT_NE(page, nullptr);
    QTabBar* tabs = world.window->TabBar();
    // Positions are only meaningful once the page is current and laid out. processEvents lets the
    // layout run before mapTo reads them.
    tabs->setCurrentIndex(tabs->count() - 1);  // the system page is the last tab
    QApplication::processEvents();
    QWidget* digits[3] = {world.window->ControlWidget(ctl::kXMLVersionMajor),
                          world.window->ControlWidget(ctl::kXMLVersionMinor),
                          world.window->ControlWidget(ctl::kXMLVersionSub)};
    for (QWidget* digit : digits) ASSERT_NE(digit, nullptr);
    // All three digits are mapped into page coordinates so they compare even with different
    // parents. Each later digit must share the first digit's y and lie strictly right of the one
    // before.
    const QPoint first = digits[0]->mapTo(page, QPoint(0, 0));
    int previousX = first.x();
    for (QWidget* digit : {digits[1], digits[2]}) {
        const QPoint at = digit->mapTo(page, QPoint(0, 0));
        EXPECT_EQ(at.y(), first.y()) << "a.b.c reads as one row";
        EXPECT_GT(at.x(), previousX);
        previousX = at.x();
    }
    // Only the four named titles are checked. The two rate groups must be greyed, and the port and
    // version groups must stay enabled; other groups are ignored.
    for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
        const QString title = box->title();
        if (title == QStringLiteral("SupportedBaudRate") ||
            title == QStringLiteral("HightSpeedCom Mode")) {
            EXPECT_FALSE(box->isEnabled()) << title.toStdString();
        }
        if (title == QStringLiteral("DeviceSerialPort") || title == QStringLiteral("XML Version")) {
            EXPECT_TRUE(box->isEnabled()) << title.toStdString();
        }
    }
    // The max-rate control is also looked up by its id and must report itself disabled,
    // independent of the group-title match above.
    ASSERT_NE(world.window->ControlWidget(ctl::kSupportedBaudRateMaxRate), nullptr);
    EXPECT_FALSE(world.window->ControlWidget(ctl::kSupportedBaudRateMaxRate)->isEnabled());
}

}  // namespace
}  // namespace zz::test
