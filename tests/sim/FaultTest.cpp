// Every injected fault, seen by a client on the pseudo-terminal.
#include <chrono>
#include <thread>

#include "SimFixture.h"

namespace zz::sim::test {
namespace {

using Clock = std::chrono::steady_clock;

// Builds a fault from kind, mnemonic, optional text and delay. Count and afterLines keep their
// defaults unless a test sets them.
Fault Make(FaultKind kind, const std::string& mnemonic, std::string text = {}, int delayMs = 0) {
    Fault f;
    f.kind = kind;
    f.mnemonic = mnemonic;
    f.text = std::move(text);
    f.delayMs = delayMs;
    return f;
}

// Whole milliseconds elapsed on the steady clock.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Silence drops GA requests, set and query alike, but MD? is still answered. GA is still 0 after
// clearing, so the silenced set was not carried out. All four requests were received.
TEST_F(SimPortTest, SilenceIgnoresTheRequestOnly) {
    Cam().SetFault(Make(FaultKind::kSilence, "GA"));
    EXPECT_EQ(Ask("GA=5", 300), "");
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
    EXPECT_EQ(Ask("GA?", 300), "");
    Cam().ClearFault(FaultKind::kSilence, "GA");
    EXPECT_EQ(Ask("GA?"), "GA=0");  // the silenced set was not carried out
    EXPECT_EQ(Cam().ReceivedLines().size(), 4u);
}

// The reply has not arrived after 300, arrives within 5000, and comes at least 1000 after the
// write.
TEST_F(SimPortTest, DelayHoldsTheReply) {
    Cam().SetFault(Make(FaultKind::kDelay, "PE", {}, 1000));
    const auto start = Clock::now();
    ASSERT_TRUE(client_.WriteLine("PE?"));
    EXPECT_EQ(client_.ReadLine(300), std::nullopt);
    EXPECT_EQ(client_.ReadLine(5000), "PE=1");
    EXPECT_GE(MsSince(start), 1000);
    const auto again = Clock::now();
    EXPECT_EQ(Ask("GA?"), "GA=0");
    EXPECT_LT(MsSince(again), 900);  // other mnemonics are not delayed
}

// The error text replaces both the set and the query reply. GA=0 after clearing shows the set was
// refused.
TEST_F(SimPortTest, ErrorTextReplacesTheReplyAndRefusesTheSet) {
    Cam().SetFault(Make(FaultKind::kError, "GA", "ERR Busy"));
    EXPECT_EQ(Ask("GA=5"), "ERR Busy");
    EXPECT_EQ(Ask("GA?"), "ERR Busy");
    Cam().ClearFaults();
    EXPECT_EQ(Ask("GA?"), "GA=0");
}

// A mnemonic with '=' makes the fault match only that exact request. Lower-case "sa=2" is stored
// as "SA=2". An empty name before '=' is rejected.
TEST_F(SimPortTest, AFaultOnAWholeRequestHitsThatValueOnly) {
    Fault parsed;
    std::string error;
    ASSERT_TRUE(ParseFault("error:sa=2:ERR Busy", parsed, error)) << error;
    EXPECT_EQ(parsed.mnemonic, "SA=2");
    Cam().SetFault(parsed);
    EXPECT_EQ(Ask("SA=3"), "COMPLETE");
    EXPECT_EQ(Ask("SA=2"), "ERR Busy");
    EXPECT_EQ(Ask("SA=1"), "COMPLETE");
    EXPECT_FALSE(ParseFault("error:=2:ERR", parsed, error));
}

TEST_F(SimPortTest, WrongMnemonicNamesAnotherCommand) {
    Cam().SetFault(Make(FaultKind::kWrongMnemonic, "GA", "HB"));
    // Evaluate sets GA=7 directly, without going through the pseudo-terminal.
    ASSERT_EQ(Cam().Evaluate("GA=7"), "COMPLETE");
    EXPECT_EQ(Ask("GA?"), "HB=7");
    EXPECT_EQ(Ask("GA=3"), "HB=1");  // a set is carried out, the reply names HB's value
    Cam().ClearFaults();
    EXPECT_EQ(Ask("GA?"), "GA=3");
}

// The "*" fault hits every mnemonic. The line holds no '=' and no COMPLETE, and is the same for a
// set.
TEST_F(SimPortTest, GarbageLineReplacesEveryReply) {
    Cam().SetFault(Make(FaultKind::kGarbage, "*"));
    const std::string garbage = Ask("MD?");
    EXPECT_FALSE(garbage.empty());
    EXPECT_EQ(garbage.find('='), std::string::npos);
    EXPECT_EQ(garbage.find("COMPLETE"), std::string::npos);
    EXPECT_EQ(Ask("GA=1"), garbage);
}

// Exactly kOverflowBytes 'X' bytes arrive, with nothing after them. The next request is answered
// normally.
TEST_F(SimPortTest, OverflowSendsBytesWithoutLineFeed) {
    Cam().SetFault(Make(FaultKind::kOverflow, "GA"));
    ASSERT_TRUE(client_.WriteLine("GA?"));
    const std::string bytes = client_.ReadBytes(kOverflowBytes, 2000);
    EXPECT_EQ(bytes, std::string(kOverflowBytes, 'X'));
    EXPECT_EQ(client_.Drain(100), "");
    ASSERT_TRUE(client_.WriteLine("MD?"));
    EXPECT_EQ(client_.ReadLine(2000), "MD=QR-880X-SLK");
}

// The GA=9 reply is withheld until MD? is sent, then comes before MD's own reply.
TEST_F(SimPortTest, LateReplyArrivesAfterTheNextRequest) {
    Fault late = Make(FaultKind::kLate, "GA");
    late.count = 1;
    Cam().SetFault(late);
    ASSERT_TRUE(client_.WriteLine("GA=9"));
    EXPECT_EQ(client_.ReadLine(200), std::nullopt);
    ASSERT_TRUE(client_.WriteLine("MD?"));
    EXPECT_EQ(client_.ReadLine(2000), "COMPLETE");
    EXPECT_EQ(client_.ReadLine(2000), "MD=QR-880X-SLK");
    EXPECT_EQ(Ask("GA?"), "GA=9");  // the count ran out
    // With its count used up, the fault is removed from the list.
    EXPECT_TRUE(Cam().Faults().empty());
}

// A field name such as SQW covers all its numbered entries but not SQH. The entry-level "sqh5"
// hits SQH5 only.
TEST_F(SimPortTest, FaultOnSequencerFieldCoversEveryEntry) {
    Cam().SetFault(Make(FaultKind::kError, "SQW", "ERR Busy"));
    EXPECT_EQ(Ask("SQW5?"), "ERR Busy");
    EXPECT_EQ(Ask("SQW100=500"), "ERR Busy");
    EXPECT_EQ(Ask("SQH5?"), "SQH5=2056");
    Cam().SetFault(Make(FaultKind::kError, "sqh5", "ERR One"));
    EXPECT_EQ(Ask("SQH5?"), "ERR One");
    EXPECT_EQ(Ask("SQH6?"), "SQH6=2056");
}

// With count 2, the first two requests go unanswered and the third is answered.
TEST_F(SimPortTest, LimitedFaultRunsOut) {
    Fault f = Make(FaultKind::kSilence, "*");
    f.count = 2;
    Cam().SetFault(f);
    EXPECT_EQ(Ask("MD?", 200), "");
    EXPECT_EQ(Ask("MD?", 200), "");
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
}

// Disconnect answers its third line, then hangs up. After Restart the camera keeps GA=3 and the
// one-shot fault is gone.
TEST_F(SimPortTest, DisconnectHangsUpAfterNLinesAndRestartServesAgain) {
    Fault f;
    f.kind = FaultKind::kDisconnect;
    f.afterLines = 3;
    Cam().SetFault(f);
    const std::string oldPath = port_->DevicePath();
    EXPECT_EQ(Ask("GA=1"), "COMPLETE");
    EXPECT_EQ(Ask("GA=2"), "COMPLETE");
    EXPECT_EQ(Ask("GA=3"), "COMPLETE");  // the third line is still answered
    EXPECT_TRUE(client_.WaitHangUp(2000));
    // Either the write fails or no reply comes within 200.
    EXPECT_FALSE(client_.WriteLine("GA?") && client_.ReadLine(200).has_value());
    client_.Close();
    EXPECT_TRUE(port_->Server().IsHungUp());
    EXPECT_FALSE(port_->IsReady());

    ASSERT_TRUE(port_->Restart()) << port_->LastError();
    EXPECT_TRUE(port_->IsReady());
    ASSERT_TRUE(client_.Open(port_->DevicePath()));
    EXPECT_EQ(Ask("GA?"), "GA=3");  // same camera, and the one-shot fault is gone
    EXPECT_EQ(Ask("GA?"), "GA=3");
    (void)oldPath;
}

// The handler runs once; the loop polls up to 100 × 10 for it to run.
TEST_F(SimPortTest, HangUpHandlerRunsOnDisconnect) {
    std::atomic<int> calls{0};
    port_->Server().SetHangUpHandler([&] { ++calls; });
    Fault f;
    f.kind = FaultKind::kDisconnect;
    f.afterLines = 1;
    Cam().SetFault(f);
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
    EXPECT_TRUE(client_.WaitHangUp(2000));
    for (int i = 0; i < 100 && calls == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(calls, 1);
}

// The 50 pause lets the server start the 20000 delay before Stop is called.
TEST_F(SimPortTest, StopIsImmediateDuringADelay) {
    Cam().SetFault(Make(FaultKind::kDelay, "*", {}, 20000));
    ASSERT_TRUE(client_.WriteLine("MD?"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    port_->Server().Stop();
    EXPECT_LT(MsSince(start), 2000);
}

TEST_F(SimPortTest, BaudPacingTakesTenBitTimesPerByte) {
    Cam().SetBaudPace(1200);  // 120 bytes per second
    const auto start = Clock::now();
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
    // 5 request bytes and 16 reply bytes take 175 ms on the line.
    EXPECT_GE(MsSince(start), 160);
    Cam().SetBaudPace(0);
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
}

// A silenced request appears as Rx with no Tx. The error line is recorded as it was sent.
TEST_F(SimPortTest, TranscriptRecordsFaultsAsSent) {
    Cam().SetFault(Make(FaultKind::kError, "GA", "ERR Busy"));
    Cam().SetFault(Make(FaultKind::kSilence, "HB"));
    EXPECT_EQ(Ask("GA?"), "ERR Busy");
    EXPECT_EQ(Ask("HB?", 200), "");
    EXPECT_EQ(Ask("VB?"), "VB=1");
    EXPECT_EQ(Cam().TranscriptText(false), "Rx: GA?\nTx: ERR Busy\nRx: HB?\nRx: VB?\nTx: VB=1\n");
}

struct SpecCase {
    const char* spec;
    bool ok;
    const char* formatted;  // FormatFault of the result
};

TEST_F(SimPortTest, PrefaceSendsItsLineBeforeTheReply) {
    Fault preface = Make(FaultKind::kPreface, "GA");
    preface.text = "EVENT 1";
    preface.count = 1;
    Cam().SetFault(preface);
    ASSERT_TRUE(client_.WriteLine("GA=9"));
    EXPECT_EQ(client_.ReadLine(2000), "EVENT 1");
    EXPECT_EQ(client_.ReadLine(2000), "COMPLETE");
    EXPECT_EQ(Ask("GA?"), "GA=9");  // the count ran out
}

// Kind names ignore case, and mnemonics and wrong names are upper-cased. Text after the second
// colon is kept whole, colons included. Missing, negative, zero or non-number fields, "*" as a
// wrong name, extra fields, non-letter names, unknown kinds and empty text are all rejected.
TEST(SimFaultSpec, ParsesTheTextForm) {
    const SpecCase cases[] = {
        {"silence:GA", true, "silence:GA"},
        {"SILENCE:ga", true, "silence:GA"},
        {"delay:PE:500", true, "delay:PE:500"},
        {"error:GA:ERR Busy", true, "error:GA:ERR Busy"},
        {"error:GA:ERR: two colons", true, "error:GA:ERR: two colons"},
        {"wrong:GA:hb", true, "wrong:GA:HB"},
        {"garbage:*", true, "garbage:*"},
        {"overflow:GA", true, "overflow:GA"},
        {"late:SQW", true, "late:SQW"},
        {"PREFACE:ga:TMP0=1", true, "preface:GA:TMP0=1"},
        {"preface:GA", false, ""},
        {"disconnect:20", true, "disconnect:20"},
        {"disconnect:0", false, ""},
        {"disconnect:x", false, ""},
        {"delay:PE", false, ""},
        {"delay:PE:-5", false, ""},
        {"error:GA", false, ""},
        {"wrong:GA:*", false, ""},
        {"silence:GA:5", false, ""},
        {"silence:", false, ""},
        {"silence:G-A", false, ""},
        {"explode:GA", false, ""},
        {"", false, ""},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.spec);
        Fault fault;
        std::string error;
        EXPECT_EQ(ParseFault(c.spec, fault, error), c.ok);
        if (c.ok) {
            // Formatting gives the normalised spec back.
            EXPECT_EQ(FormatFault(fault), c.formatted);
        } else {
            // Each rejection gives a non-empty error text.
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace zz::sim::test
