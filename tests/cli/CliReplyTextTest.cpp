// zadizavu-cli and the camera's reply texts: texts come back as the camera sent them, numbers
// without a digit are no reading, and every verb says what went wrong and keeps to --timeout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/CliProcess.h"
#include "sim/SimulatedPort.h"
#include "support/EngineWorld.h"
#include "support/TextLines.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Builds an error fault for one mnemonic whose text goes back as the whole reply; e.g. Reply("MD",
// "MD=qr-880x-slk") makes the model query answer with a lower-case name.
sim::Fault Reply(const std::string& mnemonic, const std::string& text) {
    sim::Fault f;
    f.kind = sim::FaultKind::kError;  // the text replaces the camera's own reply
    f.mnemonic = mnemonic;
    f.text = text;
    return f;
}

class CliReplyText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
        ASSERT_TRUE(camera.IsReady()) << camera.LastError();
    }
    // A run against the camera of this test.
    CliResult Run(std::vector<std::string> args) {
        // --port and the device path go first, so the verb and its arguments follow the options.
        args.insert(args.begin(), {"--port", camera.DevicePath()});
        // Each run reads and writes settings in this test's temporary folder instead of the
        // user's.
        return RunCli(args, {{"ZADIZAVU_SETTINGS", dir.File("s.conf").string()}});
    }
    sim::Camera& Cam() { return camera.Camera(); }

    TempDir dir{"zz-cli-text"};
    sim::SimulatedPort camera{0};
};

// Each id is written, checked in the camera's UD text, then read back by user-id with a trailing
// newline and by get as UD=<id>; the ids cover blanks, mixed case and commas.
TEST_F(CliReplyText, AUserIdWithBlanksLowerCaseAndACommaRoundTrips) {
    for (const char* id : {"NEW OWner", "Line3,Cam7", "a b,c d"}) {
        CliResult r = Run({"user-id", id});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Cam().Text("UD"), id);
        r = Run({"user-id"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string(id) + "\n");
        r = Run({"get", "UD"});
        EXPECT_EQ(r.out, std::string("UD=") + id + "\n");
    }
}

// info must print the firmware text, the lower-case model name and the comma'd user id unchanged,
// and identify must still map that name to model 0 with 2464 x 2056.
TEST_F(CliReplyText, InfoShowsTextsAsSentAndTheModelIsStillIdentified) {
    Cam().SetFirmwareVersion("2.1.0.3 beta-c");
    Cam().Evaluate("UD=Owner, Line 3");
    Cam().SetFault(Reply("MD", "MD=qr-880x-slk"));
    const CliResult r = Run({"info"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "Firmware Version: 2.1.0.3 beta-c\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "Model Name: qr-880x-slk\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "User ID: Owner, Line 3\n")) << r.out;
    EXPECT_FALSE(Contains(r.err, "Unsupported model")) << r.err;

    const CliResult id = Run({"identify"});
    EXPECT_EQ(id.status, 0) << id.err;
    EXPECT_EQ(id.out, "qr-880x-slk\nmodel 0\n2464 x 2056\n");
}

// Three kinds of bad answer at once: an error text for ID?, another mnemonic's reply (UD=x) for
// FPVN?, and silence for XMLVR? bounded by --timeout 300. Each must be reported with what came
// back, and info exits 1.
TEST_F(CliReplyText, InfoSaysWhatCameBackForAFieldWithoutAValidAnswer) {
    Cam().SetFault(Reply("ID", "ERR Unknown command"));
    Cam().SetFault(Reply("FPVN", "UD=x"));
    sim::Fault silent;
    silent.kind = sim::FaultKind::kSilence;
    silent.mnemonic = "XMLVR";
    Cam().SetFault(silent);
    const CliResult r = Run({"--timeout", "300", "info"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "zadizavu-cli: ID?: answered ERR Unknown command\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zadizavu-cli: FPVN?: answered UD=x\n")) << r.err;
    EXPECT_TRUE(Contains(r.err, "zadizavu-cli: XMLVR?: no reply within 300 ms\n")) << r.err;
    EXPECT_FALSE(Contains(r.err, "no answer to ID?")) << r.err;

    Cam().ClearFaults();
    Cam().SetFault(Reply("UD", "ERR Busy"));
    const CliResult ud = Run({"user-id"});
    EXPECT_EQ(ud.status, 1);
    // The expected message carries the camera's "ERR Busy" with its blank dropped, and no generic
    // "no answer" text.
    EXPECT_TRUE(Contains(ud.err, "ERRBusy for UD?")) << ud.err;
    EXPECT_FALSE(Contains(ud.err, "no answer")) << ud.err;
}

TEST_F(CliReplyText, JsonStaysValidWhenTheCameraSendsBrokenUtf8) {
    // The bytes \xc3 and \xff break UTF-8 in the user id; the JSON must still parse, and modelName
    // comes from the camera's own unfaulted model reply.
    Cam().SetFault(Reply("UD", "UD=caf\xc3 line\xff"));
    const CliResult r = Run({"--json", "info"});
    EXPECT_EQ(r.status, 0) << r.err;
    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(r.out)) << r.out;
    EXPECT_EQ(doc["modelName"], "QR-880X-SLK");
}

TEST_F(CliReplyText, ANumberWithoutADigitIsAFailedReadAndSaveWritesNothing) {
    // The reply holds control bytes and no digit, so get must exit 1 and print nothing rather than
    // a zero.
    Cam().SetFault(Reply("FGA", "FGA=\x01\x02\x03"));
    const CliResult get = Run({"get", "FGA"});
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.out, "") << "no FGA=0";
    EXPECT_TRUE(Contains(get.err, "Communication Error<1>")) << get.err;

    const fs::path file = dir.File("a.cam");
    // The file is filled first, so the check below shows that a failed save leaves an existing
    // file untouched.
    std::ofstream(file) << "kept\n";
    const CliResult save = Run({"save", file.string()});
    EXPECT_EQ(save.status, 1);
    EXPECT_TRUE(Contains(save.err, "FGA")) << save.err;
    EXPECT_TRUE(Contains(save.err, "nothing saved")) << save.err;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
}

// ---- --timeout reaches every verb ------------------------------------------------------------

class CliTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
        ASSERT_TRUE(fs::exists(SimBinary())) << SimBinary() << " is not built";
    }
    // The process id keeps link names apart when several test processes run at once.
    std::string UniqueLink(const std::string& name) {
        return (dir.Path() / (name + "-" + std::to_string(::getpid()))).string();
    }
    // Writes in binary mode so CR LF line ends stay as given, and returns the file's path.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.File(name), std::ios::binary) << bytes;
        return dir.File(name).string();
    }

    TempDir dir{"zz-cli-timeout"};
};

TEST_F(CliTimeoutTest, EverySilentRequestEndsWithinTheTimeOut) {
    std::string table;
    // 32 lines of 100 make up the table that the lut write case sends.
    for (int i = 0; i < 32; ++i) table += "100\n";
    const std::string lut = WriteFile("lut.txt", table);
    const std::string cam = WriteFile("one.cam", "TA=2\r\n");
    const std::string out = dir.File("out.cam").string();
    constexpr int kTimeoutMs = 200;
    // Each verb meets one silent request; without --timeout it would wait 1000 to 10000 ms.
    const struct {
        const char* silent;  // the fault's mnemonic or whole request
        std::vector<std::string> verb;
        bool namesIt = true;  // exit status 1, and the time-out named on standard error
    } cases[] = {
        {"GA", {"get", "GA"}},
        {"GA", {"set", "GA=1"}},
        {"MD", {"identify"}},
        {"VN", {"info"}},
        {"UD", {"user-id"}},
        {"UD", {"user-id", "X"}},
        {"SA", {"store-settings", "--area", "1"}},
        {"SA00", {"store-settings", "--factory"}},
        {"LD", {"load-settings", "--area", "1"}},
        {"MD", {"save", out}},
        {"MD", {"read-all"}},
        {"TA", {"load", cam}},
        {"LUTSG", {"lut", "read", "G"}},
        {"LUTSG", {"lut", "write", "G", lut}},
        // A page's write: the pages report a failed write in their own way.
        {"PE=5000", {"ui", "choose", "1337", "Timed", "type", "1338", "5000"}, false},
    };
    for (const auto& c : cases) {
        // e.g. {"store-settings", "--area", "1"} gives "store-settings --area" in the trace.
        const std::string name = c.verb[0] + (c.verb.size() > 1 ? " " + c.verb[1] : "");
        SCOPED_TRACE(name);
        // A fresh simulator per case, so only this case's silence fault is active.
        SimProcess sim(UniqueLink("t"), {"--fault", std::string("silence:") + c.silent});
        ASSERT_TRUE(sim.Ready());
        std::vector<std::string> args{"--port", sim.Link(), "--timeout",
                                      std::to_string(kTimeoutMs)};
        args.insert(args.end(), c.verb.begin(), c.verb.end());
        const auto start = Clock::now();
        // The harness allows 60 s, so a verb that ignores --timeout shows up as a run that takes
        // too long rather than as a kill.
        const CliResult r =
            RunCli(args, {{"ZADIZAVU_SETTINGS", dir.File("s.conf").string()}}, 60000);
        // The bound checked below is 200 + 1800 = 2000 ms.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // The program's start and the answered requests fit in the margin; a verb's own
        // time-out (2500 ms and more, 1000 for the model query) does not.
        EXPECT_LT(ms, kTimeoutMs + 1800) << r.err;
        // The page write case checks only the time, since the pages report a failed write in their
        // own way.
        if (c.namesIt) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(Contains(r.err, "within 200 ms")) << r.err;
        }
    }
}

}  // namespace
}  // namespace zz::test
