// The COM port channel on real pseudo-terminals: the simulated camera's PTY server, or a raw
// pair where the test plays the device. ComPortThreadTest.* also runs under the thread sanitizer
// (scripts/tsan).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "TransportTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "transport/ComPortChannel.h"

namespace zz {
namespace {

using test::ElapsedMs;
using test::PtyPair;
using Clock = std::chrono::steady_clock;

// Collects bytes until a line feed or the deadline, waiting on the channel's signal.
std::string ReadLine(ComPortChannel& channel, int timeoutMs) {
    std::string line;
    const auto start = Clock::now();
    // Reads one byte per call and waits on WaitForData when none is there, so the loop sleeps
    // instead of spinning and returns what it has at the deadline.
    while (ElapsedMs(start) < timeoutMs) {
        char c;
        if (channel.Read(&c, 1) == 1) {
            line += c;
            if (c == '\n') break;
        } else {
            // Waits only for the time left, so the whole read ends close to timeoutMs.
            channel.WaitForData(static_cast<int>(timeoutMs - ElapsedMs(start)));
        }
    }
    return line;
}

// One channel per test, reporting into its own sink; the thread tests below build theirs inside
// the test body.
class ComPortChannelTest : public ::testing::Test {
protected:
    RecordingMessageSink sink;
    ComPortChannel channel{sink};
};

// For each supported rate, opens the port and reads the terminal's attributes back through a
// second descriptor to check raw 8N1, no flow control, non-blocking reads and the chosen speed in
// both directions.
TEST_F(ComPortChannelTest, AppliesRawEightNOneWithoutFlowControlAtEachRate) {
    struct Case {
        int rate;
        speed_t speed;
    };
    for (const Case c : {Case{9600, B9600}, Case{19200, B19200}, Case{38400, B38400},
                         Case{57600, B57600}, Case{115200, B115200}, Case{230400, B230400}}) {
        SCOPED_TRACE(c.rate);
        // A fresh line each time: the server restores its own settings when a client leaves.
        sim::SimulatedPort port(0);
        ASSERT_TRUE(port.IsReady()) << port.LastError();
        // Opened before the channel takes the line exclusively: this descriptor reads back the
        // settings of the same terminal.
        const int slave = ::open(port.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(slave, 0);
        ASSERT_TRUE(channel.Open("COM3", port.DevicePath(), c.rate));
        termios tio{};
        ASSERT_EQ(::tcgetattr(slave, &tio), 0);
        // CS8 with no parity, one stop bit and no hardware flow control; CLOCAL ignores the modem
        // lines and CREAD enables receiving.
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        // No software flow control and no CR or LF translation, so replies arrive byte for byte.
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        // With VMIN and VTIME both 0, read returns at once with whatever is there.
        EXPECT_EQ(tio.c_cc[VMIN], 0);
        EXPECT_EQ(tio.c_cc[VTIME], 0);
        EXPECT_EQ(::cfgetispeed(&tio), c.speed);
        EXPECT_EQ(::cfgetospeed(&tio), c.speed);
        channel.Close();
        ::close(slave);
    }
    // None of the six opens gives a warning.
    EXPECT_TRUE(sink.messages.empty());
}

// SimulatedPort(2) answers MD? with QR-460X-HSLK, and the camera records the request without its
// CR LF.
TEST_F(ComPortChannelTest, ExchangesLinesWithTheSimulatedCamera) {
    sim::SimulatedPort port(2);
    ASSERT_TRUE(port.IsReady()) << port.LastError();
    ASSERT_TRUE(channel.Open("COM1", port.DevicePath(), 115200));
    EXPECT_TRUE(channel.IsReceiving());
    const std::string request = "MD?\r\n";
    ASSERT_TRUE(channel.Write(request.data(), static_cast<int>(request.size())));
    EXPECT_EQ(ReadLine(channel, 3000), "MD=QR-460X-HSLK\r\n");
    EXPECT_EQ(port.Camera().ReceivedLines(), std::vector<std::string>{"MD?"});
    EXPECT_EQ(channel.Available(), 0);
    char c;
    EXPECT_EQ(channel.Read(&c, 1), 0);  // empty ring: nothing, at once
}

TEST_F(ComPortChannelTest, RingCountWrapsAroundItsEnd) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
    // Forcing the indices puts one position before the end and the other past the wrap; the
    // expected 29 equals 5 − 1000 + 1024, so the count wraps instead of going negative.
    channel.RingForTest().SetIndicesForTest(5, 1000);
    EXPECT_EQ(channel.Available(), 29);
    char buf[64];
    // A read asking for 64 gets only the 29 counted bytes and empties the ring; a zero-length read
    // returns 0.
    EXPECT_EQ(channel.Read(buf, 64), 29);
    EXPECT_EQ(channel.Available(), 0);
    EXPECT_EQ(channel.Read(buf, 0), 0);
}

// TIOCGEXCL on the pair's own slave descriptor reads the terminal's exclusive flag: it is set
// while the channel is open and cleared by Close.
TEST_F(ComPortChannelTest, HoldsTheLineExclusivelyOnlyWhileOpen) {
    PtyPair pty;  // the pair's own slave descriptor keeps the terminal alive across our close
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
    int exclusive = -1;
    ASSERT_EQ(::ioctl(pty.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    channel.Close();
    ASSERT_EQ(::ioctl(pty.SlaveFd(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

// A failed open gives one warning that names the port, the step and the system error, and every
// later call then fails without blocking.
TEST_F(ComPortChannelTest, MissingDeviceFailsWithTheCreateFileMessage) {
    const std::string path = "/nonexistent/zz/ttyUSB99";
    EXPECT_FALSE(channel.Open("COM9", path, 9600));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Failed to initialize COM9 port!\nError in CreateFile()\n" +
                                         path + ": No such file or directory");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(channel.IsOpen());
    char c;
    EXPECT_EQ(channel.Read(&c, 1), 0);
    EXPECT_FALSE(channel.Write("GA?\r\n", 5));
    EXPECT_EQ(channel.Available(), 0);
    EXPECT_FALSE(channel.WaitForData(10));
}

// Each failure names its step: an empty device path at CreateFile, a regular file at GetCommState
// because it takes no terminal ioctl, and an unsupported rate at SetCommState.
TEST_F(ComPortChannelTest, OpenFailuresNameTheStepAndTheReason) {
    test::TempDir dir{"zz-transport"};
    const std::string plainFile = dir.File("not-a-tty").string();
    { std::ofstream(plainFile) << "x"; }
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    struct Case {
        std::string device;
        int rate;
        std::string text;
    };
    const Case cases[] = {
        {"", 9600,
         "Failed to initialize COM9 port!\nError in CreateFile()\nNo serial device is assigned "
         "to COM9."},
        {plainFile, 9600,
         "Failed to initialize COM9 port!\nError in GetCommState()\n" + plainFile +
             ": Inappropriate ioctl for device"},
        {pty.SlavePath(), 12345,
         "Failed to initialize COM9 port!\nError in SetCommState()\n" + pty.SlavePath() +
             ": the baud rate 12345 bit/s is not supported."},
    };
    for (const Case& c : cases) {
        // The sink is cleared per case, so each open is checked for exactly one message.
        sink.Clear();
        EXPECT_FALSE(channel.Open("COM9", c.device, c.rate));
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, c.text);
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
        EXPECT_FALSE(channel.IsOpen());
    }
}

// For EACCES and EPERM the detail starts with the path and strerror text and then adds the command
// that grants access through the dialout group.
TEST(ComPortFailureDetailTest, PermissionProblemsSayHowToGetAccess) {
    for (int error : {EACCES, EPERM}) {
        const std::string detail = ComPortChannel::FailureDetail("/dev/ttyUSB0", error);
        // rfind from position 0 checks that the detail starts with this prefix.
        EXPECT_EQ(detail.rfind("/dev/ttyUSB0: " + std::string(std::strerror(error)), 0), 0u);
        EXPECT_NE(detail.find("sudo usermod -aG dialout $USER"), std::string::npos) << detail;
    }
    // The terminal's exclusive flag refuses a second open with EBUSY: the port is in use.
    EXPECT_EQ(ComPortChannel::FailureDetail("/dev/ttyUSB0", EBUSY),
              "/dev/ttyUSB0: the port is in use by another program.");
}

// While the first channel is open, a second channel on the same terminal is refused with the
// in-use text, and the same open succeeds once the first one closes.
TEST_F(ComPortChannelTest, PortHeldByAnotherOpenIsRefusedAsInUseEvenForRoot) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
    RecordingMessageSink otherSink;
    ComPortChannel other(otherSink);
    EXPECT_FALSE(other.Open("COM2", pty.SlavePath(), 9600));
    EXPECT_FALSE(other.IsOpen());
    ASSERT_EQ(otherSink.messages.size(), 1u);
    EXPECT_EQ(otherSink.messages[0].text,
              "Failed to initialize COM2 port!\nError in CreateFile()\n" + pty.SlavePath() +
                  ": the port is in use by another program.");
    // Free again once the holder closes.
    channel.Close();
    otherSink.Clear();
    EXPECT_TRUE(other.Open("COM2", pty.SlavePath(), 9600));
    EXPECT_TRUE(otherSink.messages.empty());
}

// On a full output queue the write waits for a bound of about a second, then drops the byte but
// still reports success. The 900 and 5000 ms limits leave room for scheduling.
TEST_F(ComPortChannelTest, StalledOutputDropsTheByteAfterTheBound) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
    // Nobody reads the master: fill the line's output until the kernel refuses more. The kernel
    // moves queued bytes on in the background and makes room again, so fill until a whole
    // round after a pause takes nothing.
    ASSERT_EQ(::fcntl(pty.SlaveFd(), F_SETFL, O_NONBLOCK), 0);
    const std::string block(4096, 'x');
    const auto fillStart = Clock::now();
    // taken starts at 1 only to enter the loop. Each round writes 4096-byte blocks and then single
    // bytes until they are refused, and the loop ends after a round that took nothing.
    for (size_t taken = 1; taken > 0;) {
        taken = 0;
        ssize_t n;
        while ((n = ::write(pty.SlaveFd(), block.data(), block.size())) > 0)
            taken += static_cast<size_t>(n);
        while (::write(pty.SlaveFd(), block.data(), 1) == 1) ++taken;
        // Caps the fill at 20 s, so a queue that never fills fails the test instead of looping.
        ASSERT_LT(ElapsedMs(fillStart), 20000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto start = Clock::now();
    EXPECT_TRUE(channel.Write("A", 1));
    const int64_t ms = ElapsedMs(start);
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 5000);
}

// Close has to wake the receive thread from its wait and end it quickly; three rounds also show
// that the same object opens again after each Close.
TEST(ComPortThreadTest, CloseWhileTheThreadWaitsReturnsPromptly) {
    RecordingMessageSink sink;
    ComPortChannel channel(sink);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread sits in poll()
        const auto start = Clock::now();
        channel.Close();
        EXPECT_LT(ElapsedMs(start), 1000);
        EXPECT_FALSE(channel.IsOpen());
        EXPECT_FALSE(channel.IsReceiving());
    }
    channel.Close();  // closed already: nothing changes
    EXPECT_FALSE(channel.IsOpen());
}

TEST(ComPortThreadTest, WaitForDataWakesWhenBytesArrive) {
    RecordingMessageSink sink;
    ComPortChannel channel(sink);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
    // Nothing has been sent, so the wait runs out after 30 ms and reports false.
    EXPECT_FALSE(channel.WaitForData(30));
    // A second thread plays the device after 100 ms. WaitForData has to return true long before
    // its 10 s limit, and the bytes then have to be readable.
    std::thread device([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.Send("OK\r\n");
    });
    const auto start = Clock::now();
    EXPECT_TRUE(channel.WaitForData(10000));
    EXPECT_LT(ElapsedMs(start), 5000);
    device.join();
    EXPECT_EQ(ReadLine(channel, 2000), "OK\r\n");
}

// Sends more than the ring holds, to show that a full ring stops taking bytes rather than
// overwriting unread ones.
TEST(ComPortThreadTest, FullRingKeepsEveryByteInOrder) {
    RecordingMessageSink sink;
    ComPortChannel channel(sink);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 115200));
    std::string sent(3000, '\0');
    // A repeating A to Z pattern makes a lost or swapped byte show in the final comparison.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>('A' + i % 26);
    ASSERT_TRUE(pty.Send(sent));
    // Let the receive thread fill the ring while nobody takes anything.
    const auto fill = Clock::now();
    while (channel.Available() < 1023 && ElapsedMs(fill) < 5000) channel.WaitForData(50);
    EXPECT_EQ(channel.Available(), 1023);
    std::string got;
    const auto start = Clock::now();
    // Reads in chunks of up to 100 bytes, waiting 100 ms when the ring is empty, until all 3000
    // bytes have come or 10 s have passed.
    while (got.size() < sent.size() && ElapsedMs(start) < 10000) {
        char buf[100];
        const int n = channel.Read(buf, sizeof buf);
        if (n > 0) {
            got.append(buf, static_cast<size_t>(n));
        } else {
            channel.WaitForData(100);
        }
    }
    EXPECT_EQ(got, sent);
}

// Closing the master is a hang-up for the slave side: the receive thread has to stop, while the
// channel stays open and keeps the bytes that came before.
TEST(ComPortThreadTest, HangUpEndsTheThreadKeepsWhatCameAndDoesNotSpin) {
    RecordingMessageSink sink;
    ComPortChannel channel(sink);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), 9600));
    pty.Send("last words\r\n");
    // Waits for the line before the hang-up, so it is already in the ring.
    ASSERT_TRUE(channel.WaitForData(5000));
    pty.CloseMaster();
    const auto start = Clock::now();
    // Polls every 5 ms, for up to 5 s, until the thread stops.
    while (channel.IsReceiving() && ElapsedMs(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(channel.IsReceiving());
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(ReadLine(channel, 1000), "last words\r\n");
    char c;
    EXPECT_EQ(channel.Read(&c, 1), 0);
    EXPECT_FALSE(channel.WaitForData(1000));  // nothing can come: no waiting either
    // Writing to a hung-up line fails.
    EXPECT_FALSE(channel.Write("GA?\r\n", 5));
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
}

// The simulated camera drops the connection after its first line; once the receive thread stops,
// the process has to use almost no CPU for a second.
TEST(ComPortThreadTest, CameraDisconnectLeavesNoThreadSpinning) {
    RecordingMessageSink sink;
    ComPortChannel channel(sink);
    sim::SimulatedPort port(0);
    ASSERT_TRUE(port.IsReady()) << port.LastError();
    ASSERT_TRUE(channel.Open("COM1", port.DevicePath(), 115200));
    // kDisconnect with afterLines 1 makes the MD? request below cause the drop.
    sim::Fault fault;
    fault.kind = sim::FaultKind::kDisconnect;
    fault.afterLines = 1;
    port.Camera().SetFault(fault);
    ASSERT_TRUE(channel.Write("MD?\r\n", 5));
    const auto start = Clock::now();
    while (channel.IsReceiving() && ElapsedMs(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(channel.IsReceiving());
    // A thread left polling a hung-up descriptor would burn a whole core here.
    const double cpuBefore = test::ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // 0.3 s of CPU in one second of wall time allows for other threads but not for a busy loop.
    EXPECT_LT(test::ProcessCpuSeconds() - cpuBefore, 0.3);
    channel.Close();
}

}  // namespace
}  // namespace zz
