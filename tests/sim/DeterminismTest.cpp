// Same requests, same replies and transcript.
#include "SimFixture.h"

namespace zz::sim::test {
namespace {

// One run's replies in order, and the camera's transcript.
struct Session {
    std::vector<std::string> replies;
    std::string transcript;
};

// Each call builds its own port and faults, so two calls start from the same state.
Session Play() {
    const std::vector<std::string> script = {
        "MD?",    "GA=250",   "GA?",     "FGA=5000", "FGA?",   "HB=2",
        "WTC?",   "OFC=9999", "OFC?",    "SQW5=100", "SQW5?",  "LUTR=1,2",
        "LUTR?1", "LUTSR?",   "LUTSR?",  "LUTSG=7",  "LUTSG?", "AWB=1",
        "PGR?",   "BMRCW=1",  "BNUMG?",  "BMPXWB?2", "CE0=1",  "STRG=0",
        "CV0?",   "SA=1",     "CRS00=1", "GA?",      "LD=1",   "GA?",
        "XYZ?",   "GA=x",     "UD=a b",  "UD?",      "ID=X",   "ULCK=1515870810",
        "ID=Y",   "ID?",      "TMP0?",   "PE?",      "PE?",    "GA?"};
    SimulatedPort port(1);
    // PGR queries are answered under the name PGB.
    Fault wrong;
    wrong.kind = FaultKind::kWrongMnemonic;
    wrong.mnemonic = "PGR";
    wrong.text = "PGB";
    port.Camera().SetFault(wrong);
    // The first PE reply is held back until the next request.
    Fault late;
    late.kind = FaultKind::kLate;
    late.mnemonic = "PE";
    late.count = 1;
    port.Camera().SetFault(late);
    zz::test::PtyClient client;
    EXPECT_TRUE(client.Open(port.DevicePath()));
    Session run;
    for (const std::string& line : script) {
        EXPECT_TRUE(client.WriteLine(line));
        // A late reply is the only one that may not come at once.
        if (line == "PE?" && run.replies.back() != "late") {
            EXPECT_EQ(client.ReadLine(150), std::nullopt);
            run.replies.push_back("late");
            continue;
        }
        // "(none)" stands in for a missing reply, so both runs still compare entry by entry.
        run.replies.push_back(client.ReadLine(2000).value_or("(none)"));
    }
    // Because of that shift, the last GA? reply is still waiting after the loop.
    run.replies.push_back(client.ReadLine(2000).value_or("(none)"));
    run.transcript = port.Camera().TranscriptText(false);
    return run;
}

TEST(SimDeterminism, SameRequestsGiveSameRepliesAndTranscript) {
    const Session first = Play();
    const Session second = Play();
    EXPECT_EQ(first.replies, second.replies);
    EXPECT_EQ(first.transcript, second.transcript);
    EXPECT_EQ(first.replies.front(), "MD=QR-240X-HSLK");
    // The transcript records the PGR reply under the wrong name it was sent with.
    EXPECT_NE(first.transcript.find("Tx: PGB=104"), std::string::npos);
}

}  // namespace
}  // namespace zz::sim::test
