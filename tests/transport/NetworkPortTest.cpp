// Network ports: the simulated camera's pseudo-terminal behind a real ser2net on 127.0.0.1, reached
// through rfc2217:// and tcp:// by the channel and by zadizavu-cli. Nothing but the loopback is
// contacted.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/RecordingMessageSink.h"
#include "settings/SettingsStore.h"
#include "sim/SimulatedPort.h"
#include "support/CliRunner.h"
#include "support/Ser2net.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "transport/NetworkPortChannel.h"
#include "transport/SerialChannel.h"

namespace zz {
namespace {

using Clock = std::chrono::steady_clock;
using Kind = test::Ser2net::Kind;
using test::Contains;

// Whole milliseconds since start on the steady clock, with the fraction dropped.
int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A listening socket on 127.0.0.1 whose accept queue is full: further connection attempts get
// no answer at all, as on an address that drops everything.
class BlackHole {
public:
    // Binding to port 0 lets the kernel choose a free loopback port, and getsockname reads it
    // back. With a backlog of 0, the four non-blocking connects fill the queue and are never
    // accepted. The 50 ms sleep gives those connections time to settle before a test dials. If
    // bind, listen or getsockname fails, port_ stays 0, and the test asserts against that.
    BlackHole() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 0) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            return;
        }
        port_ = ntohs(a.sin_port);
        // The connect results are ignored because a non-blocking connect returns at once while the
        // connection is still being made.
        for (int& f : fillers_) {
            f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            (void)::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~BlackHole() {
        for (int f : fillers_) ::close(f);
        ::close(listener_);
    }
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int fillers_[4] = {-1, -1, -1, -1};
    int port_ = 0;
};

class NetworkPortTest : public ::testing::Test {
protected:
    // The whole fixture is skipped, not failed, on a machine without ser2net.
    void SetUp() override {
        if (!test::Ser2net::Installed()) GTEST_SKIP() << "ser2net is not installed (scripts/deps)";
        ASSERT_TRUE(camera.IsReady()) << camera.LastError();
        // Not the power-on values, so a pass that shows defaults cannot pass.
        ASSERT_EQ(camera.Camera().Evaluate("GA=123"), "COMPLETE");
        ASSERT_EQ(camera.Camera().Evaluate("BL=17"), "COMPLETE");
        store = std::make_unique<SettingsStore>(dir.File("settings.conf").string());
    }
    // The channel is released here, before the fixture's members are destroyed, so it closes while
    // the server, store and camera still exist.
    void TearDown() override { channel.reset(); }

    // Replaces any server from an earlier call. A server that is not ready only adds a failure, so
    // the caller's open still runs and shows what the channel reports.
    test::Ser2net& Serve(Kind kind, int initialBaud = 9600) {
        server = std::make_unique<test::Ser2net>(dir.Path(), camera.DevicePath(), kind,
                                                 initialBaud);
        EXPECT_TRUE(server->Ready()) << server->Log();
        return *server;
    }
    // Built on first use, after SetUp has made the store, and kept, so every call in a test talks
    // through the same channel.
    SerialChannel& Channel() {
        if (!channel) channel = std::make_unique<SerialChannel>(*store, sink);
        return *channel;
    }
    // One request and its reply line through the channel, as the engine reads it.
    std::string Ask(const std::string& request) {
        // The reply is read one byte at a time with 10 ms per Read. Carriage returns are dropped
        // and a line feed ends the line. Whatever has arrived when the 3 s budget runs out is
        // returned, possibly empty or partial.
        Channel().SendLine(request + "\r\n");
        std::string line;
        const auto start = Clock::now();
        while (MsSince(start) < 3000) {
            char c;
            if (Channel().Read(&c, 1, 10) == 1) {
                if (c == '\n') break;
                if (c != '\r') line += c;
            } else {
                // The wait is given only what is left of the 3000 ms. That is always above zero
                // here, because the loop only runs while less than 3000 ms have passed.
                Channel().WaitForData(static_cast<int>(3000 - MsSince(start)));
            }
        }
        return line;
    }
    // Every recorded message text, one per line, for printing when an expectation fails.
    std::string Messages() const {
        std::string all;
        for (const RecordedMessage& m : sink.messages) all += m.text + "\n";
        return all;
    }

    test::TempDir dir{"zz-network"};
    sim::SimulatedPort camera{1};
    std::unique_ptr<test::Ser2net> server;
    std::unique_ptr<SettingsStore> store;
    RecordingMessageSink sink;
    std::unique_ptr<SerialChannel> channel;
};

// Through rfc2217 the rate given to OpenNetwork, and each later SelectBaudRate, becomes the camera
// line's rate. A reply at each rate shows the line still carries data. No message may be recorded
// on the way.
TEST_F(NetworkPortTest, Rfc2217CarriesRequestsAndSetsTheRateOnTheCamerasLine) {
    const test::Ser2net& s = Serve(Kind::Rfc2217);
    ASSERT_TRUE(Channel().OpenNetwork(s.Url(), 19200)) << Messages();
    EXPECT_EQ(Channel().Mode(), kModeNetwork);
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Ask("GA?"), "GA=123");
    EXPECT_EQ(camera.Server().LineRate(), 19200);

    // The communication dialog's and --baud's rate reaches the far port, each time.
    for (const int rate : {57600, 115200, 9600}) {
        ASSERT_TRUE(Channel().SelectBaudRate(rate)) << Messages();
        EXPECT_EQ(camera.Server().LineRate(), rate);
        EXPECT_EQ(Ask("BL?"), "BL=17") << rate;
    }
    EXPECT_TRUE(sink.messages.empty()) << Messages();
}

// The server is started at 38400 and the open asks for 115200. The camera's line keeps 38400
// before and after SelectBaudRate, which still returns true.
TEST_F(NetworkPortTest, RawTcpCarriesRequestsAndLeavesTheServersRate) {
    const test::Ser2net& s = Serve(Kind::Raw, 38400);
    ASSERT_TRUE(Channel().OpenNetwork(s.Url(), 115200)) << Messages();
    EXPECT_EQ(Ask("GA?"), "GA=123");
    EXPECT_EQ(Ask("BL=18"), "COMPLETE");
    // The camera's own value changes, so the write went through and the reply was not just echoed.
    EXPECT_EQ(camera.Camera().Value("BL"), 18);
    EXPECT_EQ(camera.Server().LineRate(), 38400) << "the rate is the server's";
    EXPECT_TRUE(Channel().SelectBaudRate(57600));
    // The new connection is up before the server has the device open again: a request that
    // comes back shows it has, with its own rate.
    EXPECT_EQ(Ask("GA?"), "GA=123");
    EXPECT_EQ(camera.Server().LineRate(), 38400);
}

TEST_F(NetworkPortTest, BareHostPortMeansRfc2217AndIpv6NeedsBrackets) {
    const test::Ser2net& s = Serve(Kind::Rfc2217);
    // The address has no scheme, yet the camera's line takes the rate, so the text was opened as
    // rfc2217.
    ASSERT_TRUE(Channel().OpenNetwork("127.0.0.1:" + std::to_string(s.Port()), 57600))
        << Messages();
    EXPECT_EQ(camera.Server().LineRate(), 57600);
    EXPECT_EQ(Ask("GA?"), "GA=123");

    // ser2net listens on IPv4 only here: the bracketed address is understood and refused.
    sink.Clear();
    EXPECT_FALSE(Channel().OpenNetwork("rfc2217://[::1]:" + std::to_string(s.Port()), 9600));
    EXPECT_TRUE(Contains(Messages(), "[::1]:" + std::to_string(s.Port()) + ": Connection refused"))
        << Messages();
}

TEST_F(NetworkPortTest, AClosedPortFailsTheOpenWithTheAddressAndTheReason) {
    // FreeLoopbackPort gives a port that is not listening, so the connection is refused at once
    // rather than timing out.
    const int port = test::FreeLoopbackPort();
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(port);
    const auto start = Clock::now();
    EXPECT_FALSE(Channel().OpenNetwork(url, 9600));
    EXPECT_LT(MsSince(start), 2000) << "a refusal is answered at once";
    EXPECT_FALSE(Channel().IsOpen());
    // The failed open records exactly one message, a warning, naming the address and the system's
    // reason.
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(Contains(sink.messages[0].text, "Failed to initialize " + url + " port!"))
        << Messages();
    EXPECT_TRUE(Contains(sink.messages[0].text, "Connection refused")) << Messages();
    // A closed channel neither sends nor waits forever.
    EXPECT_TRUE(Channel().SendLine("GA?\r\n"));
    char c;
    // Read on the closed channel returns 0 once its 10 ms wait is over, rather than blocking.
    EXPECT_EQ(Channel().Read(&c, 1, 10), 0);
}

TEST_F(NetworkPortTest, AnAddressThatNeverAnswersCostsTheRequestTimeOut) {
    BlackHole hole;
    ASSERT_NE(hole.Port(), 0);
    const auto start = Clock::now();
    EXPECT_FALSE(Channel().OpenNetwork("tcp://127.0.0.1:" + std::to_string(hole.Port()), 9600));
    const int64_t took = MsSince(start);
    // The open has to wait out the whole connect time-out. The lower bound leaves 100 ms of slack,
    // and the upper bound allows 3 s for the test to run.
    EXPECT_GE(took, NetworkPortChannel::kConnectTimeoutMs - 100);
    EXPECT_LT(took, NetworkPortChannel::kConnectTimeoutMs + 3000);
    EXPECT_TRUE(Contains(Messages(), "no connection within 2500 ms")) << Messages();
    EXPECT_FALSE(Channel().IsOpen());
}

// With the server killed, the channel must see the hang-up while waiting for data, within 1 s, and
// report it through HungUp. Reopen then finds nothing listening.
TEST_F(NetworkPortTest, AServerThatGoesAwayIsAHangUp) {
    test::Ser2net& s = Serve(Kind::Rfc2217);
    ASSERT_TRUE(Channel().OpenNetwork(s.Url(), 9600)) << Messages();
    EXPECT_EQ(Ask("GA?"), "GA=123");
    s.Kill();
    const auto start = Clock::now();
    while (Channel().IsOpen() && MsSince(start) < 3000) Channel().WaitForData(100);
    EXPECT_FALSE(Channel().IsOpen());
    EXPECT_TRUE(Channel().Network().HungUp());
    EXPECT_LT(MsSince(start), 1000);
    // The next open finds the server gone.
    EXPECT_FALSE(Channel().Reopen());
    EXPECT_TRUE(Contains(Messages(), "Connection refused")) << Messages();
}

TEST_F(NetworkPortTest, TheAddressIsRememberedUnderANewKeyBesideTheSixSettings) {
    // These two values are set first to show that network mode and its address leave them
    // unchanged.
    store->WriteNumber(kSetComPortNo, 4);
    store->WriteNumber(kSetCl11Index, 2);
    {
        SerialChannel first(*store, sink);
        EXPECT_EQ(first.NetworkAddress(), "");
        EXPECT_EQ(first.PortCount(), 32) << "mode 0 still lists its ports";
        // SetModeOnly switches the mode without opening anything; with no address stored, the port
        // list is empty.
        first.SetModeOnly(kModeNetwork);
        EXPECT_EQ(first.PortCount(), 0) << "no address yet";
        // The open is expected to fail, and its result is not checked: the settings below are
        // written all the same.
        first.OpenNetwork("tcp://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()), 38400);
    }
    EXPECT_EQ(store->ReadNumberOr(kSetCommMode, -1), kModeNetwork);
    EXPECT_EQ(store->ReadNumberOr(kSetBaudrate, -1), 38400);
    EXPECT_EQ(store->ReadNumberOr(kSetComPortNo, -1), 4);
    EXPECT_EQ(store->ReadNumberOr(kSetCl11Index, -1), 2);
    const std::string address = store->ReadExtra(SettingsStore::kNetworkPortName, "");
    // rfind at position 0 is a prefix check, since the port number differs on each run.
    EXPECT_EQ(address.rfind("tcp://127.0.0.1:", 0), 0u) << address;

    SerialChannel second(*store, sink);
    EXPECT_EQ(second.Mode(), kModeNetwork);
    EXPECT_EQ(second.NetworkAddress(), address);
    // In network mode the list holds the one stored address, and it is the current port.
    EXPECT_EQ(second.PortCount(), 1);
    EXPECT_EQ(second.PortName(0), address);
    EXPECT_EQ(second.CurrentPortIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// zadizavu-cli through ser2net.

class NetworkCliTest : public NetworkPortTest {
protected:
    std::string Path(const std::string& name) const { return dir.File(name).string(); }
    // Every run in a test shares cli.conf in the temporary folder and gets the URL as its --port.
    test::CliRun Cli(const std::string& url, const std::string& rest) {
        return test::RunCli("--settings " + Path("cli.conf") + " --port " + url + " " + rest);
    }
};

// For each kind of server: identify, read-all, save to a file, set BL to 5 on the camera, then
// load with verify. Finding BL back at 17 shows the saved file was applied through the network
// port.
TEST_F(NetworkCliTest, VerbsWorkThroughBothKindsOfNetworkPort) {
    for (const Kind kind : {Kind::Rfc2217, Kind::Raw}) {
        const test::Ser2net& s = Serve(kind);
        SCOPED_TRACE(s.Url());

        const test::CliRun identify = Cli(s.Url(), "--baud 115200 identify");
        EXPECT_EQ(identify.status, 0) << identify.err;
        ASSERT_FALSE(identify.out.empty());
        EXPECT_EQ(identify.out[0], sim::Camera::DefaultModelName(1));

        const test::CliRun readAll = Cli(s.Url(), "read-all");
        EXPECT_EQ(readAll.status, 0) << readAll.err;
        EXPECT_GT(readAll.out.size(), 100u);
        EXPECT_NE(std::find(readAll.out.begin(), readAll.out.end(), "BL=17"), readAll.out.end());

        const test::CliRun save = Cli(s.Url(), "save " + Path("net.cam"));
        EXPECT_EQ(save.status, 0) << save.err;
        ASSERT_EQ(camera.Camera().Evaluate("BL=5"), "COMPLETE");
        const test::CliRun load = Cli(s.Url(), "load --verify " + Path("net.cam"));
        EXPECT_EQ(load.status, 0) << load.err;
        ASSERT_FALSE(load.out.empty());
        EXPECT_EQ(load.out[0].rfind("applied ", 0), 0u) << load.out[0];
        EXPECT_EQ(camera.Camera().Value("BL"), 17);

        // Stops this kind's ser2net before the next pass starts another one on the same camera
        // device.
        server.reset();
    }
}

// The transcript sink records the camera line's rate as each request arrives. Through rfc2217 it
// is the --baud rate, 57600. Through raw tcp it stays the server's 19200.
TEST_F(NetworkCliTest, TheRateReachesTheFarPortOnlyThroughRfc2217) {
    // The line's rate while the request arrives (the line is set back when the client leaves).
    std::atomic<int> rateAtRequest{0};
    camera.Camera().SetTranscriptSink([&](const sim::TranscriptLine& line) {
        if (line.received) rateAtRequest = camera.Server().LineRate();
    });
    {
        const test::Ser2net& s = Serve(Kind::Rfc2217, 9600);
        EXPECT_EQ(Cli(s.Url(), "--baud 57600 get BL").status, 0);
        EXPECT_EQ(rateAtRequest.load(), 57600);
    }
    // The rfc2217 server is stopped before the raw one is started on the same device.
    server.reset();
    const test::Ser2net& s = Serve(Kind::Raw, 19200);
    EXPECT_EQ(Cli(s.Url(), "--baud 57600 get BL").status, 0);
    EXPECT_EQ(rateAtRequest.load(), 19200);
    // The callback is removed before rateAtRequest, which it captures by reference, goes out of
    // scope.
    camera.Camera().SetTranscriptSink(nullptr);
}

// read-all runs on its own thread. The test waits until the camera has received 20 requests, or 20
// s have passed, and then kills the server. The command must exit with status 1 and the line-down
// text, less than 2 s after the kill.
TEST_F(NetworkCliTest, AServerKilledMidPassEndsTheVerbAtOnce) {
    test::Ser2net& s = Serve(Kind::Rfc2217);
    std::atomic<size_t> requests{0};
    camera.Camera().SetTranscriptSink([&](const sim::TranscriptLine& line) {
        if (line.received) ++requests;
    });
    test::CliRun run;
    Clock::time_point ended;
    std::thread cli([&] {
        run = Cli(s.Url(), "read-all");
        ended = Clock::now();
    });
    const auto start = Clock::now();
    while (requests < 20 && MsSince(start) < 20000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto killed = Clock::now();
    s.Kill();
    cli.join();
    // The callback is removed only after the command has ended and before requests, which it
    // captures, goes out of scope.
    camera.Camera().SetTranscriptSink(nullptr);
    EXPECT_GE(requests.load(), 20u);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "the line to the camera is down")) << run.err;
    // Well inside one request time-out: the hang-up is noticed, not waited out.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - killed).count(), 2000);
}

// A refused connection gives exit status 3, with the address and the reason on stderr. A port
// number out of range is refused before any connection is tried and gives status 2.
TEST_F(NetworkCliTest, AClosedOrMalformedPortIsAPortOrUsageError) {
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    const test::CliRun closed = Cli(url, "identify");
    EXPECT_EQ(closed.status, 3) << closed.err;
    EXPECT_TRUE(Contains(closed.err, url)) << closed.err;
    EXPECT_TRUE(Contains(closed.err, "Connection refused")) << closed.err;

    const test::CliRun malformed = Cli("tcp://127.0.0.1:99999", "identify");
    EXPECT_EQ(malformed.status, 2) << malformed.err;
    EXPECT_TRUE(Contains(malformed.err, "1 to 65535")) << malformed.err;
}

}  // namespace
}  // namespace zz
