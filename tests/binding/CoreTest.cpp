// The process objects of one tool: what they leave in the settings file when they go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binding/Core.h"
#include "layouts/ControlIds.h"
#include "platform/EventPump.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, a settings file path inside it, a sink that records
// messages and a pump that dispatches nothing; the Core under test takes all three.
class CoreTest : public ::testing::Test {
protected:
    TempDir dir{"zz-core"};
    // Only a path: no file is written here, and the first test depends on the file being absent
    // when the first Core reads it.
    fs::path file = dir.File("settings.conf");
    RecordingMessageSink sink;
    NullEventPump pump;
};

// The Core lives in the inner block, so its destruction runs before the second SettingsStore reads
// the file; every value checked after the block must have been written by that destruction.
TEST_F(CoreTest, ShutdownStoresControlModeAndChannelSettingsThenTheCleanEnd) {
    sim::SimulatedPort port(0);
    ASSERT_TRUE(port.IsReady());
    {
        Core core(file, sink, pump);
        EXPECT_FALSE(core.settings.PreviousRunEndedNormally());  // no file yet
        ASSERT_TRUE(core.settings.SetComDevice("COM3", port.DevicePath()));
        ASSERT_TRUE(core.channel.Open(kModeCom, 19200, 2));
        core.factoryMode.Toggle();
        EXPECT_TRUE(core.identity.IdentifyModel());
        EXPECT_EQ(core.identity.Model(), kModel880);
    }
    SettingsStore after(file);
    EXPECT_TRUE(after.PreviousRunEndedNormally());
    // One Toggle from a fresh start is expected to leave control mode 1 in the file.
    EXPECT_EQ(after.ReadNumberOr(kSetControlMode, -1), 1);
    EXPECT_EQ(after.ReadNumberOr(kSetBaudrate, -1), 19200);
    EXPECT_EQ(after.ReadNumberOr(kSetComPortNo, -1), 2);
    EXPECT_EQ(after.ReadNumberOr(kSetCommMode, -1), kModeCom);
}

// Two Cores exist at once on different files; a value written to the first table must not reach
// the second, which still shows the built-in 100, a closed channel and no identified model.
TEST_F(CoreTest, EachCoreIsAFreshWorld) {
    Core first(file, sink, pump);
    ASSERT_TRUE(first.table.SetDataValue(ctl::kGainAnalogAll, 300));
    Core second(dir.File("other.conf"), sink, pump);
    EXPECT_EQ(second.table.GetDataValue(ctl::kGainAnalogAll), 100);
    EXPECT_FALSE(second.channel.IsOpen());
    EXPECT_EQ(second.identity.Model(), kModelUnsupported);
}

}  // namespace
}  // namespace zz::test
