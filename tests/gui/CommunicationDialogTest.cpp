// The communication dialog on the real main window: what it shows after start-up, the crash
// fallback, the factory controls, the line state and the camera set-up file buttons.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "CommunicationWorld.h"
#include "gui/AppResources.h"
#include "settings/SettingsStore.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

using D = CCommunicationDialog;

// Returns the file's bytes unchanged; a missing file gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fault that makes the simulated camera stay silent for the given mnemonic; the other fault
// fields keep their defaults.
sim::Fault Silence(const std::string& mnemonic) {
    sim::Fault fault;
    fault.kind = sim::FaultKind::kSilence;
    fault.mnemonic = mnemonic;
    return fault;
}

TEST(CommunicationDialog, AfterStartUpItShowsTheConnectionTheChannelUses) {
    CommunicationWorld w;
    w.world.StartSimulated(0);
    CCommunicationDialog& d = *w.dialog;
    Core& core = *w.world.core;

    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Communication"));
    // The category list holds these five entries in this order, and the first one is selected.
    EXPECT_EQ(w.Entries(D::kCategoryId),
              (QStringList{"Com Port", "Camera Link spec. 2000", "Camera Link spec. 2001",
                           "Camera Link spec. ver.1.1", "Network (RFC 2217)"}));
    EXPECT_EQ(w.List(D::kCategoryId)->currentIndex(), 0);
    const QStringList ports = w.Entries(D::kPortId);
    // The port list is refilled from the channel's ports, so it has 32 entries and not the
    // template's 16.
    ASSERT_EQ(ports.size(), 32) << "refilled from the channel, not the template's 16";
    EXPECT_EQ(ports.front(), QStringLiteral("COM1"));
    EXPECT_EQ(ports.back(), QStringLiteral("COM32"));
    // The selected port is the one the channel is using.
    EXPECT_EQ(w.List(D::kPortId)->currentIndex(), core.channel.CurrentPortIndex());
    EXPECT_EQ(w.Entries(D::kBaudId),
              (QStringList{"9600bps", "19200bps", "38400bps", "57600bps", "115200bps"}));
    EXPECT_EQ(w.List(D::kBaudId)->currentIndex(), 0);
    EXPECT_EQ(w.List(D::kUserSetId)->currentText(), QStringLiteral("UserSet1"));
    EXPECT_TRUE(w.Ctrl<QPushButton>(D::kStoreId)->isEnabled());

    // The simulated camera is a device override: the dialog left the channel on it, and the
    // device line names it.
    EXPECT_EQ(core.channel.DeviceOverride(), w.world.camera->DevicePath());
    EXPECT_TRUE(core.channel.IsOpen());
    EXPECT_TRUE(w.world.window->State().connected);
    EXPECT_TRUE(w.DeviceText().contains(QString::fromStdString(w.world.camera->DevicePath())))
        << w.DeviceText().toStdString();

    EXPECT_EQ(w.LineText(), QStringLiteral("Online"));
    EXPECT_EQ(d.LinePicture(), kPictureLineOnline);
    EXPECT_EQ(d.StripPicture(), kPictureOnline);

    // Bare traffic lines: the model query and the camera's answer right after it.
    const QStringList lines = d.Messages();
    // The first "MD?" line is the model query; the line right after it must be the camera's
    // answer, not a second copy of the query.
    const qsizetype query = lines.indexOf(QStringLiteral("MD?"));
    ASSERT_GE(query, 0);
    ASSERT_LT(query + 1, lines.size());
    EXPECT_TRUE(lines[query + 1].startsWith(QStringLiteral("MD")))
        << lines[query + 1].toStdString();
    EXPECT_NE(lines[query + 1], QStringLiteral("MD?"));
    // Lines are listed bare, with no direction prefix.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("Tx: ")) ||
                     line.startsWith(QStringLiteral("Rx: ")))
            << line.toStdString();
    }
    EXPECT_GT(lines.count(QStringLiteral("FGA?")), 0) << "the start-up read is listed";
}

// Silencing "MD" makes the model query time out, which turns the line state to Offline; clearing
// the fault lets the next query succeed and turns it back to Online.
TEST(CommunicationDialog, LineStateFollowsEveryAnswerAndTimeOut) {
    CommunicationWorld w;
    w.world.StartSimulated(0);
    CCommunicationDialog& d = *w.dialog;
    Core& core = *w.world.core;

    w.world.camera->Camera().SetFault(Silence("MD"));
    EXPECT_FALSE(core.identity.IdentifyModel());
    EXPECT_EQ(w.LineText(), QStringLiteral("Offline"));
    EXPECT_EQ(d.LinePicture(), kPictureLineOffline);
    EXPECT_EQ(d.StripPicture(), kPictureOffline);

    w.world.camera->Camera().ClearFaults();
    EXPECT_TRUE(core.identity.IdentifyModel());
    EXPECT_EQ(w.LineText(), QStringLiteral("Online"));
    EXPECT_EQ(d.LinePicture(), kPictureLineOnline);
    EXPECT_EQ(d.StripPicture(), kPictureOnline);
}

// Writes a settings file as a run that ended with the given mode and shutdown status left it.
void WriteSettings(const std::string& path, int mode, bool endedNormally) {
    {
        // The block ends the store's lifetime before the file is read back; the text search below
        // expects the stored file to hold the normal shutdown status line.
        SettingsStore store(path);
        store.WriteNumber(kSetCommMode, mode);
    }
    // A normal run leaves the file as the store wrote it; a crash is faked by flipping the status
    // value to zero.
    if (endedNormally) return;
    std::string text = ReadAll(path);
    const std::string normal = "\"Previous Application Shutdown Status\"=dword:00000001";
    const size_t at = text.find(normal);
    ASSERT_NE(at, std::string::npos) << text;
    // Both status strings have the same length, so only the value changes.
    text.replace(at, normal.size(), "\"Previous Application Shutdown Status\"=dword:00000000");
    // Rewrites the file in full with the edited text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(CommunicationDialog, AfterACrashItStartsOnTheComPortBeforeTheChannelOpens) {
    struct Case {
        bool endedNormally;
        int expectedMode;
    };
    // With a crash, the dialog falls back to the Com Port mode; after a normal run it keeps the
    // stored Camera Link 2001 mode.
    for (const Case c : {Case{false, kModeCom}, Case{true, kModeCl2001}}) {
        QTemporaryDir dir;
        // Each case has its own settings file in its own temporary folder.
        const std::string path = dir.filePath(QStringLiteral("zadizavu.conf")).toStdString();
        WriteSettings(path, kModeCl2001, c.endedNormally);
        RecordingMessageSink sink;
        QtEventPump pump;
        Core core(path, sink, pump);
        ASSERT_EQ(core.settings.PreviousRunEndedNormally(), c.endedNormally);
        CZadiZavuDlg window(core);
        // Whatever the window did on its own: the dialog's construction decides.
        core.channel.SetModeOnly(kModeCl2001);
        CCommunicationDialog dialog(window);
        EXPECT_EQ(core.channel.Mode(), c.expectedMode) << "ended normally: " << c.endedNormally;
        EXPECT_FALSE(core.channel.IsOpen()) << "construction opens nothing";
        if (!c.endedNormally) {
            // Once the window is created, the category list shows the fallback mode.
            dialog.CreateWindow();
            EXPECT_EQ(qobject_cast<QComboBox*>(dialog.Control(D::kCategoryId))->currentText(),
                      QStringLiteral("Com Port"));
        }
    }
}

TEST(CommunicationDialog, BaudRateControlsOnlyInFactoryControlMode) {
    struct Case {
        int controlMode;
        bool shown;
    };
    // Control mode 0 hides the baud rate controls; modes 1 and 2 show them.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        CommunicationWorld w;
        w.world.StartSimulated(0, c.controlMode);
        CCommunicationDialog& d = *w.dialog;
        QWidget* label = d.Control(D::kBaudLabelId);
        QWidget* list = d.Control(D::kBaudId);
        // isVisibleTo checks visibility relative to the dialog, so the result does not depend on
        // whether the dialog itself is on screen.
        EXPECT_EQ(label->isVisibleTo(&d), c.shown) << "mode " << c.controlMode;
        EXPECT_EQ(list->isVisibleTo(&d), c.shown) << "mode " << c.controlMode;
        EXPECT_EQ(label->isEnabled(), c.shown) << "mode " << c.controlMode;
        EXPECT_EQ(list->isEnabled(), c.shown) << "mode " << c.controlMode;

        // The main window's mode change reaches the dialog through its link.
        w.world.core->factoryMode.Set(c.shown ? 0 : 1);
        w.world.window->ApplyControlMode();
        EXPECT_EQ(list->isVisibleTo(&d), !c.shown) << "mode " << c.controlMode;
        EXPECT_EQ(list->isEnabled(), !c.shown) << "mode " << c.controlMode;
    }
}

TEST(CommunicationDialog, StoreIsOfferedForTheThreeUserSetsOnly) {
    CommunicationWorld w;
    w.world.StartSimulated(0);
    QPushButton* store = w.Ctrl<QPushButton>(D::kStoreId);
    // The trailing 0 checks that going back to the first user set disables Store again.
    for (int set : {0, 1, 2, 3, 0}) {
        w.Choose(D::kUserSetId, set);
        EXPECT_EQ(store->isEnabled(), set != 0) << "user set " << set;
    }
    // The factory control rule keeps the user-set rule.
    w.world.window->ApplyControlMode();
    EXPECT_FALSE(store->isEnabled());
}

TEST(CommunicationDialog, FileButtonsSaveAllDataAndLoadASetUpFile) {
    CommunicationWorld w;
    w.world.StartSimulated(0);
    QTemporaryDir dir;
    const std::string saved = dir.filePath(QStringLiteral("all.cam")).toStdString();
    w.fileChooser.answers.push_back(saved);
    w.Press(D::kWriteCameraFileId);
    const std::string text = ReadAll(saved);
    // rfind at position 0 returning 0 checks that the file starts with these two CRLF lines.
    EXPECT_EQ(text.rfind("EM=1\r\nTM=0\r\n", 0), 0u) << text.substr(0, 40);
    ASSERT_EQ(w.fileChooser.requests.size(), 1u);
    // The write request gives "cam" as its default extension.
    EXPECT_EQ(w.fileChooser.requests[0].defaultExtension, "cam");

    const std::string load = dir.filePath(QStringLiteral("load.cam")).toStdString();
    // The file is loaded line by line, so both lines are sent to the camera.
    std::ofstream(load, std::ios::binary) << "TI=2\r\nBL=-25\r\n";
    w.fileChooser.answers.push_back(load);
    w.Press(D::kReadCameraFileId);
    EXPECT_TRUE(w.world.ReceivedLine("TI=2"));
    EXPECT_TRUE(w.world.ReceivedLine("BL=-25"));
    // The loaded lines also appear in the dialog's message list.
    EXPECT_GT(w.CountMessage(QStringLiteral("BL=-25")), 0) << "the load's lines are listed";
}

TEST(CommunicationDialog, HelpMenuShowsTheHiddenDialogAgainWithItsMessages) {
    CommunicationWorld w;
    w.world.StartSimulated(0);
    CCommunicationDialog& d = *w.dialog;
    // Counts the list before hiding the dialog.
    const int before = static_cast<int>(d.Messages().size());
    d.close();
    EXPECT_FALSE(d.isVisible());
    w.world.window->OnMenuCommand(CZadiZavuDlg::kCmdOpenCommunication);
    EXPECT_TRUE(d.isVisible());
    // At least as many lines: closing keeps the list, and more traffic may have been added.
    EXPECT_GE(static_cast<int>(d.Messages().size()), before) << "closing keeps the list";
}

}  // namespace
}  // namespace zz::test
