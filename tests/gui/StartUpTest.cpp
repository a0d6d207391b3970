// Start-up without a camera, with a port that cannot be opened, and the orderly end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <string>

#include "GuiWorld.h"

namespace zz::test {
namespace {

// A pseudo-terminal nobody answers on: the port opens, the camera stays silent.
class SilentPty {
public:
    SilentPty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~SilentPty() {
        if (master_ >= 0) close(master_);
    }
    const std::string& Path() const { return path_; }
    // Everything the tool has written so far.
    std::string Drain() {
        std::string text;
        char buffer[256];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

private:
    int master_ = -1;
    std::string path_;
};

TEST(StartUp, NoCameraOnAnOpenPortShowsNoMessageAndTheDefaults) {
    SilentPty pty;
    ASSERT_FALSE(pty.Path().empty());
    GuiWorld world;
    world.Start(pty.Path());

    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_FALSE(world.window->State().connected);
    EXPECT_EQ(world.window->TabBar()->count(), 5);
    EXPECT_EQ(world.window->StripPicture(), kPictureOffline);
    // Only the model was asked for: no reload followed.
    const std::string sent = pty.Drain();
    EXPECT_EQ(sent.find("FGA?"), std::string::npos) << sent;
    EXPECT_NE(sent.find('?'), std::string::npos) << "the model query went out";
    // The table keeps its defaults (the region height, for one).
    const int row = world.core->table.FindRow(1359);
    ASSERT_GE(row, 0);
    EXPECT_EQ(world.core->table.Row(row).dataValue, 2056);
    EXPECT_EQ(world.window->windowTitle(), QStringLiteral("QR-880X-SLK Control Tool  Ver 0.05"));
}

TEST(StartUp, APortThatCannotBeOpenedWarnsOnceThenShowsTheWindow) {
    GuiWorld world;
    world.Start("/nonexistent/zadizavu-test-tty");

    ASSERT_EQ(world.CountMessages("Failed to initialize!"), 1);
    for (const RecordedMessage& m : world.sink.messages) {
        if (m.text == "Failed to initialize!") {
            EXPECT_EQ(m.icon, MsgIcon::Warning);
        }
    }
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_FALSE(world.window->State().connected);
    EXPECT_EQ(world.window->TabBar()->count(), 5);
    EXPECT_EQ(world.window->CurrentPageIndex(), 0);
}

TEST(StartUp, ConnectedStartReadsTheCameraAndShowsOnline) {
    GuiWorld world;
    world.StartSimulated(0);
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.window->State().connected);
    EXPECT_EQ(world.window->StripPicture(), kPictureOnline);
    EXPECT_FALSE(world.window->StatusStrip()->pixmap().isNull());
    const auto value = world.camera->Camera().Value("FGA");
    ASSERT_TRUE(value.has_value());
    auto* gain = qobject_cast<QLineEdit*>(world.window->ControlWidget(1055));
    EXPECT_EQ(gain->text().toInt(), *value);
    EXPECT_TRUE(world.window->isEnabled()) << "the read-all pass enabled the window again";

    world.core->notifier.SetOffline();
    EXPECT_EQ(world.window->StripPicture(), kPictureOffline);
    world.core->notifier.SetOnline();
    EXPECT_EQ(world.window->StripPicture(), kPictureOnline);
}

// The stored file with "Previous Application Shutdown Status" set back to 0, as a run that
// crashed leaves it.
void PretendTheLastRunCrashed(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
    const size_t at = text.find("Previous Application Shutdown Status");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t eq = text.find('=', at);
    const size_t eol = text.find('\n', at);
    ASSERT_LT(eq, eol);
    text.replace(eq + 1, eol - eq - 1, "dword:00000000");
    f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

TEST(StartUp, AfterACrashTheComPortIsUsedWhateverModeWasStored) {
    GuiWorld world;
    {
        SettingsStore store(world.SettingsPath());
        store.WriteNumber(kSetCommMode, kModeCl2001);
    }
    PretendTheLastRunCrashed(world.SettingsPath());
    world.core = std::make_unique<Core>(world.SettingsPath(), world.sink, world.pump);
    ASSERT_FALSE(world.core->settings.PreviousRunEndedNormally());
    ASSERT_EQ(world.core->channel.Mode(), kModeCl2001);
    world.window = std::make_unique<CZadiZavuDlg>(*world.core);
    EXPECT_EQ(world.core->channel.Mode(), kModeCom) << "set before anything opens the channel";
}

TEST(ShutDown, ClosesTheChannelAndStoresTheSettingsInOrder) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    world.core->factoryMode.Toggle();  // as the hidden key sequence would
    world.window.reset();
    EXPECT_FALSE(world.core->channel.IsOpen()) << "the window's end closes the channel";
    world.core.reset();

    SettingsStore after(world.SettingsPath());
    EXPECT_TRUE(after.PreviousRunEndedNormally());
    EXPECT_EQ(after.ReadNumberOr(kSetControlMode, -1), 1);
    EXPECT_EQ(after.ReadNumberOr(kSetCommMode, -1), kModeCom);
}

}  // namespace
}  // namespace zz::test
