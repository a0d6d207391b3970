// The receive thread with an announced line length (ExpectLine) on a real pseudo-terminal whose
// device side sends byte by byte at the wire rate, as a UART without a FIFO delivers: every byte
// arrives, in order, whatever the announcement, the split of the line or the length of the line.
// scripts/tsan runs these too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "TransportTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "transport/ComPortChannel.h"

namespace zz {
namespace {

using test::ElapsedMs;
using test::PtyPair;
using Clock = std::chrono::steady_clock;

// Writes bytes one at a time, each one byte time (10 bits) after the one before.
void SendPaced(PtyPair& pty, const std::string& bytes, int baudRate) {
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / baudRate);
    auto due = Clock::now();
    for (char c : bytes) {
        std::this_thread::sleep_until(due);
        if (!pty.Send(std::string(1, c))) return;
        due += byteTime;
    }
}

// Takes what arrives until count bytes are there or timeoutMs has passed, waiting on the
// channel's signal as the engine does.
std::string Take(ComPortChannel& channel, size_t count, int timeoutMs) {
    std::string got;
    const auto start = Clock::now();
    while (got.size() < count && ElapsedMs(start) < timeoutMs) {
        char buffer[256];
        const int n = channel.Read(buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, static_cast<size_t>(n));
        } else {
            channel.WaitForData(static_cast<int>(timeoutMs - ElapsedMs(start)));
        }
    }
    return got;
}

class ComPortLineWaitTest : public ::testing::Test {
protected:
    void OpenAt(int baudRate) {
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(channel.Open("COM1", pty.SlavePath(), baudRate));
        baudRate_ = baudRate;
    }
    // The device sends bytes at the wire rate on a thread of its own while the test takes them.
    std::string Exchange(int announced, const std::string& bytes) {
        channel.ExpectLine(announced);
        std::thread device([&] { SendPaced(pty, bytes, baudRate_); });
        std::string got = Take(channel, bytes.size(), 10000);
        device.join();
        return got;
    }

    RecordingMessageSink sink;
    ComPortChannel channel{sink};
    PtyPair pty;
    int baudRate_ = 9600;
};

struct AnnouncedCase {
    const char* what;
    int announced;
    const char* bytes;
};

TEST_F(ComPortLineWaitTest, EveryByteArrivesInOrderWhateverLengthWasAnnounced) {
    const AnnouncedCase cases[] = {
        {"exactly the announced length", 10, "COMPLETE\r\n"},
        {"longer than announced", 6, "GA=1000\r\n"},
        {"shorter than announced (an error text)", 10, "ERR\r\n"},
        {"an empty line against the largest announcement", ComPortChannel::kMaxLineFloor, "\r\n"},
        {"beyond the largest announcement", 1000, "ID=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n"},
        {"a line nobody asked for first", 6, "TI:EVENT 7\r\nGA=5\r\n"},
        {"a bare line feed", 8, "GA=12\nPE=1\r\n"},
        {"nothing announced", 0, "GA=100\r\n"},
    };
    for (bool naps : {true, false}) {
        channel.SetNaps(naps);
        for (int baudRate : {9600, 115200}) {
            channel.Close();
            OpenAt(baudRate);
            for (const AnnouncedCase& c : cases) {
                EXPECT_EQ(Exchange(c.announced, c.bytes), c.bytes)
                    << c.what << " at " << baudRate << (naps ? "" : ", without naps");
            }
            char extra;
            EXPECT_EQ(channel.Read(&extra, 1), 0) << "nothing more than was sent";
        }
    }
}

TEST_F(ComPortLineWaitTest, ALineLongerThanTheRingArrivesWholeAndInOrder) {
    OpenAt(115200);
    // Four times the ring, no line end until the last two bytes: the thread waits for room while
    // the reader is slower, and no byte is overwritten or lost on the way.
    std::string line(4 * ReceiveRing::kSize, '\0');
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
    line += "\r\n";
    channel.ExpectLine(ComPortChannel::kMaxLineFloor);
    ASSERT_TRUE(pty.Send(line.substr(0, 2000)));
    std::thread device([&] { SendPaced(pty, line.substr(2000), 115200 * 4); });
    std::string got;
    const auto start = Clock::now();
    while (got.size() < line.size() && ElapsedMs(start) < 20000) {
        char buffer[64];  // a reader that takes little at a time
        const int n = channel.Read(buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, static_cast<size_t>(n));
        } else {
            channel.WaitForData(100);
        }
    }
    device.join();
    EXPECT_EQ(got, line);
}

TEST_F(ComPortLineWaitTest, ALineEndSplitAcrossWritesIsHandedOverWhenItsLastPartComes) {
    OpenAt(115200);
    struct Split {
        const char* first;
        const char* second;
    };
    for (const Split& s : {Split{"COMPLETE\r", "\n"}, Split{"COMPL", "ETE\r\n"},
                           Split{"GA=12", "\r\n"}, Split{"G", "A=1\r\n"}}) {
        channel.ExpectLine(10);
        SendPaced(pty, s.first, 115200);
        // The first part is there to take, even though no line end has come.
        const std::string first = Take(channel, std::strlen(s.first), 5000);
        EXPECT_EQ(first, s.first);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::thread device([&] { SendPaced(pty, s.second, 115200); });
        EXPECT_TRUE(channel.WaitForData(5000)) << s.first << "|" << s.second;
        EXPECT_EQ(Take(channel, std::strlen(s.second), 5000), s.second);
        device.join();
    }
}

TEST_F(ComPortLineWaitTest, APartialLineReachesAWaitingReaderWithoutItsEnd) {
    OpenAt(9600);
    channel.ExpectLine(ComPortChannel::kMaxLineFloor);
    std::thread device([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SendPaced(pty, "GA=", 9600);
    });
    // Woken for the three bytes though neither the line end nor the announced length comes.
    EXPECT_TRUE(channel.WaitForData(5000));
    device.join();
    EXPECT_EQ(Take(channel, 3, 5000), "GA=");
}

TEST_F(ComPortLineWaitTest, AHangUpMidLineKeepsWhatCameAndEndsTheThread) {
    OpenAt(9600);
    channel.ExpectLine(ComPortChannel::kMaxLineFloor);
    SendPaced(pty, "COMP", 9600);
    // Received, not yet taken, when the line goes down: the ring keeps it for the reader.
    const auto start = Clock::now();
    while (channel.Available() < 4 && ElapsedMs(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pty.CloseMaster();
    while (channel.IsReceiving() && ElapsedMs(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(channel.IsReceiving());
    EXPECT_EQ(Take(channel, 4, 1000), "COMP");
    EXPECT_FALSE(channel.WaitForData(500));  // nothing can come any more: no waiting either
    EXPECT_FALSE(channel.Write("GA?\r\n", 5));
}

TEST_F(ComPortLineWaitTest, CloseWhileTheThreadSleepsThroughALineReturnsPromptly) {
    OpenAt(1200);
    // At 1200 bit/s the rest of the announced sixteen bytes takes over 100 ms.
    channel.ExpectLine(ComPortChannel::kMaxLineFloor);
    ASSERT_TRUE(pty.Send("C"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = Clock::now();
    channel.Close();
    EXPECT_LT(ElapsedMs(start), 1000);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(channel.IsReceiving());
}

}  // namespace
}  // namespace zz
