// Line assembly byte by byte: the test plays the camera on the master side of a pseudo-terminal
// whose slave the engine opens as its COM device, so every byte boundary is under control.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "command/CommandTable.h"
#include "support/EngineWorld.h"

namespace zz::test {
namespace {

class RawCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[256] = {};
        int slave = -1;
        ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, nullptr), 0);
        ::close(slave);
        channel.SetTrafficLog(&log);
        ASSERT_TRUE(channel.OpenPath(name, 115200));
    }
    void TearDown() override {
        channel.Close();
        if (master_ >= 0) ::close(master_);
    }

    void CameraSends(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Polls like the timer until count lines are complete (or timeoutMs passes).
    std::vector<std::string> Collect(size_t count, int timeoutMs = 2000) {
        std::vector<std::string> lines;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (lines.size() < count && std::chrono::steady_clock::now() < end) {
            if (command.PollLine(true)) {
                lines.push_back(command.TakeLine());
            } else {
                channel.WaitForData(50);
            }
        }
        return lines;
    }

    TempDir dir{"zz-engine"};
    RecordingMessageSink sink;
    EngineTrafficLog log;
    SettingsStore settings{dir.File("settings.conf")};
    SerialChannel channel{settings, sink};
    OnlineStatusNotifier notifier;
    Command command{channel, notifier, sink};
    int master_ = -1;
};

TEST_F(RawCameraTest, LongestLineThatFitsPassesWhole) {
    const std::string body(Command::kRxBufferSize - 2, 'A');  // CR and LF complete the buffer
    CameraSends(body + "\r\n");
    EXPECT_EQ(Collect(1), std::vector<std::string>{body});
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(RawCameraTest, OverflowDropsThePartialLineOnceAndTheNextLineStartsFresh) {
    CameraSends(std::string(Command::kRxBufferSize, 'A') + "GA=5\r\n");
    EXPECT_EQ(Collect(1), std::vector<std::string>{"GA=5"});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "RS-232C receiving buffer overflowed");
    EXPECT_EQ(sink.messages[0].caption, "Communication Error");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
}

TEST_F(RawCameraTest, ALongBurstWithoutALineFeedIsOneOverflow) {
    // Two bursts of 256 KB, each ended by a line: one message each, not one per kilobyte.
    std::thread camera([this] {
        for (int burst = 0; burst < 2; ++burst) {
            const std::string noise(64 * 1024, 'N');
            for (int i = 0; i < 4; ++i) CameraSends(noise);
            CameraSends("GA=" + std::to_string(burst) + "\r\n");
        }
    });
    const std::vector<std::string> lines = Collect(2, 60000);
    camera.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"GA=0", "GA=1"}));
    EXPECT_EQ(sink.messages.size(), 2u);
}

TEST_F(RawCameraTest, LineEndsAreCutAndEmptyLinesKept) {
    CameraSends("GA=12\r\n\r\nPE=1\nLUTC=0\r\r\n");
    // A bare LF keeps the line's last character; only the CR before the LF is cut.
    EXPECT_EQ(Collect(4), (std::vector<std::string>{"GA=12", "", "PE=1", "LUTC=0\r"}));
    EXPECT_EQ(log.terminal.front(), "Rx: GA=12");
    EXPECT_EQ(log.messages.front(), "GA=12");
}

TEST_F(RawCameraTest, PartialLineWaitsForItsEnd) {
    CameraSends("GA=");
    EXPECT_TRUE(Collect(1, 200).empty());
    CameraSends("33\r\n");
    EXPECT_EQ(Collect(1), std::vector<std::string>{"GA=33"});
}

TEST_F(RawCameraTest, RepliesLongerThan32CharactersArriveUnchanged) {
    // An identifier or version text of 33 characters and more must not lose a character.
    const std::string id = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::thread camera([this, id] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        CameraSends("ID=" + id + "\r\n");
    });
    std::string text;
    EXPECT_TRUE(command.QueryStringValue(CommandTable::kID, 2500, text));
    camera.join();
    EXPECT_EQ(text, id);
}

TEST_F(RawCameraTest, ReplyIsTakenWhenItsLineFeedArrivesNotAtTheTimeOut) {
    std::thread camera([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        CameraSends("GA=");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        CameraSends("7\r\n");
    });
    const auto start = std::chrono::steady_clock::now();
    int32_t value = -1;
    EXPECT_TRUE(command.QueryValue(CommandTable::kGA, 10000, value));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    camera.join();
    EXPECT_EQ(value, 7);
    // Generous: the point is that the wait ends with the reply, long before the 10 s time-out.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
}  // namespace zz::test
