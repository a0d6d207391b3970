// Start-up without a camera, with a port that cannot be opened, and the orderly end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/CZadiZavuApp.h"
#include "gui/StatusStripLabel.h"
#include "layouts/ControlIds.h"

namespace zz::test {
namespace {

// A pseudo-terminal nobody answers on: the port opens, the camera stays silent.
class SilentPty {
public:
    // If posix_openpt, grantpt or unlockpt fails, the path stays empty, which the tests assert
    // against. O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    SilentPty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~SilentPty() {
        // The master is closed only if it was opened. Closing it ends the slave side the tool
        // holds.
        if (master_ >= 0) close(master_);
    }
    const std::string& Path() const { return path_; }
    // Everything the tool has written so far.
    std::string Drain() {
        std::string text;
        char buffer[256];
        pollfd p{master_, POLLIN, 0};
        // Each poll waits up to 50 ms for more bytes. Reading stops at the first quiet 50 ms, at
        // end of file or on a read error, so only pending output is returned.
        while (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

private:
    // -1 marks a master that failed to open.
    int master_ = -1;
    std::string path_;
};

TEST(StartUp, NoCameraOnAnOpenPortShowsNoMessageAndTheDefaults) {
    SilentPty pty;
    ASSERT_FALSE(pty.Path().empty());
    GuiWorld world;
    // The port opens, but nothing answers, so the first query gets no reply.
    world.Start(pty.Path());

    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_FALSE(world.window->State().connected);
    EXPECT_EQ(world.window->TabBar()->count(), 5);
    EXPECT_EQ(world.window->StripPicture(), kPictureOffline);
    // Only the model was asked for: no reload followed.
    const std::string sent = pty.Drain();
    // No FGA? means no read-all pass followed. Any '?' shows that at least one query was sent.
    EXPECT_EQ(sent.find("FGA?"), std::string::npos) << sent;
    EXPECT_NE(sent.find('?'), std::string::npos) << "the model query went out";
    // The table keeps its defaults (the region height, for one).
    const int row = world.core->table.FindRow(ctl::kImageFormatHeight);
    // FindRow is negative when the control is absent, so the row is checked before it is indexed.
    ASSERT_GE(row, 0);
    EXPECT_EQ(world.core->table.Row(row).dataValue, 2056);
    EXPECT_EQ(world.window->windowTitle(), QStringLiteral("QR-880X-SLK Control Tool  Ver 0.05"));
}

TEST(StartUp, APortThatCannotBeOpenedWarnsOnceThenShowsTheWindow) {
    GuiWorld world;
    world.Start("/nonexistent/zadizavu-test-tty");

    // The unopenable path must produce exactly one warning, not one per attempted step.
    ASSERT_EQ(world.CountMessages("Failed to initialize!"), 1);
    // Checks the icon on the matching message, which the assert above limits to one.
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
    auto* gain = qobject_cast<QLineEdit*>(world.window->ControlWidget(ctl::kGainAnalogAll));
    // The gain field shows the camera's FGA value, so the start read the camera and filled the
    // controls.
    EXPECT_EQ(gain->text().toInt(), *value);
    EXPECT_TRUE(world.window->isEnabled()) << "the read-all pass enabled the window again";

    // The notifier switches the strip picture at once, with no event processing between the calls.
    world.core->notifier.SetOffline();
    EXPECT_EQ(world.window->StripPicture(), kPictureOffline);
    world.core->notifier.SetOnline();
    EXPECT_EQ(world.window->StripPicture(), kPictureOnline);
}

// The stored file with "Previous Application Shutdown Status" set back to 0, as a run that
// crashed leaves it.
void PretendTheLastRunCrashed(const std::string& path) {
    // Reads the whole file in 4096-byte chunks. Everything after the '=' on the status line
    // becomes dword:00000000; for example =dword:00000001 turns into =dword:00000000.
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
    // The '=' must come before the line's end, or it would belong to a later line.
    ASSERT_LT(eq, eol);
    text.replace(eq + 1, eol - eq - 1, "dword:00000000");
    f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// After a crash, the stored mode is overridden: Cl2001 survives building the core but is switched
// to COM by the window's constructor.
TEST(StartUp, AfterACrashTheComPortIsUsedWhateverModeWasStored) {
    GuiWorld world;
    {
        // The store lives only in this block, so it is gone before the file is edited by hand.
        SettingsStore store(world.SettingsPath());
        store.WriteNumber(kSetCommMode, kModeCl2001);
    }
    PretendTheLastRunCrashed(world.SettingsPath());
    // A fresh core reads the edited file and so sees the crash flag.
    world.core = std::make_unique<Core>(world.SettingsPath(), world.sink, world.pump);
    ASSERT_FALSE(world.core->settings.PreviousRunEndedNormally());
    ASSERT_EQ(world.core->channel.Mode(), kModeCl2001);
    world.window = std::make_unique<CZadiZavuDlg>(*world.core);
    EXPECT_EQ(world.core->channel.Mode(), kModeCom) << "set before anything opens the channel";
}

// The communication dialog as the main window sees it: what was asked of it, in order.
class RecordingCommunicationLink : public CommunicationDialogLink {
public:
    // Holds a reference to the core, which must outlive the link.
    explicit RecordingCommunicationLink(const Core& core) : core_(core) {}
    void CreateWindow() override { calls.push_back("create"); }
    void ShowWindow() override { calls.push_back("show"); }
    // Records factoryMode's value at each call, so the order of the toggle and the update shows in
    // calls.
    void UpdateFactoryControls() override {
        calls.push_back("factory " + std::to_string(core_.factoryMode.Value()));
    }
    std::vector<std::string> calls;

private:
    const Core& core_;
};

TEST(StartUp, TheCommunicationDialogIsCreatedShownAndFollowsTheControlMode) {
    GuiWorld world;
    std::unique_ptr<RecordingCommunicationLink> link;
    // The hook runs after the core exists and before the window's initialisation, so the link is
    // in place for the create and show calls.
    world.beforeInit = [&](CZadiZavuDlg& window) {
        link = std::make_unique<RecordingCommunicationLink>(*world.core);
        window.SetCommunicationDialog(link.get());
    };
    world.StartSimulated(0, 0);
    EXPECT_EQ(link->calls, (std::vector<std::string>{"create", "show", "factory 0"}));

    // The hidden key sequence and the Help menu reach it as well.
    link->calls.clear();
    QTest::keyClick(world.window->TabBar(), Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    // Qt::Key values equal the ASCII codes of digits and upper-case letters, so the cast types
    // those characters of the code.
    for (char c : world.core->settings.FactoryAccessCode())
        QTest::keyClick(world.window->TabBar(), static_cast<Qt::Key>(c));
    world.window->MenuAction(CZadiZavuDlg::kCmdOpenCommunication)->trigger();
    // The key sequence gives factory 1 first, then the menu action gives show.
    EXPECT_EQ(link->calls, (std::vector<std::string>{"factory 1", "show"}));
    world.Stop();
}

TEST(StartUp, TheTabsHaveTheFocusSoEscapeAsksAtOnce) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    EXPECT_EQ(world.window->focusWidget(), world.window->TabBar());
    // The queued No keeps the run going, so the window stays visible after the question.
    world.sink.answers.push_back(MsgAnswer::No);
    QTest::keyClick(world.window->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(world.CountMessages("Are you sure to terminate the Rarari Radeviz Oded ?"), 1);
    EXPECT_TRUE(world.window->isVisible());
}

TEST(StartUp, ClosingTheWindowEndsTheRunAlsoDuringTheFirstRead) {
    // Two passes, each with a fresh world: closing while the first read still dispatches events,
    // and closing after the start callback.
    for (const bool duringStartUp : {true, false}) {
        GuiWorld world;
        world.camera = std::make_unique<sim::SimulatedPort>(0);
        world.core = std::make_unique<Core>(world.SettingsPath(), world.sink, world.pump);
        world.core->channel.SetDeviceOverride(world.camera->DevicePath());
        world.core->channel.SetModeOnly(kModeCom);
        world.window = std::make_unique<CZadiZavuDlg>(*world.core);
        // A hold that returns at once keeps closing the progress window from waiting.
        world.window->Progress().SetHoldFunction([](int) {});

        bool started = false;
        bool closedBeforeStart = false;
        QTimer closer;  // the user clicks the close box and answers Yes
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            closedBeforeStart = !started;
            world.window->close();
        });
        // A run that never ends is ended here, with a result the test refuses.
        QTimer safety;
        safety.setSingleShot(true);
        // After 10 s, a hung run exits with 99, which fails the check on the result instead of
        // blocking the test.
        QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        safety.start(10000);
        // A zero timer started before the run fires at the first event processing, inside the
        // first read. started is still false then, so closedBeforeStart records which came first.
        if (duringStartUp) closer.start(0);  // fires while the first read dispatches messages

        const int result = CZadiZavuApp::RunMainWindow(*world.window, [&] {
            started = true;
            if (!duringStartUp) closer.start(0);
        });
        EXPECT_EQ(result, 0) << (duringStartUp ? "closed during the start-up" : "closed later");
        EXPECT_EQ(closedBeforeStart, duringStartUp);
        EXPECT_FALSE(world.window->isVisible());
        // Each pass asks the question exactly once.
        EXPECT_EQ(world.CountMessages("Are you sure to terminate the Rarari Radeviz Oded ?"), 1);
    }
}

// The stored number of a value, read from the file itself (a second store would write to it).
int StoredNumber(const std::string& path, const std::string& name) {
    std::ifstream in(path);
    std::string line;
    // Matches lines such as "name"=dword:0000001f. The hex after the key is parsed, giving 31 in
    // that example, and -1 means no line started with the key. rfind at 0 tests only the start of
    // the line.
    const std::string key = "\"" + name + "\"=dword:";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return static_cast<int>(std::stoul(line.substr(key.size()), nullptr, 16));
    return -1;
}

// While running, the stored status is 0. Only Stop writes 1.
TEST(ShutDown, ARunThatDoesNotEndInOrderLeavesZero) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    EXPECT_EQ(StoredNumber(world.SettingsPath(), "Previous Application Shutdown Status"), 0);
    world.Stop();
    EXPECT_EQ(StoredNumber(world.SettingsPath(), "Previous Application Shutdown Status"), 1);
}

TEST(ShutDown, ClosesTheChannelAndStoresTheSettingsInOrder) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    world.core->factoryMode.Toggle();  // as the hidden key sequence would
    // Order matters: resetting the window closes the channel, and resetting the core stores the
    // settings after that.
    world.window.reset();
    EXPECT_FALSE(world.core->channel.IsOpen()) << "the window's end closes the channel";
    world.core.reset();

    SettingsStore after(world.SettingsPath());
    EXPECT_TRUE(after.PreviousRunEndedNormally());
    // The toggle above leaves control mode 1, and that value is what gets stored.
    EXPECT_EQ(after.ReadNumberOr(kSetControlMode, -1), 1);
    EXPECT_EQ(after.ReadNumberOr(kSetCommMode, -1), kModeCom);
}

}  // namespace
}  // namespace zz::test
