// The command engine's failure handling through the simulated Camera Link libraries (dlopen'ed
// through SerialChannel), the faults given to the library's camera through ZADIZAVU_SIMCL and the
// bytes that reached the library read back from its call trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>

#include "command/CommandTable.h"
#include "sim/cl/SimClConfig.h"
#include "sim/cl/SimClLibrary.h"
#include "support/EngineWorld.h"

namespace zz::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPE = 11, kUnassigned = 397;

int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// An engine on a simulated Camera Link port whose camera can be given faults. Arm() re-opens
// the port under a configuration with the faults; the camera keeps its settings across it.
class ClFaultWorld {
public:
    explicit ClFaultWorld(Link link) : link_(link), w(link) {}

    void Arm(const std::string& faultKeys) {
        w.channel.Close();
        ports_.reset();
        ports_ = std::make_unique<ScopedEnv>(sim::cl::kConfigEnv, "Engine:e0:model=0" + faultKeys);
        const int mode = link_ == Link::kCl11 ? kModeCl11 : kModeCl2001;
        if (mode == kModeCl2001) {
            w.channel.SetModeOnly(mode);
            ASSERT_GT(w.channel.PortCount(), 0);
        }
        ASSERT_TRUE(w.channel.Open(mode, 115200, 0));
        w.log.terminal.clear();
        w.log.messages.clear();
        w.sink.Clear();
        std::filesystem::remove(tracePath_);
    }

    // The bytes each clSerialWrite carried since Arm(), as the trace escapes them, with results.
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        std::istringstream in(ReadText(tracePath_));
        std::string line;
        while (std::getline(in, line)) {
            const size_t at = line.find(" clSerialWrite ");
            if (at != std::string::npos) out.push_back(line.substr(at + 15));
        }
        return out;
    }

private:
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Link link_;
    TempDir dir_{"zz-engine"};
    std::filesystem::path tracePath_ = dir_.File("trace.txt");
    ScopedEnv trace_{sim::cl::kTraceEnv, tracePath_.string()};

public:
    EngineWorld w;

private:
    std::unique_ptr<ScopedEnv> ports_;  // restored before w restores its own configuration
};

void ExpectOneMessage(const RecordingMessageSink& sink, const std::string& text,
                      const std::string& caption) {
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, text);
    EXPECT_EQ(sink.messages[0].caption, caption);
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
}

// ----- One request per row -------------------------------------------------------------------

enum class State { kOnline, kOffline, kUnchanged };
// QueryValue; SetValue (of 5); QueryText of "GA?" with reportOffline 1 or 0.
enum class Request { kQuery, kSet, kQueryTextReporting, kQueryTextQuiet };

struct Row {
    const char* name;
    const char* faults;  // fault keys of the port
    int presetGain;      // GA set before the faults are armed; -1: none
    Request request;
    int commandId;
    int timeoutMs;
    bool result;
    const char* message;  // "" for none; a leading '*' matches the end of the text only
    const char* caption;
    State state;
    const char* written;  // the bytes that reached the library, as traced; "" for none
    int minMs, maxMs;     // how long the request takes
};

// The test log names a row, not its bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.name; }

constexpr int kGA = CommandTable::kGA;

// clang-format off
const Row kRows[] = {
    {"NoReplyToQuery", ";fault=silence:GA", -1, Request::kQuery, kGA, 1000,
     false, "", "", State::kOffline, "GA?\\r\\n = 0", 950, 2500},
    {"NoReplyToSet", ";fault=silence:GA", -1, Request::kSet, kGA, 1000,
     false, "", "", State::kOffline, "GA=5\\r\\n = 0", 950, 2500},
    {"NoReplyToQueryTextReportingOffline", ";fault=silence:GA", -1, Request::kQueryTextReporting,
     kGA, 1000, false, "", "", State::kOffline, "GA?\\r\\n = 0", 950, 2500},
    {"NoReplyToQueryTextNotReportingOffline", ";fault=silence:GA", -1, Request::kQueryTextQuiet,
     kGA, 1000, false, "", "", State::kUnchanged, "GA?\\r\\n = 0", 950, 2500},
    {"ReplyNamesAnotherMnemonic", ";fault=wrong:GA:HB", 3, Request::kQuery, kGA, 2500,
     false, "HB=3 for GA?", "Communication Error<1>", State::kUnchanged, "GA?\\r\\n = 0", 0, 2000},
    {"ReplyDoesNotParse", ";fault=garbage:GA", -1, Request::kQuery, kGA, 2500,
     false, "* for GA?", "Communication Error<1>", State::kUnchanged, "GA?\\r\\n = 0", 0, 2000},
    {"CompleteInLowerCase", ";fault=error:GA:complete", -1, Request::kSet, kGA, 1000,
     true, "", "", State::kOnline, "GA=5\\r\\n = 0", 0, 900},
    {"ErrorReplyToSet", ";fault=error:GA:ERROR", -1, Request::kSet, kGA, 1000,
     false, "ERROR", "Communication Error<2>", State::kOnline, "GA=5\\r\\n = 0", 0, 900},
    {"UnassignedIdSendsNothing", "", -1, Request::kQuery, kUnassigned, 2500,
     false, "", "", State::kUnchanged, "", 0, 100},
};
// clang-format on

bool Send(const Row& row, Command& command) {
    int32_t value = -1;
    switch (row.request) {
        case Request::kQuery: return command.QueryValue(row.commandId, row.timeoutMs, value);
        case Request::kSet: return command.SetValue(row.commandId, 5, row.timeoutMs);
        case Request::kQueryTextReporting:
            return command.QueryText("GA?\r\n", row.timeoutMs, true, value);
        case Request::kQueryTextQuiet:
            return command.QueryText("GA?\r\n", row.timeoutMs, false, value);
    }
    return false;
}

class CameraLinkFailureTableTest : public ::testing::TestWithParam<std::tuple<Link, Row>> {
protected:
    ClFaultWorld f{std::get<0>(GetParam())};
    EngineWorld& w = f.w;
};

TEST_P(CameraLinkFailureTableTest, Row) {
    const Row& row = std::get<1>(GetParam());
    ASSERT_TRUE(w.Opened());
    if (row.presetGain >= 0) {
        ASSERT_TRUE(w.command.SetValue(kGA, row.presetGain, 2500));
    }
    f.Arm(row.faults);
    // Start from the opposite state, so that a change shows.
    if (row.state == State::kOnline) {
        w.notifier.SetOffline();
    } else {
        w.notifier.SetOnline();
    }
    w.strip.pictures.clear();

    const Clock::time_point start = Clock::now();
    EXPECT_EQ(Send(row, w.command), row.result);
    const int64_t elapsed = MsSince(start);
    EXPECT_GE(elapsed, row.minMs);
    EXPECT_LE(elapsed, row.maxMs);

    const std::string message = row.message;
    if (message.empty()) {
        EXPECT_TRUE(w.sink.messages.empty()) << w.sink.messages.front().text;
    } else if (message[0] == '*') {
        ASSERT_EQ(w.sink.messages.size(), 1u);
        const std::string& text = w.sink.messages[0].text;
        const std::string tail = message.substr(1);
        EXPECT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail);
        EXPECT_EQ(w.sink.messages[0].caption, row.caption);
    } else {
        ExpectOneMessage(w.sink, message, row.caption);
    }
    switch (row.state) {
        case State::kOnline: EXPECT_EQ(w.strip.pictures, std::vector<int>{kPictureOnline}); break;
        case State::kOffline: EXPECT_EQ(w.strip.pictures, std::vector<int>{kPictureOffline}); break;
        case State::kUnchanged: EXPECT_TRUE(w.strip.pictures.empty()); break;
    }
    const std::vector<std::string> written = f.Writes();
    if (*row.written) {
        EXPECT_EQ(written, std::vector<std::string>{row.written});
    } else {
        EXPECT_TRUE(written.empty()) << written.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CameraLinkFailureTableTest,
                         ::testing::Combine(::testing::Values(Link::kCl11, Link::kCl2001),
                                            ::testing::ValuesIn(kRows)),
                         [](const ::testing::TestParamInfo<std::tuple<Link, Row>>& info) {
                             return std::string(LinkName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ----- Rows that need more than one request, and the library's timing faults -------------------

class CameraLinkFaultTest : public ::testing::Test {
protected:
    ClFaultWorld f{Link::kCl11};
    EngineWorld& w = f.w;
    void SetUp() override { ASSERT_TRUE(w.Opened()); }
};

TEST_F(CameraLinkFaultTest, ExactlyFullBufferShowsOneOverflowAndTheNextByteStartsALine) {
    // 1024 bytes without a line feed, then a whole line, between requests: the timer collects.
    f.Arm(";fault=error:GA:" + std::string(Command::kRxBufferSize, 'X') + "GA=5");
    w.notifier.SetOnline();
    w.strip.pictures.clear();
    w.command.SendLine("GA?\r\n");
    w.RunTimerUntilReceived(1, 3000);
    EXPECT_EQ(w.Received(), std::vector<std::string>{"GA=5"});
    ExpectOneMessage(w.sink, "RS-232C receiving buffer overflowed", "Communication Error");
    EXPECT_TRUE(w.strip.pictures.empty()) << "an overflow leaves the online state alone";
}

TEST_F(CameraLinkFaultTest, OverflowingReplyFailsItsQueryAndTheNextReplyIsIntact) {
    ASSERT_TRUE(w.command.SetValue(kPE, 2, 2500));
    f.Arm(";fault=overflow:GA");  // 1100 bytes without a line feed
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 500, value));
    ExpectOneMessage(w.sink, "RS-232C receiving buffer overflowed", "Communication Error");

    w.sink.Clear();
    EXPECT_TRUE(w.command.QueryValue(kPE, 2500, value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST_F(CameraLinkFaultTest, DelayedReplyIsReadableOnlyAfterItsDelayAndThenTakenByTheNextRequest) {
    ASSERT_TRUE(w.command.SetValue(CommandTable::kGA, 17, 2500));
    f.Arm(";fault=delay:GA:600");
    int32_t value = -1;
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_GE(MsSince(start), 580);
    EXPECT_EQ(value, 17);

    // Shorter than the delay: nothing to read in time.
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 200, value));
    EXPECT_FALSE(w.notifier.IsOnline());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(w.command.QueryValue(kPE, 2500, value));
    ExpectOneMessage(w.sink, "GA=17 for PE?", "Communication Error<1>");
}

TEST_F(CameraLinkFaultTest, HangUpTakesTheCameraOfflineUntilThePortIsOpenedAgain) {
    f.Arm(";fault=disconnect:2");
    int32_t value = -1;
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    // The reply to the line that hangs up was on its way and is still read.
    EXPECT_TRUE(w.command.QueryValue(kPE, 2500, value));
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 500, value));
    EXPECT_GE(MsSince(start), 450);
    EXPECT_FALSE(w.notifier.IsOnline());
    EXPECT_TRUE(w.sink.messages.empty());
    const std::vector<std::string> written = f.Writes();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written.back(), "GA?\\r\\n = " + std::to_string(sim::cl::kErrLineDown));

    // A new session: the line is up, and the fault is armed again.
    f.Arm(";fault=disconnect:2");
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_TRUE(w.notifier.IsOnline());
}

}  // namespace
}  // namespace zz::test
