// A device that hangs up shows Offline at once, and is opened again when it comes back under
// its path or its /dev/serial/by-id name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "binding/Core.h"
#include "binding/LineWatch.h"
#include "platform/EventPump.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// Any existing entry at the link is removed first, with the error ignored so that a missing link
// is not a failure; create_symlink throws if the link cannot be made.
void PointLink(const fs::path& link, const std::string& target) {
    std::error_code ignored;
    fs::remove(link, ignored);
    fs::create_symlink(target, link);
}

// Polls the predicate every 10 ms for up to 10 s and returns false on time-out, so callers can
// ASSERT on it rather than hang.
bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Points two symlinks at the simulated device, a plain one and one in a private by-id folder,
// configures the Core through the plain link, opens the channel at 9600 and identifies the model,
// then builds a watch whose callback counts each return of the line.
class LineWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = std::make_unique<sim::SimulatedPort>(0);
        ASSERT_TRUE(port->IsReady());
        fs::create_directory(dir.Path() / "by-id");
        PointLink(link, port->DevicePath());
        PointLink(byId, port->DevicePath());
        core = std::make_unique<Core>(dir.File("settings.conf"), sink, pump);
        ASSERT_TRUE(core->settings.SetComDevice("COM1", link.string()));
        ASSERT_TRUE(core->channel.Open(kModeCom, 9600, 0));
        ASSERT_TRUE(core->identity.IdentifyModel());
        watch = std::make_unique<LineWatch>(*core, [this] { ++backs; });
        watch->SetByIdFolder(dir.Path() / "by-id");
        // A first Tick with the line up sets the baseline; the tests expect the watch not to be
        // waiting after it.
        watch->Tick();
    }
    // Stops the simulated server and waits until the channel sees the hang-up on its own, without
    // any request being sent.
    void HangUp() {
        port->Server().Stop();
        ASSERT_TRUE(WaitUntil([&] { return !core->channel.IsOpen(); }));
    }

    TempDir dir{"zz-linewatch"};
    fs::path link = dir.Path() / "camera";
    fs::path byId = dir.Path() / "by-id" / "usb-Velmora_QR-880X_0001-if00-port0";
    RecordingMessageSink sink;
    NullEventPump pump;
    std::unique_ptr<sim::SimulatedPort> port;
    std::unique_ptr<Core> core;
    std::unique_ptr<LineWatch> watch;
    // Incremented by the watch's callback; the tests expect exactly one increment for each
    // reopened line.
    int backs = 0;
};

TEST_F(LineWatchTest, AHangUpShowsOfflineAtOnceAndTheReturnedDeviceIsOpenedAgain) {
    ASSERT_TRUE(core->notifier.IsOnline());
    core->command.OnTimer();
    HangUp();
    core->command.OnTimer();
    EXPECT_FALSE(core->notifier.IsOnline()) << "offline without waiting for the next request";

    // The first Tick after the hang-up records both names to watch and closes the dead channel;
    // the second, with the device still gone, must not report a return.
    watch->Tick();
    ASSERT_TRUE(watch->Waiting());
    EXPECT_EQ(watch->WatchedPath(), link.string());
    EXPECT_EQ(watch->WatchedById(), byId.string());
    EXPECT_FALSE(core->channel.IsOpen()) << "the dead device is let go";
    watch->Tick();  // gone
    EXPECT_EQ(backs, 0);

    // A restarted port may have a new device path, so the plain link is pointed at it again before
    // the watch looks.
    ASSERT_TRUE(port->Restart());
    PointLink(link, port->DevicePath());
    watch->Tick();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(core->channel.IsOpen());
    EXPECT_FALSE(watch->Waiting());
    EXPECT_TRUE(core->identity.IdentifyModel()) << "the camera answers on the reopened line";
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(LineWatchTest, ADeviceBackOnlyUnderItsByIdNameIsOpenedThere) {
    HangUp();
    watch->Tick();
    ASSERT_TRUE(watch->Waiting());
    watch->Tick();
    ASSERT_TRUE(port->Restart());
    PointLink(byId, port->DevicePath());  // the path it had is gone for good
    fs::remove(link);
    // With the plain link removed, only the by-id name still leads to the device, so the reopened
    // channel must carry that name as its device override.
    watch->Tick();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(core->channel.IsOpen());
    EXPECT_EQ(core->channel.DeviceOverride(), byId.string());
}

TEST_F(LineWatchTest, NothingHappensDuringAPassOrWhileTheLineIsUp) {
    watch->Tick();
    EXPECT_FALSE(watch->Waiting());
    // While a pass is running the watch leaves the hang-up to the pass and starts waiting only
    // after the pass ends.
    core->command.Passes().Begin();
    HangUp();
    watch->Tick();
    EXPECT_FALSE(watch->Waiting()) << "the pass sees the hang-up itself";
    core->command.Passes().End();
    watch->Tick();
    EXPECT_TRUE(watch->Waiting());
}

}  // namespace
}  // namespace zz::test
