// The port list of each communication mode as the communication dialog and the command-line
// tool read it: PortCount enumerates, PortName reads the last enumeration, against the
// simulated Camera Link libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TransportTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "settings/SettingsStore.h"
#include "sim/cl/SimClConfig.h"
#include "transport/SerialChannel.h"

namespace zz {
namespace {

class SerialChannelPortListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(SettingsStore::kCameraLinkFolderEnv);
        ::unsetenv(sim::cl::kTraceEnv);
        ::setenv(sim::cl::kConfigEnv, "A:p0,A:p1,B:x0", 1);
        store.WriteExtra(SettingsStore::kCameraLinkFolderName, test::SimClDir());
        channel = std::make_unique<SerialChannel>(store, sink);
    }
    void TearDown() override {
        channel.reset();
        ::unsetenv(sim::cl::kConfigEnv);
    }

    test::TempDir dir{"zz-transport"};
    SettingsStore store{dir.File("settings.conf").string()};
    RecordingMessageSink sink;
    std::unique_ptr<SerialChannel> channel;
};

TEST_F(SerialChannelPortListTest, NamesComeFromTheLastEnumerationOfTheMode) {
    struct Case {
        int mode;
        int count;
        const char* second;  // PortName(1) after PortCount
    };
    for (const Case c : {Case{kModeCl2000, 2, "libclserzenit.so"}, Case{kModeCl2001, 2, "B"},
                         Case{kModeCl11, 3, "A - p1"}}) {
        SCOPED_TRACE(c.mode);
        channel->SetModeOnly(c.mode);
        EXPECT_EQ(channel->PortName(0), "") << "nothing enumerated yet";
        ASSERT_EQ(channel->PortCount(), c.count);
        EXPECT_EQ(channel->PortName(1), c.second);
        EXPECT_EQ(channel->PortName(c.count), "");
        EXPECT_EQ(channel->PortName(-1), "");
    }
    channel->SetModeOnly(kModeCom);
    EXPECT_EQ(channel->PortCount(), 32);
    EXPECT_EQ(channel->PortName(31), "COM32");
    channel->SetModeOnly(7);
    EXPECT_EQ(channel->PortCount(), 0);
    EXPECT_EQ(channel->PortName(0), "");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SerialChannelPortListTest, VendorListFollowsTheConfigured2001LibraryName) {
    channel->SetModeOnly(kModeCl2000);
    ASSERT_EQ(channel->PortCount(), 2);
    EXPECT_EQ(channel->PortName(0), "libclseracme.so");

    // The 2001 edition's library is configured under another name after the channel was made:
    // that file is no vendor library any more, and the default-named one is.
    store.WriteExtra(SettingsStore::kCameraLink2001LibraryName, "libclseracme.so");
    ASSERT_EQ(channel->PortCount(), 2);
    EXPECT_EQ(channel->PortName(0), "libclserial.so");
    EXPECT_EQ(channel->PortName(1), "libclserzenit.so");
}

}  // namespace
}  // namespace zz
