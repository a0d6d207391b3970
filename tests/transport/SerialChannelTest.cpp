// SerialChannel: the communication mode, its remembered settings and the line traffic, over the
// simulated camera's pseudo-terminal and the simulated Camera Link libraries.
#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "TransportTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "sim/cl/SimClConfig.h"
#include "transport/ComPortChannel.h"
#include "transport/ComPortNames.h"
#include "transport/SerialChannel.h"

namespace zz {
namespace {

using test::ElapsedMs;
using Clock = std::chrono::steady_clock;

// The store is created fresh for each test, while the channel is built lazily by Channel(), so a
// test can write settings before the channel reads them at creation.
class SerialChannelTest : public ::testing::Test {
protected:
    // The environment overrides are cleared so that the Camera Link folder comes from the store,
    // which points at the simulated libraries.
    void SetUp() override {
        ::unsetenv(SettingsStore::kCameraLinkFolderEnv);
        ::unsetenv(sim::cl::kTraceEnv);
        store = std::make_unique<SettingsStore>(settingsPath);
        store->WriteExtra(SettingsStore::kCameraLinkFolderName, test::SimClDir());
    }
    void TearDown() override {
        // The channel goes first: it holds a reference to the store and writes its settings back
        // when destroyed.
        channel.reset();
        store.reset();
        ::unsetenv(sim::cl::kConfigEnv);
    }
    SerialChannel& Channel() {
        if (!channel) {
            channel = std::make_unique<SerialChannel>(*store, sink);
            channel->SetTrafficLog(&log);
        }
        return *channel;
    }
    // A request and its reply line, through SendLine and the engine's way of reading.
    std::string Ask(const std::string& request) {
        // Ask reads one byte at a time with a 10 ms timeout. When no byte comes, it waits for data
        // for the rest of the 3 s budget. It stops at '\n', or on timeout returns whatever part of
        // the line it has.
        Channel().SendLine(request);
        std::string line;
        const auto start = Clock::now();
        while (ElapsedMs(start) < 3000) {
            char c;
            if (Channel().Read(&c, 1, 10) == 1) {
                line += c;
                if (c == '\n') break;
            } else {
                // The loop condition keeps ElapsedMs below 3000, so this remaining time is always
                // positive.
                Channel().WaitForData(static_cast<int>(3000 - ElapsedMs(start)));
            }
        }
        return line;
    }

    test::TempDir dir{"zz-transport"};
    std::string settingsPath = dir.File("settings.conf").string();
    std::unique_ptr<SettingsStore> store;
    RecordingMessageSink sink;
    test::RecordingTrafficLog log;
    std::unique_ptr<SerialChannel> channel;
};

// Rate indexes 0 to 4 map both ways. An index out of range yields 9600, and a rate not offered
// yields index 0, so both directions fall back to the first entry.
TEST(SerialChannelBaudTest, IndexesMapToTheOfferedRatesAndEverythingElseToTheFirst) {
    struct Case {
        int index, rate;
    };
    for (const Case c :
         {Case{0, 9600}, Case{1, 19200}, Case{2, 38400}, Case{3, 57600}, Case{4, 115200}}) {
        EXPECT_EQ(SerialChannel::BaudIndexToRate(c.index), c.rate);
        EXPECT_EQ(SerialChannel::RateToBaudIndex(c.rate), c.index);
    }
    EXPECT_EQ(SerialChannel::BaudIndexToRate(7), 9600);
    EXPECT_EQ(SerialChannel::BaudIndexToRate(-1), 9600);
    EXPECT_EQ(SerialChannel::RateToBaudIndex(230400), 0);
    EXPECT_EQ(SerialChannel::RateToBaudIndex(0), 0);
}

// Mode 0 is the default. Port index i is named COM(i+1), so index 6 is COM7 and its device mapping
// appears at that index.
TEST_F(SerialChannelTest, ComModeOffersThirtyTwoNamedPorts) {
    EXPECT_EQ(Channel().Mode(), 0);
    EXPECT_EQ(Channel().PortCount(), 32);
    EXPECT_EQ(Channel().PortName(0), "COM1");
    EXPECT_EQ(Channel().PortName(31), "COM32");
    EXPECT_EQ(Channel().PortName(32), "");
    store->SetComDevice("COM7", "/dev/zz-adapter");
    EXPECT_EQ(Channel().PortDevice(6), "/dev/zz-adapter");
}

// Each mode keeps its own remembered port index: mode 0 uses the COM number, 1 the 2000 index, 2
// the 2001 index and 3 the 1.1 index. Mode 3 is read at creation, so index 7 is current, and
// SetModeOnly switches which stored index applies.
TEST_F(SerialChannelTest, ReadsTheSixSettingsAtCreation) {
    store->WriteNumber(kSetCommMode, 3);
    store->WriteNumber(kSetBaudrate, 19200);
    store->WriteNumber(kSetComPortNo, 4);
    store->WriteNumber(kSetCl2000Index, 5);
    store->WriteNumber(kSetCl2001Index, 6);
    store->WriteNumber(kSetCl11Index, 7);
    EXPECT_EQ(Channel().Mode(), 3);
    EXPECT_EQ(Channel().BaudRate(), 19200);
    EXPECT_EQ(Channel().CurrentPortIndex(), 7);
    Channel().SetModeOnly(0);
    EXPECT_EQ(Channel().CurrentPortIndex(), 4);
    Channel().SetModeOnly(1);
    EXPECT_EQ(Channel().CurrentPortIndex(), 5);
    Channel().SetModeOnly(2);
    EXPECT_EQ(Channel().CurrentPortIndex(), 6);
}

TEST_F(SerialChannelTest, WritesTheSixSettingsBackInTableOrderWhenDestroyed) {
    ::setenv(sim::cl::kConfigEnv, "Acme:a0,Acme:a1,Zenit:z0,Zenit:z1", 1);
    // Opening in mode 1 with index 1 records the 2000 index. The next open records COM index 3 and
    // rate 57600, and SetModeOnly leaves mode 2 as the stored mode.
    Channel().Open(1, 9600, 1);
    Channel().Open(0, 57600, 3);  // no device behind COM4 here, or a real one: either way stored
    Channel().SetModeOnly(2);
    channel.reset();
    EXPECT_EQ(store->ReadNumberOr(kSetCommMode, -1), 2);
    EXPECT_EQ(store->ReadNumberOr(kSetBaudrate, -1), 57600);
    EXPECT_EQ(store->ReadNumberOr(kSetComPortNo, -1), 3);
    EXPECT_EQ(store->ReadNumberOr(kSetCl2000Index, -1), 1);
    // Neither the 2001 index nor the 1.1 index was ever chosen, so both are written as 0.
    EXPECT_EQ(store->ReadNumberOr(kSetCl2001Index, -1), 0);
    EXPECT_EQ(store->ReadNumberOr(kSetCl11Index, -1), 0);
    // Each value written for the first time is added after the last one, so the file shows the
    // order of the writes.
    const std::string text = test::ReadFile(settingsPath);
    size_t last = 0;
    // The names are checked in index order; each must be found later in the text than the one
    // before it.
    for (int index = kSetCommMode; index <= kSetCl11Index; ++index) {
        const size_t at = text.find(std::string("\"") + SettingsStore::ValueName(index) + "\"");
        ASSERT_NE(at, std::string::npos) << SettingsStore::ValueName(index);
        EXPECT_GT(at, last) << SettingsStore::ValueName(index);
        last = at;
    }
}

TEST_F(SerialChannelTest, OpenComModeUsesTheMappedDeviceAndRemembersTheIndex) {
    // The argument 1 selects the camera that answers QR-240X-HSLK. COM3 is port index 2.
    sim::SimulatedPort port(1);
    ASSERT_TRUE(port.IsReady()) << port.LastError();
    store->SetComDevice("COM3", port.DevicePath());
    ASSERT_TRUE(Channel().Open(0, 19200, 2));
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Channel().Mode(), 0);
    EXPECT_EQ(Channel().CurrentPortIndex(), 2);
    EXPECT_EQ(Channel().BaudRate(), 19200);
    EXPECT_EQ(Channel().ComPort().DevicePath(), port.DevicePath());
    EXPECT_EQ(Ask("MD?\r\n"), "MD=QR-240X-HSLK\r\n");

    // Another mode, then back to mode 0: COM3 again, at the same rate. COM3 now stands for a
    // line whose settings the test can read back.
    ::setenv(sim::cl::kConfigEnv, "Acme:a0", 1);
    // The failed switch closes the COM line, so the later SelectMode(0) has to open it again from
    // the remembered index and rate.
    EXPECT_FALSE(Channel().SelectMode(1));  // 19200 is no rate of the 2000 edition
    EXPECT_TRUE(sink.Contains("Selected baud rate is not supported."));
    sink.Clear();
    EXPECT_FALSE(Channel().ComPort().IsOpen());
    test::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    store->SetComDevice("COM3", pty.SlavePath());
    ASSERT_TRUE(Channel().SelectMode(0));
    EXPECT_EQ(Channel().ComPort().DevicePath(), pty.SlavePath());
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &tio), 0);
    // The speed is read on the test's own slave descriptor, which proves that the remembered 19200
    // was applied to the reopened line.
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    Channel().SendLine("MD?\r\n");
    char request[16] = {};
    pollfd p{pty.Master(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    // The short pause lets the whole request reach the master side before the single read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const ssize_t n = ::read(pty.Master(), request, sizeof request);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(request, static_cast<size_t>(n)), "MD?\r\n");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SerialChannelTest, MissingDeviceFailsButKeepsTheChoiceAndStillLogs) {
    store->SetComDevice("COM9", dir.File("ttyUSB-gone").string());
    // Index 8 is COM9. The failure names the COM port, then the failing call, then the device path
    // with the system error text.
    EXPECT_FALSE(Channel().Open(0, 9600, 8));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Failed to initialize COM9 port!\nError in CreateFile()\n" +
                                         dir.File("ttyUSB-gone").string() +
                                         ": No such file or directory");
    EXPECT_FALSE(Channel().IsOpen());
    // The port index is remembered even though the open failed.
    EXPECT_EQ(Channel().CurrentPortIndex(), 8);
    char c;
    // With no line open and a timeout of 0, Read returns nothing at once.
    EXPECT_EQ(Channel().Read(&c, 1, 0), 0);
    // SendLine still returns true and logs the request with no port open.
    EXPECT_TRUE(Channel().SendLine("GA?\r\n"));
    EXPECT_EQ(log.terminal, std::vector<std::string>{"Tx: GA?"});
}

TEST_F(SerialChannelTest, SendLineLogsBothListsWithoutLineEndEvenWithNoPortOpen) {
    EXPECT_TRUE(Channel().SendLine("GA?\r\n"));
    EXPECT_TRUE(Channel().SendLine("PE=100\r\n\r\n"));
    EXPECT_TRUE(Channel().SendLine("TRM=1"));
    // Trailing line ends are stripped, even when repeated. The terminal list adds the "Tx: "
    // prefix and the message list keeps the bare text.
    EXPECT_EQ(log.terminal, (std::vector<std::string>{"Tx: GA?", "Tx: PE=100", "Tx: TRM=1"}));
    EXPECT_EQ(log.messages, (std::vector<std::string>{"GA?", "PE=100", "TRM=1"}));
    Channel().SetTrafficLog(nullptr);
    EXPECT_TRUE(Channel().SendLine("GA?\r\n"));  // no log: nothing to report to
    Channel().SetModeOnly(9);
    // Mode 9 is no known mode, and this is the only case here where SendLine returns false.
    EXPECT_FALSE(Channel().SendLine("GA?\r\n"));
}

TEST_F(SerialChannelTest, ReadGivesUpAfterItsTimeOutAndTakesWhatIsThere) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(Channel().OpenPath(pty.SlavePath(), 9600));
    char buf[8] = {};
    auto start = Clock::now();
    // An empty read waits out its 50 ms. The bound of 45 allows for clock granularity.
    EXPECT_EQ(Channel().Read(buf, 1, 50), 0);
    const int64_t waited = ElapsedMs(start);
    EXPECT_GE(waited, 45);
    EXPECT_LT(waited, 2000);
    pty.Send("ABCD");
    ASSERT_TRUE(Channel().WaitForData(3000));
    start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all four are in the ring
    // All four bytes are already buffered, so the read returns well before its 1000 ms timeout.
    EXPECT_EQ(Channel().Read(buf, 4, 1000), 4);
    EXPECT_EQ(std::string(buf, 4), "ABCD");
    EXPECT_LT(ElapsedMs(start), 1000);
    // A hung-up device: not open any more, and reads wait out their time instead of spinning.
    pty.CloseMaster();
    start = Clock::now();
    while (Channel().IsOpen() && ElapsedMs(start) < 3000) Channel().WaitForData(10);
    EXPECT_FALSE(Channel().IsOpen());
    const double cpu = test::ProcessCpuSeconds();
    EXPECT_FALSE(Channel().WaitForData(300));
    EXPECT_EQ(Channel().Read(buf, 1, 300), 0);
    // The two 300 ms waits must together use less than 0.3 s of CPU, which shows they sleep rather
    // than spin.
    EXPECT_LT(test::ProcessCpuSeconds() - cpu, 0.3);
}

TEST_F(SerialChannelTest, DeviceOverrideReplacesTheMappingButNotTheStoredIndex) {
    // The argument 0 selects the camera that answers QR-880X-SLK.
    sim::SimulatedPort port(0);
    ASSERT_TRUE(port.IsReady()) << port.LastError();
    store->WriteNumber(kSetComPortNo, 5);
    // OpenPath sets a device override in mode 0 but leaves the stored COM index at 5.
    ASSERT_TRUE(Channel().OpenPath(port.DevicePath(), 115200));
    EXPECT_EQ(Channel().Mode(), 0);
    EXPECT_EQ(Channel().CurrentPortIndex(), 5);
    EXPECT_EQ(Channel().PortDevice(5), port.DevicePath());
    EXPECT_EQ(Ask("MD?\r\n"), "MD=QR-880X-SLK\r\n");
    ASSERT_TRUE(Channel().SelectPort(11));  // any COM index still reaches the override
    EXPECT_EQ(Ask("MD?\r\n"), "MD=QR-880X-SLK\r\n");

    const std::string gone = dir.File("cam").string();
    EXPECT_FALSE(Channel().OpenPath(gone, 9600));
    ASSERT_EQ(sink.messages.size(), 1u);
    // With an override, the error message uses the path where the COM name would appear.
    EXPECT_EQ(sink.messages[0].text, "Failed to initialize " + gone +
                                         " port!\nError in CreateFile()\n" + gone +
                                         ": No such file or directory");
    // Clearing the override brings back the normal COM mapping from the store.
    Channel().SetDeviceOverride("");
    EXPECT_EQ(Channel().PortDevice(5), ComPortNames::DeviceFor(*store, 5));
}

TEST_F(SerialChannelTest, CameraLink2000RefusesOtherRatesButStaysUsable) {
    ::setenv(sim::cl::kConfigEnv, "Acme:a0:model=2,Zenit:z0", 1);
    ASSERT_TRUE(Channel().Open(1, 9600, 0));
    EXPECT_EQ(Channel().PortCount(), 2);
    EXPECT_EQ(Channel().PortName(0), "libclseracme.so");
    // The 2000 edition rejects 38400 and reports it. The rate is still recorded and the line stays
    // open and usable.
    EXPECT_FALSE(Channel().SelectBaudRate(38400));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Selected baud rate is not supported.");
    EXPECT_EQ(Channel().Mode(), 1);
    EXPECT_EQ(Channel().BaudRate(), 38400);
    EXPECT_EQ(Channel().CurrentPortIndex(), 0);
    EXPECT_TRUE(Channel().IsOpen());  // initialised although the open reported failure
    EXPECT_EQ(Ask("MD?\r\n"), "MD=QR-460X-HSLK\r\n");
}

TEST_F(SerialChannelTest, CameraLink11PortsComeFromTheLibrary) {
    ::setenv(sim::cl::kConfigEnv, "A:p0,A:p1:model=1", 1);
    Channel().SetModeOnly(3);
    EXPECT_EQ(Channel().PortCount(), 2);
    // 1.1 ports are named "library - port", and the name list ends at the count the library
    // reported.
    EXPECT_EQ(Channel().PortName(1), "A - p1");
    EXPECT_EQ(Channel().PortName(2), "");
    ASSERT_TRUE(Channel().Open(3, 115200, 1));
    EXPECT_EQ(Ask("MD?\r\n"), "MD=QR-240X-HSLK\r\n");
    EXPECT_EQ(log.terminal, std::vector<std::string>{"Tx: MD?"});
    // The engine's read: one attempt, at most one byte.
    char c;
    // The reply was fully consumed by Ask, so the engine's single zero-timeout attempt finds
    // nothing.
    EXPECT_EQ(Channel().Read(&c, 1, 0), 0);
}

TEST_F(SerialChannelTest, CameraLink2001StartsWithoutAPriorEnumeration) {
    ::setenv(sim::cl::kConfigEnv, "A:p0,B:x0,B:x1:model=1", 1);
    store->WriteNumber(kSetCommMode, 2);
    store->WriteNumber(kSetCl2001Index, 1);
    // Reopen uses the stored mode 2 and index 1 directly, with no PortCount call beforehand.
    ASSERT_TRUE(Channel().Reopen());
    EXPECT_EQ(Ask("MD?\r\n"), "MD=QR-240X-HSLK\r\n");
}

TEST_F(SerialChannelTest, NoCameraLinkLibraryMeansNoPortsAndAFailedOpen) {
    test::TempDir empty{"zz-transport"};
    // A folder with no libraries yields an empty port list.
    store->WriteExtra(SettingsStore::kCameraLinkFolderName, empty.Path().string());
    Channel().SetModeOnly(1);
    EXPECT_EQ(Channel().PortCount(), 0);
    EXPECT_EQ(Channel().PortName(0), "");
    // The open fails without posting any message.
    EXPECT_FALSE(Channel().Open(1, 9600, 0));
    EXPECT_FALSE(Channel().IsOpen());
    EXPECT_TRUE(sink.messages.empty());
    char c;
    EXPECT_EQ(Channel().Read(&c, 1, 0), 0);
}

}  // namespace
}  // namespace zz
