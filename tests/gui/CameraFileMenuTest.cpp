// File > "&Open" and File > "&Save as" > "All Data" / "Shipping Data" on the real main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/CameraFileActions.h"
#include "layouts/ControlIds.h"
#include "platform/FileChooser.h"
#include "support/QueuedFileChooser.h"

namespace zz::test {
namespace {

using QueuedChooser = QueuedFileChooser;

// Reads the whole file as raw bytes and splits it at each CRLF; text after the last CRLF is
// dropped, so "A\r\nB" gives {"A"}, and a missing file gives an empty vector.
std::vector<std::string> CrLfLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class CameraFileMenu : public ::testing::Test {
protected:
    // Starts the simulated camera before building the actions on its window, then clears the
    // message sink and the camera transcript so each test sees only its own traffic.
    void SetUp() override {
        world.StartSimulated(0);
        actions = std::make_unique<CameraFileActions>(*world.window, &chooser);
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    // Releases the actions while the window and chooser they were built on still exist.
    void TearDown() override { actions.reset(); }
    // Fires the main window's menu action for the command id, as a user's menu click would.
    void Choose(int commandId) { world.window->MenuAction(commandId)->trigger(); }
    std::string PathIn(const char* name) const {
        return QDir(folder.path()).filePath(QString::fromLatin1(name)).toStdString();
    }

    GuiWorld world;
    QueuedChooser chooser;
    std::unique_ptr<CameraFileActions> actions;
    QTemporaryDir folder;
};

TEST_F(CameraFileMenu, SaveAsAllDataWritesTheFileAndRemembersItsFolder) {
    // Every file lives in the fixture's temporary folder, which is removed with the fixture.
    const std::string path = PathIn("all.cam");
    // Each queued answer serves one chooser request, in order.
    chooser.answers = {path};
    Choose(CZadiZavuDlg::kCmdSaveAllData);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].filter, "Camera setting data (*.cam)");
    const std::vector<std::string> lines = CrLfLines(path);
    // The simulated camera starts with exposure mode "Off": no TM row after the fixed lines.
    ASSERT_EQ(lines.size(), 209u);
    EXPECT_EQ(lines[0], "EM=1");
    EXPECT_EQ(lines[1], "TM=0");
    EXPECT_TRUE(world.sink.messages.empty());
    // The settings keep the folder of the chosen file, not the file path itself.
    EXPECT_EQ(world.core->settings.ReadFolder(kSetCameraFilePath), folder.path().toStdString());

    // Shipping data into the same file: the replace question, then the file.
    world.sink.answers = {MsgAnswer::Yes};
    chooser.answers = {path};
    Choose(CZadiZavuDlg::kCmdSaveShippingData);
    ASSERT_EQ(world.sink.messages.size(), 1u);
    EXPECT_EQ(world.sink.messages[0].icon, MsgIcon::Question);
    // The file was rewritten by the shipping save, which yields one line more than the all-data
    // save.
    EXPECT_EQ(CrLfLines(path).size(), 210u);
}

TEST_F(CameraFileMenu, OpenLoadsTheFileIntoTheCameraAndTheControls) {
    const std::string path = PathIn("in.cam");
    // A two-line set-up file in the CRLF form the loader reads.
    std::ofstream(path, std::ios::binary) << "BL=-25\r\nTI=2\r\n";
    chooser.answers = {path};
    Choose(CZadiZavuDlg::kCmdOpen);
    EXPECT_TRUE(world.ReceivedLine("BL=-25"));
    EXPECT_TRUE(world.ReceivedLine("TI=2"));
    // The loaded value reaches both the data table and the text of the matching control.
    EXPECT_EQ(world.core->table.GetDataValue(ctl::kBlackLevelAll), -25);
    EXPECT_EQ(world.window->Model().Find(ctl::kBlackLevelAll)->text, "-25");
    // After the load, the progress window is closed and the main window is enabled again.
    EXPECT_FALSE(world.window->Progress().IsOpen());
    EXPECT_TRUE(world.window->isEnabled());

    // Cancel: nothing is sent.
    world.camera->Camera().ClearTranscript();
    Choose(CZadiZavuDlg::kCmdOpen);
    EXPECT_TRUE(world.Received().empty());
}

}  // namespace
}  // namespace zz::test
