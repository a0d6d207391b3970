// The command engine against the simulated camera: through a pseudo-terminal (COM mode, with
// fault injection) and through the simulated Camera Link libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "command/CommandTable.h"
#include "engine/EngineWorld.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Command ids used beside the ones CommandTable names. In these tests kHB, kPE, kTMP0 and kUD
// reach the HB, PE, a read-only parameter and UD; kUnassigned gets nothing sent.
constexpr int kHB = 154, kPE = 11, kTMP0 = 182, kUD = 5, kUnassigned = 397;

// Whole milliseconds elapsed on the steady clock, used for the time-out bounds.
int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Builds a simulated camera fault. Tests pass count 1 where only the next matching reply must be
// affected and later requests should see the normal camera.
sim::Fault MakeFault(sim::FaultKind kind, const std::string& mnemonic, const std::string& text = "",
                     int delayMs = 0, int count = -1) {
    sim::Fault f;
    f.kind = kind;
    f.mnemonic = mnemonic;
    f.text = text;
    f.delayMs = delayMs;
    f.count = count;
    return f;
}

// Every box the engine raises in these tests carries a warning icon. This checks that exactly one
// was shown, with the given text and caption.
void ExpectOneMessage(const RecordingMessageSink& sink, const std::string& text,
                      const std::string& caption) {
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, text);
    EXPECT_EQ(sink.messages[0].caption, caption);
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
}

// ----- Behaviour that every transport shows ------------------------------------------------

class EngineLinkTest : public ::testing::TestWithParam<Link> {
protected:
    // One world per test, built for the parameter's transport. SetUp stops the test if the link
    // did not open.
    EngineWorld w{GetParam()};
    void SetUp() override { ASSERT_TRUE(w.Opened()) << LinkName(GetParam()); }
};

// Logs, online state and pictures are reset first, so what remains comes from the query alone.
// That is one online picture, Tx and Rx lines in the terminal log, and the bare lines in the
// message log.
TEST_P(EngineLinkTest, QueryAnsweredReturnsValueLogsTrafficAndReportsOnline) {
    ASSERT_TRUE(w.command.SetValue(CommandTable::kGA, 100, 2500));
    w.log.terminal.clear();
    w.log.messages.clear();
    w.notifier.SetOffline();
    w.strip.pictures.clear();

    int32_t value = -1;
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(value, 100);
    EXPECT_TRUE(w.notifier.IsOnline());
    EXPECT_EQ(w.strip.pictures, std::vector<int>{kPictureOnline});
    EXPECT_EQ(w.log.terminal, (std::vector<std::string>{"Tx: GA?", "Rx: GA=100"}));
    EXPECT_EQ(w.log.messages, (std::vector<std::string>{"GA?", "GA=100"}));
    EXPECT_TRUE(w.sink.messages.empty());

    std::string model;
    EXPECT_TRUE(w.command.QueryStringValue(CommandTable::kMD, 2500, model));
    EXPECT_EQ(model, "QR-880X-SLK");
}

TEST_P(EngineLinkTest, SetTextSendsTextAndReplyTextComesBackAsSent) {
    for (const char* id : {"cam a", "NEW OWner", "Line3,Cam7"}) {
        EXPECT_TRUE(w.command.SetText(kUD, id, 2500));
        EXPECT_EQ(w.Sent().back(), std::string("UD=") + id);
        std::string text;
        EXPECT_TRUE(w.command.QueryStringValue(kUD, 2500, text));
        EXPECT_EQ(text, id) << "case, blanks and the comma are the camera's";
    }
}

// The stray HB? makes the HB reply still pending when GA? goes out. The query by id takes that
// first line and sees the wrong mnemonic. It reports it under caption <1>, leaves value at 0 and
// does not touch the online picture.
TEST_P(EngineLinkTest, StaleLineNamingAnotherCommandIsRejectedWithStateUnchanged) {
    int32_t hb = -1, ga = -1;
    ASSERT_TRUE(w.command.QueryValue(kHB, 2500, hb));
    ASSERT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, ga));
    // A reply that is still on its way when the next request starts is taken as that request's
    // reply; the query by id rejects it by its mnemonic.
    w.command.SendLine("HB?\r\n");
    w.strip.pictures.clear();

    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(value, 0);
    ExpectOneMessage(w.sink, "HB=" + std::to_string(hb) + " for GA?", "Communication Error<1>");
    EXPECT_TRUE(w.strip.pictures.empty()) << "the online state must not be touched";

    // The GA reply that followed is the next request's first line: the query text takes it.
    int32_t late = -1;
    // QueryText takes the first line whatever it names, so the pending GA reply answers PE? and
    // yields GA's value.
    EXPECT_TRUE(w.command.QueryText("PE?\r\n", 2500, true, late));
    EXPECT_EQ(late, ga);
    EXPECT_EQ(w.Received().back(), "GA=" + std::to_string(ga));
}

// A refused set is still an answer from the camera. The state therefore goes online while the
// refusal text is shown under caption <2>.
TEST_P(EngineLinkTest, RefusedSetShowsCameraTextAndReportsOnline) {
    w.notifier.SetOffline();
    w.strip.pictures.clear();
    EXPECT_FALSE(w.command.SetValue(kTMP0, 5, 2500));  // read-only on the camera
    ExpectOneMessage(w.sink, "ERR Read only", "Communication Error<2>");
    EXPECT_TRUE(w.notifier.IsOnline());
    EXPECT_EQ(w.strip.pictures, std::vector<int>{kPictureOnline});
}

// The reply to the stray GA? arrives during SetValue's completion wait and is taken as the
// completion reply. Since it is no completion, it is shown as the refusal.
TEST_P(EngineLinkTest, LateLineTakenByCompletionWait) {
    w.command.SendLine("GA?\r\n");
    EXPECT_FALSE(w.command.SetValue(kPE, 1, 2500));
    ASSERT_EQ(w.sink.messages.size(), 1u);
    EXPECT_EQ(w.sink.messages[0].caption, "Communication Error<2>");
    EXPECT_EQ(w.sink.messages[0].text.rfind("GA=", 0), 0u) << w.sink.messages[0].text;
}

// An id with no table entry fails every request kind before anything is written. Value becomes 0,
// text is emptied, and there is no message and no online change.
TEST_P(EngineLinkTest, UnassignedIdSendsNothingAndChangesNothing) {
    w.notifier.SetOnline();
    w.strip.pictures.clear();
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(kUnassigned, 2500, value));
    EXPECT_EQ(value, 0);
    std::string text = "x";
    EXPECT_FALSE(w.command.QueryStringValue(kUnassigned, 2500, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(w.command.SetValue(kUnassigned, 5, 2500));
    EXPECT_FALSE(w.command.SetText(kUnassigned, "5", 2500));
    EXPECT_TRUE(w.Sent().empty());
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_TRUE(w.strip.pictures.empty());
    // Checked only when the world exposes a simulated camera object for its link.
    if (sim::Camera* camera = w.Camera()) {
        EXPECT_TRUE(camera->ReceivedLines().empty());
    }
    // Nothing reached the camera: the next request's first line is its own reply.
    int32_t ga = -1;
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, ga));
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST_P(EngineLinkTest, QueryTextTakesFirstLineAndReadsValueWithAutomaticBase) {
    // A reply without "=" or "?" still counts as an answer: true and 0.
    int32_t value = -1;
    // Any first line counts as an answer to QueryText. "ERR Unknown command" has no operator, so
    // the call returns true with value 0, online, and no box.
    EXPECT_TRUE(w.command.QueryText("FOO?\r\n", 2500, true, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(w.Received().back(), "ERR Unknown command");
    EXPECT_TRUE(w.notifier.IsOnline());
    EXPECT_TRUE(w.sink.messages.empty());

    ASSERT_TRUE(w.command.SetValue(CommandTable::kGA, 8, 2500));
    // After "=", the number is read with an automatic base; the fault tests below cover octal and
    // hex.
    EXPECT_TRUE(w.command.QueryText("GA?\r\n", 2500, true, value));
    EXPECT_EQ(value, 8);
}

TEST_P(EngineLinkTest, SilenceTimesOutAfterTheTimeOut) {
    // A line without its end never reaches the camera's parser: nothing comes back.
    w.notifier.SetOnline();
    w.strip.pictures.clear();
    int32_t value = -1;
    auto start = Clock::now();
    // A line without CR LF gets no reply. With reportOffline false, the time-out leaves the online
    // state and pictures alone.
    EXPECT_FALSE(w.command.QueryText("GA?", 1000, false, value));
    int64_t elapsed = MsSince(start);
    EXPECT_GE(elapsed, 950);
    EXPECT_LE(elapsed, 2000);
    EXPECT_TRUE(w.strip.pictures.empty()) << "reportOffline false leaves the state alone";

    start = Clock::now();
    // An empty request gets no reply either. With reportOffline true, the time-out turns the state
    // offline.
    EXPECT_FALSE(w.command.QueryText("", 1000, true, value));
    elapsed = MsSince(start);
    EXPECT_GE(elapsed, 950);
    EXPECT_LE(elapsed, 2000);
    EXPECT_FALSE(w.notifier.IsOnline());

    // A completion wait with nothing sent.
    w.notifier.SetOnline();
    // The busy indicator is begun and ended exactly once around the wait, even though the wait
    // fails.
    BusyRecorder busy;
    w.command.SetBusyIndicator(&busy);
    start = Clock::now();
    EXPECT_FALSE(w.command.WaitComplete(1000));
    elapsed = MsSince(start);
    EXPECT_GE(elapsed, 950);
    EXPECT_LE(elapsed, 2000);
    EXPECT_FALSE(w.notifier.IsOnline());
    EXPECT_EQ(busy.begins, 1);
    EXPECT_EQ(busy.ends, 1);
    EXPECT_TRUE(w.sink.messages.empty());
    w.command.SetBusyIndicator(nullptr);
}

// Lines arriving without a request are collected by the timer into the received log and a queue.
// TakeLine empties that queue in order and returns "" once it is empty.
TEST_P(EngineLinkTest, TimerCollectsAndLogsUnsolicitedLines) {
    ASSERT_TRUE(w.command.SetValue(CommandTable::kGA, 7, 2500));
    ASSERT_TRUE(w.command.SetValue(kPE, 1, 2500));
    w.log.terminal.clear();
    // Lines the camera sends between requests (here: answers nobody waits for).
    w.command.SendLine("GA?\r\nPE?\r\n");
    w.RunTimerUntilReceived(2, 2000);
    EXPECT_EQ(w.Received(), (std::vector<std::string>{"GA=7", "PE=1"}));
    EXPECT_EQ(w.command.TakeLine(), "GA=7");
    EXPECT_EQ(w.command.TakeLine(), "PE=1");
    EXPECT_EQ(w.command.TakeLine(), "");

    // Collected lines do not confuse the next request: it starts with ClearReceive.
    w.command.SendLine("PE?\r\n");
    // The third line waits in the collected queue. The GA query still reads its own reply, 7, with
    // no box.
    w.RunTimerUntilReceived(3, 2000);
    int32_t ga = -1;
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, ga));
    EXPECT_EQ(ga, 7);
    EXPECT_TRUE(w.sink.messages.empty());
}

// A pass's event-loop turn runs once, after the request has left and before its reply is
// taken; the engine's timer may collect the reply meanwhile, and a request from inside the turn
// sends nothing (it would throw the reply under way away).
TEST_P(EngineLinkTest, WaitTurnRunsOnceWhileTheReplyIsOnTheWay) {
    // The 100 ms sleep gives the reply time to arrive, so the OnTimer call inside the turn has a
    // line to collect. The outer query must still end with GA=100, and only GA? may ever be sent.
    ASSERT_TRUE(w.command.SetValue(CommandTable::kGA, 100, 2500));
    w.log.terminal.clear();
    int turns = 0;
    std::vector<std::string> sentWhenTurned;
    bool nestedSent = true;
    w.command.SetWaitTurn([&] {
        ++turns;
        sentWhenTurned = w.Sent();
        std::this_thread::sleep_for(milliseconds(100));
        w.command.OnTimer();
        int32_t hb = -1;
        nestedSent = w.command.QueryValue(kHB, 2500, hb);
    });
    int32_t value = -1;
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(value, 100);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(sentWhenTurned, std::vector<std::string>{"GA?"});
    EXPECT_FALSE(nestedSent);
    EXPECT_EQ(w.Sent(), std::vector<std::string>{"GA?"});
    EXPECT_EQ(w.Received(), std::vector<std::string>{"GA=100"});
    // Taken: the next request runs no turn.
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(w.sink.messages.empty());
}

// Runs every link test over the pty and the two simulated Camera Link libraries, naming each
// instance after its link.
INSTANTIATE_TEST_SUITE_P(Links, EngineLinkTest,
                         ::testing::Values(Link::kPty, Link::kCl11, Link::kCl2001),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             return std::string(LinkName(info.param));
                         });

// ----- The failure table through the pseudo-terminal, with the camera's faults ----------------

class EngineFaultTest : public ::testing::Test {
protected:
    // Fault injection is reached through the pty link's simulated camera. camera() dereferences it
    // without a check, relying on SetUp having opened the world.
    EngineWorld w{Link::kPty};
    sim::Camera& camera() { return *w.Camera(); }
    void SetUp() override { ASSERT_TRUE(w.Opened()); }
};

// kWrongMnemonic makes the camera answer GA? with HB in place of GA, keeping the value 3. The
// engine shows "HB=3 for GA?", raises no picture and stays online.
TEST_F(EngineFaultTest, ReplyForAnotherCommandShowsItForTheQuery) {
    camera().Evaluate("GA=3");
    camera().SetFault(MakeFault(sim::FaultKind::kWrongMnemonic, "GA", "HB"));
    w.notifier.SetOnline();
    w.strip.pictures.clear();
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    ExpectOneMessage(w.sink, "HB=3 for GA?", "Communication Error<1>");
    EXPECT_TRUE(w.strip.pictures.empty());
    EXPECT_TRUE(w.notifier.IsOnline());
}

// QueryValue needs at least one digit after "=". "&H1F" reads as hex 31, "-7" as -7, and "1,200"
// reads up to the comma as 1. A failure leaves 0, shows one caption <1> box, and sets LastFailure
// to "answered <reply> (no number)".
TEST_F(EngineFaultTest, ANumberReplyWithoutADigitIsRefusedLikeAnotherCommandsReply) {
    const struct {
        const char* reply;
        bool ok;
        int32_t value;
    } cases[] = {
        {"GA=\x01\x02\x7f", false, 0}, {"GA=", false, 0},  {"GA=abc", false, 0},
        {"GA=&H", false, 0},          {"GA=&H1F", true, 31}, {"GA=-7", true, -7},
        {"GA=1,200", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        w.sink.Clear();
        camera().SetFault(MakeFault(sim::FaultKind::kError, "GA", c.reply, 0, 1));
        w.notifier.SetOnline();
        int32_t value = -1;
        EXPECT_EQ(w.command.QueryValue(CommandTable::kGA, 1000, value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(w.sink.messages.size(), c.ok ? 0u : 1u);
        if (!c.ok) {
            EXPECT_EQ(w.sink.messages[0].caption, "Communication Error<1>");
            EXPECT_EQ(w.command.LastFailure(), std::string("answered ") + c.reply + " (no number)");
        }
    }
}

// QueryNumber accepts only a reply naming the given mnemonic, in any case and with blanks around
// "=", whose value is a whole number. Letters or a comma part after the digits fail. A failure
// sets LastFailure to "answered <reply>" and shows no box. It leaves the online picture untouched,
// since the camera did answer.
TEST_F(EngineFaultTest, QueryNumberTakesOnlyTheAskedMnemonicWithAWholeNumber) {
    const struct {
        const char* reply;
        bool ok;
        int32_t value;
    } cases[] = {
        {"LUTSR=132", true, 132},          {"LUTSR=0x10", true, 16},
        {"lutsr = 7", true, 7},            {"ERR Unknown command", false, 0},
        {"LUTSG=3", false, 0},             {"LUTSR=", false, 0},
        {"LUTSR=12abc", false, 0},         {"LUTSR=1,2", false, 0},
        {"LUTSR?", false, 0},              {"EVENT 1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        camera().SetFault(MakeFault(sim::FaultKind::kError, "LUTSR", c.reply, 0, 1));
        w.notifier.SetOnline();
        w.strip.pictures.clear();
        int32_t value = -1;
        EXPECT_EQ(w.command.QueryNumber("LUTSR?\r\n", "LUTSR", 1000, true, value), c.ok);
        EXPECT_EQ(value, c.value);
        if (!c.ok) {
            EXPECT_EQ(w.command.LastFailure(), std::string("answered ") + c.reply);
            EXPECT_TRUE(w.strip.pictures.empty()) << "the camera did answer";
        }
    }
    EXPECT_TRUE(w.sink.messages.empty()) << "no box: the caller reports it";
}

// With the camera silent, an override of 200 ms caps every request kind, even SetValue's 40000.
// Each fails within 1.5 s with "no reply within 200 ms". Setting 0 removes the override.
TEST_F(EngineFaultTest, TheTimeOutOverrideHoldsForEveryKindOfRequest) {
    camera().SetFault(MakeFault(sim::FaultKind::kSilence, "*"));
    w.command.SetTimeoutOverrideMs(200);
    int32_t value = 0;
    std::string text;
    const std::function<bool()> requests[] = {
        [&] { return w.command.QueryValue(CommandTable::kGA, 10000, value); },
        [&] { return w.command.QueryStringValue(kUD, 10000, text); },
        [&] { return w.command.QueryText("PE?\r\n", 10000, true, value); },
        [&] { return w.command.QueryNumber("LUTSR?\r\n", "LUTSR", 10000, true, value); },
        [&] { return w.command.SetValue(CommandTable::kGA, 5, 40000); },
        [&] { return w.command.SetText(kUD, "X", 10000); },
    };
    for (const auto& request : requests) {
        const auto start = Clock::now();
        EXPECT_FALSE(request());
        EXPECT_LT(MsSince(start), 1500);
        EXPECT_EQ(w.command.LastFailure(), "no reply within 200 ms");
    }
    w.command.SetTimeoutOverrideMs(0);
    const auto start = Clock::now();
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 600, value));
    EXPECT_GE(MsSince(start), 550) << "without the override the caller's time-out holds";
}

// A silent camera makes both a query and a set wait the full second, then go offline without a box
// and leave value at 0. The camera still received both lines.
TEST_F(EngineFaultTest, NoReplyReturnsAfterTheTimeOutOffline) {
    camera().SetFault(MakeFault(sim::FaultKind::kSilence, "*"));
    w.notifier.SetOnline();
    int32_t value = -1;
    auto start = Clock::now();
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 1000, value));
    int64_t elapsed = MsSince(start);
    EXPECT_GE(elapsed, 950);
    EXPECT_LE(elapsed, 2000);
    EXPECT_FALSE(w.notifier.IsOnline());
    EXPECT_EQ(value, 0);

    w.notifier.SetOnline();
    start = Clock::now();
    EXPECT_FALSE(w.command.SetValue(CommandTable::kGA, 5, 1000));
    elapsed = MsSince(start);
    EXPECT_GE(elapsed, 950);
    EXPECT_LE(elapsed, 2000);
    EXPECT_FALSE(w.notifier.IsOnline());
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_EQ(camera().ReceivedLines(), (std::vector<std::string>{"GA?", "GA=5"}));
}

TEST_F(EngineFaultTest, CompletionAcceptedInAnyCaseAndWithTextAfterIt) {
    // A completion reply is matched without regard to case and may carry text after the word.
    // "Complete." and "COMPLETED OK" both succeed and set the state online.
    for (const char* reply : {"COMPLETE", "complete", "Complete.", "COMPLETED OK"}) {
        SCOPED_TRACE(reply);
        camera().SetFault(MakeFault(sim::FaultKind::kError, "GA", reply));
        w.notifier.SetOffline();
        EXPECT_TRUE(w.command.SetValue(CommandTable::kGA, 5, 1000));
        EXPECT_TRUE(w.notifier.IsOnline());
    }
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_EQ(camera().ReceivedLines().back(), "GA=5");
}

TEST_F(EngineFaultTest, ErrorReplyToSetIsShownUnderCaption2AndOnline) {
    // "ERROR" is no completion, so the set fails and shows it under caption <2>. The state still
    // goes online because the camera answered.
    camera().SetFault(MakeFault(sim::FaultKind::kError, "GA", "ERROR"));
    w.notifier.SetOffline();
    EXPECT_FALSE(w.command.SetValue(CommandTable::kGA, 5, 1000));
    ExpectOneMessage(w.sink, "ERROR", "Communication Error<2>");
    EXPECT_TRUE(w.notifier.IsOnline());
    EXPECT_EQ(camera().ReceivedLines(), std::vector<std::string>{"GA=5"});
}

TEST_F(EngineFaultTest, OverflowShowsOneMessageAndTheNextLineIsIntact) {
    camera().Evaluate("GA=42");
    // The overflow fault hits one reply. It gives a single box captioned "Communication Error"
    // with no number, and the next query reads GA=42 normally.
    camera().SetFault(MakeFault(sim::FaultKind::kOverflow, "GA", "", 0, 1));
    w.notifier.SetOnline();
    w.strip.pictures.clear();
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 500, value));
    ExpectOneMessage(w.sink, "RS-232C receiving buffer overflowed", "Communication Error");

    w.sink.Clear();
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 2500, value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(w.sink.messages.empty());
}

TEST_F(EngineFaultTest, LateReplyAfterTimeOutIsTakenByTheNextRequest) {
    camera().Evaluate("GA=17");
    // A reply delayed 600 ms outlives the 200 ms time-out. WaitForData holds the test until that
    // late line is in the port, so the next request is sure to meet it.
    camera().SetFault(MakeFault(sim::FaultKind::kDelay, "GA", "", 600, 1));
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 200, value));
    EXPECT_FALSE(w.notifier.IsOnline());
    ASSERT_TRUE(w.channel.WaitForData(10000));  // the late reply is waiting in the port

    // Query by id: rejected by its mnemonic.
    EXPECT_FALSE(w.command.QueryValue(kPE, 2500, value));
    ExpectOneMessage(w.sink, "GA=17 for PE?", "Communication Error<1>");

    // Query text: the first line after the request is the answer, whatever it names.
    camera().SetFault(MakeFault(sim::FaultKind::kDelay, "GA", "", 600, 1));
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 200, value));
    ASSERT_TRUE(w.channel.WaitForData(10000));
    EXPECT_TRUE(w.command.QueryText("PE?\r\n", 2500, true, value));
    EXPECT_EQ(value, 17);
}

TEST_F(EngineFaultTest, LateFaultReplyLandsInTheFollowingRequest) {
    camera().Evaluate("GA=9");
    // kLate makes the GA reply miss the 300 ms wait. It then lands in the PE set's completion
    // wait, where it is shown as the refusal text.
    camera().SetFault(MakeFault(sim::FaultKind::kLate, "GA", "", 0, 1));
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 300, value));
    w.sink.Clear();
    EXPECT_FALSE(w.command.SetValue(kPE, 1, 2500));
    ExpectOneMessage(w.sink, "GA=9", "Communication Error<2>");
}

TEST_F(EngineFaultTest, GarbageReplyToQueryIsShownAsReceived) {
    // Blanks are removed in the rejection text: "Bad Thing 1" becomes "BadThing1 for GA?".
    camera().SetFault(MakeFault(sim::FaultKind::kError, "GA", "Bad Thing 1"));
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 1000, value));
    // The reply's text without blanks, in its own letter case.
    ExpectOneMessage(w.sink, "BadThing1 for GA?", "Communication Error<1>");
}

TEST_F(EngineFaultTest, QueryTextAnsweredWithoutOperatorIsZeroAndOctalReadsAsOctal) {
    struct Case {
        const char* reply;
        int32_t value;
    };
    // "010" reads as octal 8 and "0x1F" as 31. "99999999999" is held at 2147483647, and "HELLO"
    // without an operator gives 0. Every case returns true with no box.
    for (const Case& c : {Case{"HELLO", 0}, Case{"GA=010", 8}, Case{"GA=0x1F", 31},
                          Case{"GA=-12", -12}, Case{"GA=99999999999", 2147483647}}) {
        SCOPED_TRACE(c.reply);
        camera().SetFault(MakeFault(sim::FaultKind::kError, "GA", c.reply));
        int32_t value = -1;
        EXPECT_TRUE(w.command.QueryText("GA?\r\n", 1000, true, value));
        EXPECT_EQ(value, c.value);
    }
    EXPECT_TRUE(w.sink.messages.empty());
}

}  // namespace
}  // namespace zz::test

namespace zz::test {
namespace {

// ----- Unattended: no timer between requests (the command-line tool) ------------------------

class UnattendedEngineTest : public ::testing::Test {
protected:
    // The same pty world, but unattended: no timer runs between requests, so leftover lines reach
    // the engine only at the next request.
    EngineWorld w{Link::kPty};
    sim::Camera& camera() { return *w.Camera(); }
    void SetUp() override {
        ASSERT_TRUE(w.Opened());
        w.command.SetUnattended(true);
    }
};

// Unattended, the extra EVENT line is logged and dropped when the next request starts, so PE gets
// its own reply. Attended, the same line becomes PE's reply and is rejected as "EVENT8 for PE?".
TEST_F(UnattendedEngineTest, LineNobodyAskedForIsLoggedAndDroppedBeforeTheNextRequest) {
    camera().Evaluate("GA=5");
    camera().SetFault(MakeFault(sim::FaultKind::kUnsolicited, "GA", "EVENT 7", 0, 1));
    int32_t value = -1;
    ASSERT_TRUE(w.command.QueryValue(CommandTable::kGA, 1000, value));
    ASSERT_TRUE(w.channel.WaitForData(10000));  // the extra line is in the port now
    EXPECT_TRUE(w.command.QueryValue(kPE, 1000, value));
    EXPECT_TRUE(w.sink.messages.empty());
    const std::vector<std::string> rx = w.Received();
    EXPECT_NE(std::find(rx.begin(), rx.end(), "EVENT 7"), rx.end());

    // Attended, the same line is the next request's reply (the timer would have taken it).
    w.command.SetUnattended(false);
    camera().SetFault(MakeFault(sim::FaultKind::kUnsolicited, "GA", "EVENT 8", 0, 1));
    ASSERT_TRUE(w.command.QueryValue(CommandTable::kGA, 1000, value));
    ASSERT_TRUE(w.channel.WaitForData(10000));
    EXPECT_FALSE(w.command.QueryValue(kPE, 1000, value));
    ExpectOneMessage(w.sink, "EVENT8 for PE?", "Communication Error<1>");
}

TEST_F(UnattendedEngineTest, ReplyArrivingAfterTheTimeOutIsDroppedInTheGuardTime) {
    camera().Evaluate("GA=17");
    // The reply comes 300 ms after GA?, 50 ms past the 250 ms time-out. It lands in the next
    // request's guard time, which drops it, so PE succeeds and LastFailure is emptied.
    camera().SetFault(MakeFault(sim::FaultKind::kDelay, "GA", "", 300, 1));
    int32_t value = -1;
    EXPECT_FALSE(w.command.QueryValue(CommandTable::kGA, 250, value));
    EXPECT_EQ(w.command.LastFailure(), "no reply within 250 ms");
    // The GA reply lands 50 ms into the next request's guard time and is dropped there.
    EXPECT_TRUE(w.command.QueryValue(kPE, 1000, value));
    EXPECT_TRUE(w.sink.messages.empty());
    EXPECT_EQ(w.command.LastFailure(), "");
}

TEST_F(UnattendedEngineTest, NulByteEndsTheReplyText) {
    // The explicit length keeps the NUL and "B" in the fault text. The engine's reply text stops
    // at the NUL, giving "ERR A" in both the box and LastFailure.
    camera().SetFault(MakeFault(sim::FaultKind::kError, "GA", std::string("ERR A\0B", 7), 0, 1));
    EXPECT_FALSE(w.command.SetValue(CommandTable::kGA, 1, 1000));
    ExpectOneMessage(w.sink, "ERR A", "Communication Error<2>");
    EXPECT_EQ(w.command.LastFailure(), "refused: ERR A");
}

TEST_F(UnattendedEngineTest, HungUpLineFailsAtOnceAndSendsNothing) {
    // The camera hangs up after one line: the first query succeeds, and later ones fail until the
    // engine marks the line down.
    camera().SetFault([] {
        sim::Fault f;
        f.kind = sim::FaultKind::kDisconnect;
        f.afterLines = 1;
        return f;
    }());
    int32_t value = -1;
    EXPECT_TRUE(w.command.QueryValue(CommandTable::kGA, 1000, value));
    const auto start = Clock::now();
    // Up to five PE queries, stopping as soon as LineDown reports true. After that, requests fail
    // at once without sending, all within 1.5 s of the start.
    for (int i = 0; i < 5 && !w.command.LineDown(); ++i) {
        EXPECT_FALSE(w.command.QueryValue(kPE, 1000, value));
    }
    EXPECT_TRUE(w.command.LineDown());
    EXPECT_EQ(w.command.LastFailure(), "the line to the camera is down");
    const size_t sent = w.Sent().size();
    EXPECT_FALSE(w.command.SetValue(kPE, 1, 1000));
    EXPECT_EQ(w.Sent().size(), sent) << "nothing is sent once the line is down";
    EXPECT_LT(MsSince(start), 1500);
}

}  // namespace
}  // namespace zz::test
