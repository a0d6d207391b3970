// Requests against the simulated camera sending at the wire rate, byte by byte, with the port at
// the same rate: the receive thread sleeps through the announced shortest reply, and every reply,
// also one shorter or longer than announced, still comes whole, in order and in the log.
#include <gtest/gtest.h>

#include <string>

#include "command/CommandTable.h"
#include "sim/Fault.h"
#include "support/EngineWorld.h"

namespace zz::test {
namespace {

const int kBL = CommandTable::FindByMnemonic("BL");

class PacedReplyTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Opened());
        world.Camera()->SetBaudPace(GetParam());
        ASSERT_TRUE(world.channel.SelectBaudRate(GetParam()));
        world.Camera()->Evaluate("GA=1234");
        world.Camera()->Evaluate("BL=-3");
    }
    void Fail(sim::FaultKind kind, const std::string& mnemonic, const std::string& text = "") {
        sim::Fault fault;
        fault.kind = kind;
        fault.mnemonic = mnemonic;
        fault.text = text;
        fault.count = 1;
        world.Camera()->SetFault(fault);
    }

    EngineWorld world;
};

TEST_P(PacedReplyTest, RepliesOfEveryLengthComeWholeAndInOrder) {
    int32_t value = 0;
    // Longer than the shortest reply "GA=x".
    EXPECT_TRUE(world.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(value, 1234);
    EXPECT_TRUE(world.command.QueryValue(kBL, 2500, value));
    EXPECT_EQ(value, -3);
    // Exactly the announced "COMPLETE".
    EXPECT_TRUE(world.command.SetValue(CommandTable::kGA, 7, 2500));
    // Shorter than announced: an error text to a set.
    Fail(sim::FaultKind::kError, "GA", "ERR");
    EXPECT_FALSE(world.command.SetValue(CommandTable::kGA, 8, 2500));
    ASSERT_EQ(world.sink.messages.size(), 1u);
    EXPECT_EQ(world.sink.messages[0].text, "ERR");
    // A line nobody asked for right after the reply is collected and logged by the timer.
    Fail(sim::FaultKind::kUnsolicited, "GA", "TI:EVENT 7");
    EXPECT_TRUE(world.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(value, 7);
    world.RunTimerUntilReceived(6, 2000);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"GA=1234", "BL=-3", "COMPLETE", "ERR",
                                                          "GA=7", "TI:EVENT 7"}));
}

TEST_P(PacedReplyTest, AnOverflowingReplyIsOneMessageAndTheNextReplyIsTaken) {
    Fail(sim::FaultKind::kOverflow, "GA");
    int32_t value = 0;
    EXPECT_FALSE(world.command.QueryValue(CommandTable::kGA, 3000, value));
    EXPECT_TRUE(world.command.QueryValue(kBL, 3000, value));
    EXPECT_EQ(value, -3);
    ASSERT_FALSE(world.sink.messages.empty());
    EXPECT_EQ(world.sink.messages[0].text, "RS-232C receiving buffer overflowed");
}

// 115200 bit/s as on the production line; 9600 where a byte takes a millisecond.
INSTANTIATE_TEST_SUITE_P(Rates, PacedReplyTest, ::testing::Values(115200, 9600));

}  // namespace
}  // namespace zz::test
