// Switching category, port and baud rate in the communication dialog, and the automatic port
// search: the simulated Camera Link libraries for modes 1 to 3, pseudo-terminals for mode 0.
// After every switch the camera is identified and, when it answers, read again.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "CommunicationWorld.h"
#include "gui/AppResources.h"
#include "sim/SimulatedPort.h"

namespace zz::test {
namespace {

using D = CCommunicationDialog;

// The exact warning text the automatic search raises; the Auto tests count it: exactly once when
// no port answers and never when one does.
const char* const kNoAnswer =
    "No answer from Camera! (Timeout error)\nCheck power on Camera or serial cable connection.";

// The two environment members come before w, so they are set before the world and its libraries
// are built, and w is destroyed before them.
class CommunicationSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing library fails the test instead of skipping it, because every case here loads
        // the simulated Camera Link libraries from this folder.
        ASSERT_TRUE(std::filesystem::exists(CommSimClDir() + "/libclallserial.so"))
            << CommSimClDir() << ": build the zz_simcl target first";
    }
    // Clears the list, so the next checks see only the switch's own traffic.
    void ClearTraffic() { w.Press(D::kClearId); }
    // ClearTraffic empties the dialog's message list beforehand, so a positive count means this
    // switch itself sent the identity query.
    bool Identified() const { return w.CountMessage(QStringLiteral("MD?")) > 0; }
    // "FGA?" stands for the read of the camera's settings that follows a successful
    // identification; it is absent when the camera stays silent.
    bool ReadAgain() const { return w.CountMessage(QStringLiteral("FGA?")) > 0; }
    // Shorthands for the world's core and the main window's state, which the tests reset and check
    // around each switch.
    Core& core() { return *w.world.core; }
    MainWindowState& state() { return w.world.window->State(); }

    CommScopedEnv clDir{"ZADIZAVU_CL_DIR", CommSimClDir().c_str()};
    CommScopedEnv ports{"ZADIZAVU_SIMCL", nullptr};  // the libraries' default ports
    CommunicationWorld w;
};

// Before each category switch the connected and changedDuringStartUp flags are set false, so the
// later checks prove that this switch set them again.
TEST_F(CommunicationSwitch, EachCameraLinkCategoryOpensItsFirstPortAndReadsTheCamera) {
    struct Case {
        int mode;
        int portCount;
        // An empty string skips the check, as for the first category, whose first entry is not
        // checked.
        QString firstEntry;  // empty: not checked
    };
    const Case cases[] = {
        {kModeCl2000, 2, QString()},
        {kModeCl2001, 2, QStringLiteral("Acme")},
        {kModeCl11, 4, QStringLiteral("Acme - p0")},
    };
    w.world.StartSimulated(0);
    for (const Case& c : cases) {
        state().connected = false;
        state().changedDuringStartUp = false;
        ClearTraffic();
        w.Choose(D::kCategoryId, c.mode);

        // The mode number is streamed into each message so that a failure names the case.
        EXPECT_TRUE(w.world.sink.messages.empty()) << "mode " << c.mode;
        EXPECT_EQ(core().channel.Mode(), c.mode);
        EXPECT_TRUE(core().channel.IsOpen()) << "mode " << c.mode;
        const QStringList entries = w.Entries(D::kPortId);
        ASSERT_EQ(entries.size(), c.portCount) << "mode " << c.mode;
        if (!c.firstEntry.isEmpty()) {
            EXPECT_EQ(entries.front(), c.firstEntry);
        }
        // A fresh category always opens its first port, index 0.
        EXPECT_EQ(w.List(D::kPortId)->currentIndex(), 0);
        EXPECT_FALSE(w.dialog->Control(D::kPortDeviceId)->isVisibleTo(w.dialog.get()))
            << "no device line for a Camera Link port";
        EXPECT_TRUE(state().connected) << "mode " << c.mode;
        EXPECT_TRUE(state().changedDuringStartUp) << "mode " << c.mode;
        EXPECT_TRUE(Identified()) << "mode " << c.mode;
        EXPECT_TRUE(ReadAgain()) << "mode " << c.mode;
        // The first default port of every library answers as the same model, kModel880.
        EXPECT_EQ(core().identity.Model(), kModel880);
        EXPECT_EQ(w.LineText(), QStringLiteral("Online"));
    }

    // Back to the COM port: the simulated device is still the one opened.
    ClearTraffic();
    // Counting the simulated device's received lines before the switch shows that going back to
    // the COM port talks to the device again.
    const size_t before = w.world.Received().size();
    w.Choose(D::kCategoryId, kModeCom);
    EXPECT_EQ(core().channel.Mode(), kModeCom);
    // The COM list always has 32 names, independent of the Camera Link libraries.
    EXPECT_EQ(w.Entries(D::kPortId).size(), 32);
    EXPECT_GT(w.world.Received().size(), before);
    EXPECT_TRUE(w.world.ReceivedLine("MD?"));
    EXPECT_TRUE(ReadAgain());
    EXPECT_TRUE(w.dialog->Control(D::kPortDeviceId)->isVisibleTo(w.dialog.get()));
}

// The port index follows the default mapping in the comment below; port 0 was already identified
// as kModel880 when the category opened.
TEST_F(CommunicationSwitch, APortOfAnotherModelIsIdentifiedAndRead) {
    w.world.StartSimulated(0);
    w.Choose(D::kCategoryId, kModeCl11);
    ASSERT_EQ(core().identity.Model(), kModel880);
    // The default ports: Acme p0 model 0, Acme p1 model 1, Zenit z0 model 2.
    for (const auto& [port, model] : {std::pair{1, kModel240}, std::pair{2, kModel460}}) {
        ClearTraffic();
        w.Choose(D::kPortId, port);
        EXPECT_EQ(core().channel.CurrentPortIndex(), port);
        EXPECT_EQ(core().identity.Model(), model) << "port " << port;
        EXPECT_TRUE(ReadAgain()) << "port " << port;
    }
    // Any message box shown while switching ports fails the test and prints its text.
    for (const RecordedMessage& m : w.world.sink.messages) ADD_FAILURE() << m.text;
}

// Starting on an unopenable device leaves the tool offline; clearing the device override
// afterwards leaves the COM name mapping set below to choose the device for indexes 2 (COM3) and 3
// (COM4).
TEST_F(CommunicationSwitch, ComPortsOpenTheMappedDeviceAndAFailedOneIsReported) {
    // Start on a port that cannot be opened: not connected.
    w.world.Start("/nonexistent/zadizavu-comm-tty");
    ASSERT_FALSE(state().connected);
    w.world.sink.Clear();
    core().channel.SetDeviceOverride("");
    sim::SimulatedPort camera(1);
    ASSERT_TRUE(camera.IsReady());
    core().settings.SetComDevice("COM3", "/nonexistent/zadizavu-comm-com3");
    core().settings.SetComDevice("COM4", camera.DevicePath());

    // COM3 maps to a path that does not exist, so opening it raises exactly one "Failed to Com
    // Port!" and the device line names that path.
    w.Choose(D::kPortId, 2);
    EXPECT_EQ(w.world.CountMessages("Failed to Com Port!"), 1);
    EXPECT_FALSE(state().connected);
    EXPECT_TRUE(w.DeviceText().contains(QStringLiteral("/nonexistent/zadizavu-comm-com3")))
        << w.DeviceText().toStdString();

    w.world.sink.Clear();
    ClearTraffic();
    w.Choose(D::kPortId, 3);
    EXPECT_TRUE(w.world.sink.messages.empty());
    EXPECT_TRUE(state().connected);
    EXPECT_TRUE(state().changedDuringStartUp);
    EXPECT_EQ(core().identity.Model(), kModel240);
    EXPECT_TRUE(ReadAgain());
    EXPECT_EQ(w.LineText(), QStringLiteral("Online"));
    EXPECT_TRUE(w.DeviceText().contains(QString::fromStdString(camera.DevicePath())))
        << w.DeviceText().toStdString();
    EXPECT_EQ(core().settings.ComDevice("COM4"), camera.DevicePath());
    // The list marks which names have a device.
    QComboBox* list = w.List(D::kPortId);
    // The tooltip of a mapped name gives its device path.
    EXPECT_EQ(list->itemData(3, Qt::ToolTipRole).toString(),
              QStringLiteral("Device: %1").arg(QString::fromStdString(camera.DevicePath())));
    EXPECT_TRUE(list->itemData(2, Qt::ToolTipRole).toString().startsWith("No device"));
    // An unmapped name gets a foreground colour and a "No device" tooltip; a mapped one keeps the
    // default colour.
    EXPECT_TRUE(list->itemData(2, Qt::ForegroundRole).isValid()) << "shown muted";
    EXPECT_FALSE(list->itemData(3, Qt::ForegroundRole).isValid());
}

// The empty temporary folder overrides the fixture's library folder for this test only.
TEST_F(CommunicationSwitch, ACategoryWithoutLibrariesWarnsOnceAndLeavesAnEmptyPortList) {
    QTemporaryDir empty;
    CommScopedEnv noLibraries("ZADIZAVU_CL_DIR", empty.path().toLocal8Bit().constData());
    w.world.StartSimulated(0);
    state().connected = false;
    w.world.sink.Clear();
    w.Choose(D::kCategoryId, kModeCl2000);
    // Where the tool looked and the setting that changes it.
    ASSERT_EQ(w.world.sink.messages.size(), 1u);
    const std::string& text = w.world.sink.messages[0].text;
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the line.
    EXPECT_EQ(text.rfind("Failed to initialize!\n", 0), 0u) << text;
    EXPECT_NE(text.find(empty.path().toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("\"Camera Link Library Folder\""), std::string::npos) << text;
    EXPECT_EQ(core().channel.Mode(), kModeCl2000);
    EXPECT_TRUE(w.Entries(D::kPortId).isEmpty());
    EXPECT_FALSE(state().connected);
    // The category stays chosen although its libraries failed, with an empty port list.
    EXPECT_EQ(w.List(D::kCategoryId)->currentIndex(), kModeCl2000);
}

// Baud index 1 is expected to give 19200; the flags are cleared after the category switch so only
// the baud change is judged.
TEST_F(CommunicationSwitch, BaudRateChangeReopensAndReadsWithoutAMessageOfItsOwn) {
    w.world.StartSimulated(0, 1);
    w.Choose(D::kCategoryId, kModeCl11);
    state().connected = false;
    state().changedDuringStartUp = false;
    ClearTraffic();
    w.Choose(D::kBaudId, 1);
    EXPECT_EQ(core().channel.BaudRate(), 19200);
    EXPECT_TRUE(core().channel.IsOpen());
    EXPECT_TRUE(Identified());
    EXPECT_TRUE(ReadAgain());
    EXPECT_TRUE(w.world.sink.messages.empty());
    // Unlike a category or port switch, the baud change leaves both main-window flags as they
    // were.
    EXPECT_FALSE(state().connected) << "a baud change does not mark the main window";
    EXPECT_FALSE(state().changedDuringStartUp);
}

// The first of the two configured ports has a silence fault, so the search must pass over index 0
// and stop at index 1.
TEST_F(CommunicationSwitch, AutoStopsAtTheFirstPortWhoseCameraAnswers) {
    CommScopedEnv twoPorts("ZADIZAVU_SIMCL", "A:p0;fault=silence:*,A:p1:model=1");
    w.world.StartSimulated(0);
    w.Choose(D::kCategoryId, kModeCl11);
    ASSERT_EQ(w.Entries(D::kPortId).size(), 2);
    state().connected = false;
    w.world.sink.Clear();
    ClearTraffic();

    // The search updates the list's selection, the channel's port, the line text and the picture
    // together.
    w.Press(D::kAutoId);
    EXPECT_EQ(w.List(D::kPortId)->currentIndex(), 1);
    EXPECT_EQ(core().channel.CurrentPortIndex(), 1);
    EXPECT_EQ(core().identity.Model(), kModel240);
    EXPECT_EQ(w.LineText(), QStringLiteral("Online"));
    EXPECT_EQ(w.dialog->LinePicture(), kPictureLineOnline);
    EXPECT_TRUE(ReadAgain());
    EXPECT_TRUE(state().connected);
    // No warning appears, because one camera answered.
    EXPECT_EQ(w.world.CountMessages(kNoAnswer), 0);
}

// Both configured ports are silent, so the search runs through the whole list.
TEST_F(CommunicationSwitch, AutoWithoutAnAnswerWarnsGoesOfflineAndShowsTheLastPortTried) {
    CommScopedEnv silent("ZADIZAVU_SIMCL", "A:p0;fault=silence:*,A:p1;fault=silence:*");
    w.world.StartSimulated(0);
    w.Choose(D::kCategoryId, kModeCl11);
    ASSERT_EQ(w.Entries(D::kPortId).size(), 2);
    w.world.sink.Clear();
    ClearTraffic();

    w.Press(D::kAutoId);
    // One warning for the whole search, not one per port tried.
    ASSERT_EQ(w.world.CountMessages(kNoAnswer), 1);
    for (const RecordedMessage& m : w.world.sink.messages) {
        if (m.text != kNoAnswer) continue;
        EXPECT_EQ(m.caption, "Communication Error");
        EXPECT_EQ(m.icon, MsgIcon::Warning);
    }
    EXPECT_EQ(w.LineText(), QStringLiteral("Offline"));
    EXPECT_EQ(w.dialog->StripPicture(), kPictureOffline);
    // The channel and the list both stay on index 1, the last port tried.
    EXPECT_EQ(core().channel.CurrentPortIndex(), 1);
    EXPECT_EQ(w.List(D::kPortId)->currentIndex(), 1);
    // Only the two ports the list offers were tried.
    EXPECT_EQ(w.CountMessage(QStringLiteral("MD?")), 2);
    EXPECT_FALSE(ReadAgain());
}

// The simulated camera sits behind COM1; choosing index 7 first makes the search move back to
// index 0.
TEST_F(CommunicationSwitch, AutoOnTheComPortFindsTheSimulatedCameraOnCom1) {
    w.world.StartSimulated(2);
    w.Choose(D::kPortId, 7);
    ClearTraffic();
    w.Press(D::kAutoId);
    EXPECT_EQ(w.List(D::kPortId)->currentIndex(), 0);
    EXPECT_EQ(core().channel.CurrentPortIndex(), 0);
    // At least one identity query is needed; the search may send more before it finds COM1.
    EXPECT_GE(w.CountMessage(QStringLiteral("MD?")), 1);
    EXPECT_EQ(core().identity.Model(), kModel460);
    EXPECT_TRUE(ReadAgain());
    EXPECT_TRUE(w.world.sink.messages.empty());
}

}  // namespace
}  // namespace zz::test
