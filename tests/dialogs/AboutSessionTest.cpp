// The About window's logic against the simulated camera: the identity data with its
// placeholders, the device-version split and save, the XML version, the help files.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "DialogWorld.h"
#include "dialogs/AboutSession.h"
#include "support/RecordingOpener.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

using Pieces = std::array<std::string, 4>;

// Fixture that builds the About session lazily, so each test can first shape the simulated camera
// and call Reset before the session exists and sends anything.
class AboutSessionTest : public DialogWorld {
protected:
    AboutSession& About() {
        // The first call creates the session over the core's command and identity objects and the
        // recording sink. Later calls return the same instance, so a test's Read and Save calls
        // share one session.
        if (!about) about = std::make_unique<AboutSession>(core->command, core->identity, sink);
        return *about;
    }
    std::unique_ptr<AboutSession> about;
};

// The expected transcript fixes the query order: firmware, model, camera ID, FPGA, user ID, device
// version, then XML version. The ULCK value set below is never asked for.
TEST_F(AboutSessionTest, ReadsEveryFieldInOrder) {
    // Texts with lower case, blanks and commas come back as the camera sent them.
    Cam().SetFirmwareVersion("1.20.3.4 rc-b");
    Cam().SetFpgaVersion("9.8.7.6");
    Cam().SetXmlVersion(123);
    Cam().Evaluate("UD=Line3 Owner,B");
    Cam().Evaluate("DV=10.2.3.4");
    Cam().Evaluate("ULCK=1515870810");
    Cam().Evaluate("ID=CAM0000042");
    // Reset comes after the Evaluate calls, so the transcript and the sink hold only what Read
    // itself causes, not the setup writes.
    Reset();

    const AboutInfo info = About().Read();
    EXPECT_EQ(info.firmware, "1.20.3.4 rc-b");
    EXPECT_EQ(info.modelName, "QR-880X-SLK");
    EXPECT_EQ(info.cameraId, "CAM0000042");
    EXPECT_EQ(info.fpga, "9.8.7.6");
    EXPECT_EQ(info.userId, "Line3 Owner,B");
    EXPECT_EQ(info.deviceVersion, (Pieces{"10", "2", "3", "4"}));
    // XML version 123 is shown as its three decimal digits joined by full stops.
    EXPECT_EQ(info.xmlVersion, "1.2.3");
    EXPECT_TRUE(info.unanswered.empty());
    EXPECT_EQ(Received(),
              (std::vector<std::string>{"VN?", "MD?", "ID?", "FPVN?", "UD?", "DV?", "XMLVR?"}));
    EXPECT_TRUE(sink.messages.empty());
}

// When the first query, VN, gets no reply, Read stops at once. Every field keeps the placeholder
// of a default AboutInfo, and "VN?" is the only line sent.
TEST_F(AboutSessionTest, ACameraSilentOnVnLeavesEveryPlaceholder) {
    Cam().SetFault(MakeFault(sim::FaultKind::kSilence, "VN"));
    Reset();
    const AboutInfo info = About().Read();
    const AboutInfo placeholders;
    EXPECT_EQ(info.firmware, "?.?.?.?");
    EXPECT_EQ(info.modelName, "??????????");
    EXPECT_EQ(info.cameraId, "??????????");
    EXPECT_EQ(info.fpga, "?.?.?.?");
    EXPECT_EQ(info.userId, "????????????????");
    EXPECT_EQ(info.deviceVersion, (Pieces{"?", "?", "?", "?"}));
    EXPECT_EQ(info.xmlVersion, "?.?.?");
    EXPECT_EQ(info.unanswered, std::vector<std::string>{"VN"});
    EXPECT_EQ(Received(), std::vector<std::string>{"VN?"}) << "nothing else is asked";
}

// A refusal costs only its own field: the later XML query still runs, and 7 is shown as "0.0.7".
TEST_F(AboutSessionTest, AFieldTheCameraRefusesKeepsItsPlaceholderAndTheRestIsRead) {
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "FPVN", "ERR Unknown command"));
    Cam().SetXmlVersion(7);
    Reset();
    const AboutInfo info = About().Read();
    EXPECT_EQ(info.fpga, "?.?.?.?");
    EXPECT_EQ(info.xmlVersion, "0.0.7");
    EXPECT_EQ(info.modelName, "QR-880X-SLK");
    // The refused mnemonic is listed as unanswered, while the failure text keeps the camera's
    // actual reply.
    EXPECT_EQ(info.unanswered, std::vector<std::string>{"FPVN"});
    // What came back is kept for the report, not "no answer".
    EXPECT_EQ(info.failures, std::vector<std::string>{"answered ERR Unknown command"});
}

// The kError fault here makes MD answer with a chosen reply text. The model is still identified as
// 1 despite the lower case and the trailing blank, and the display keeps the text byte for byte.
TEST_F(AboutSessionTest, ALowerCaseOrSpacedModelNameIsIdentifiedAndShownAsSent) {
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "MD", "MD=qr-240x-hslk "));
    const AboutInfo info = About().Read();
    EXPECT_EQ(info.modelName, "qr-240x-hslk ");
    EXPECT_EQ(core->identity.Model(), 1);
    EXPECT_TRUE(info.unanswered.empty());
}

// A 12-character ID reply is cut to its first 10 characters for display.
TEST_F(AboutSessionTest, TheCameraIdShowsItsFirstTenCharacters) {
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "ID", "ID=ABCDEFGHIJKL"));
    EXPECT_EQ(About().Read().cameraId, "ABCDEFGHIJ");
}

// SplitDeviceVersion fills the four pieces only when the text has exactly three full stops; any
// other text leaves the pieces as the caller preset them. Empty pieces, as in "1..3.", stay empty
// strings.
TEST_F(AboutSessionTest, DeviceVersionNeedsExactlyThreeFullStops) {
    const struct {
        const char* reply;
        Pieces shown;
    } cases[] = {
        {"1.2.3", {"?", "?", "?", "?"}},     {"1.2.3.4.5", {"?", "?", "?", "?"}},
        {"10.2.3.4", {"10", "2", "3", "4"}}, {"1..3.", {"1", "", "3", ""}},
        {"", {"?", "?", "?", "?"}},
    };
    for (const auto& c : cases) {
        // The pieces are preset to placeholders because a rejected text leaves them untouched.
        Pieces pieces = {"?", "?", "?", "?"};
        AboutSession::SplitDeviceVersion(c.reply, pieces);
        EXPECT_EQ(pieces, c.shown) << c.reply;
    }
    // Through the camera too.
    for (const auto& c : {cases[0], cases[1], cases[2]}) {
        Cam().Evaluate(std::string("DV=") + c.reply);
        EXPECT_EQ(About().Read().deviceVersion, c.shown) << c.reply;
    }
}

TEST_F(AboutSessionTest, XmlVersionShowsAsThreeDigits) {
    const struct {
        int value;
        const char* shown;
    } cases[] = {{7, "0.0.7"}, {45, "0.4.5"}, {123, "1.2.3"}, {0, "0.0.0"}};
    // The value is padded to three digits: 45 gives "0.4.5" and 0 gives "0.0.0".
    for (const auto& c : cases) EXPECT_EQ(AboutSession::FormatXmlVersion(c.value), c.shown);
    Cam().SetXmlVersion(7);
    EXPECT_EQ(About().Read().xmlVersion, "0.0.7");
}

// Saving joins the four shown pieces with full stops into a single "DV=" write, then reports
// completion with an information box.
TEST_F(AboutSessionTest, TheDeviceVersionIsSavedAsShown) {
    Cam().Evaluate("DV=10.2.3.4");
    Pieces shown = About().Read().deviceVersion;
    // The Reset between Read and Save leaves only the DV write in the transcript.
    Reset();
    ASSERT_TRUE(About().SaveDeviceVersion(shown));
    EXPECT_EQ(Received(), std::vector<std::string>{"DV=10.2.3.4"});
    EXPECT_EQ(Cam().Text("DV"), "10.2.3.4");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Writing the Device Version has been completed."});
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Information);
}

TEST_F(AboutSessionTest, WhatTheCameraSentIsSavedBackAsShown) {
    // This is a round trip: whatever Read split from the camera's text, including letters, blanks
    // and empty pieces, must be rejoined to exactly that text.
    for (const char* version : {"1.0.0.B", "2.1.rc 3.x", "1..3."}) {
        Cam().Evaluate(std::string("DV=") + version);
        const Pieces shown = About().Read().deviceVersion;
        Reset();
        ASSERT_TRUE(About().SaveDeviceVersion(shown)) << version;
        EXPECT_EQ(Received(), std::vector<std::string>{std::string("DV=") + version});
        EXPECT_EQ(Cam().Text("DV"), version);
    }
}

// Each piece is checked before anything is sent. A "?", "=", "," or any control character (CR, LF,
// DEL) in a piece refuses the whole save with an error naming its 1-based part. The "3\r\nSA=0"
// case would otherwise put a second command on the line.
TEST_F(AboutSessionTest, APlaceholderOrARequestCharacterIsRefusedAndNothingSent) {
    const struct {
        Pieces pieces;
        const char* part;
    } cases[] = {
        {{"1", "?", "3", "4"}, "2"},     {{"1", "2", "3", "?4"}, "4"},
        {{"1=2", "2", "3", "4"}, "1"},   {{"1", "2,5", "3", "4"}, "2"},
        {{"1", "2", "3\r\nSA=0", "4"}, "3"}, {{"1", "2", "\x7f", "4"}, "3"},
    };
    for (const auto& c : cases) {
        Reset();
        EXPECT_FALSE(About().SaveDeviceVersion(c.pieces));
        EXPECT_TRUE(Received().empty());
        ASSERT_EQ(Texts(), std::vector<std::string>{
                               std::string("Part ") + c.part +
                               " of the Device Version holds \"?\", \"=\", \",\" or a control "
                               "character."});
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Error);
    }
}

// An error reply to the DV write makes the save return false, and the last box is the write error.
TEST_F(AboutSessionTest, ARefusedDeviceVersionWriteSaysSo) {
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "DV", "ERR Bad parameter"));
    Reset();
    EXPECT_FALSE(About().SaveDeviceVersion({"1", "2", "3", "4"}));
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Couldn't write the Device Version.");
    EXPECT_EQ(sink.messages.back().icon, MsgIcon::Error);
}

// HelpFiles keeps regular files whose extension is .pdf in any case, in byte order, so "Quick
// Start.PDF" comes before "manual.pdf". It leaves out a folder named old.pdf, a file named only
// "pdf" and "a.pdf.bak". A missing folder gives an empty list.
TEST_F(AboutSessionTest, HelpFilesAreThePdfFilesOfTheFolder) {
    const std::filesystem::path help = dir.File("help");
    std::filesystem::create_directories(help / "old.pdf");  // a folder, not a file
    for (const char* name : {"manual.pdf", "Quick Start.PDF", "notes.txt", "pdf", "a.pdf.bak"})
        std::ofstream(help / name) << "x";
    EXPECT_EQ(AboutSession::HelpFiles(help),
              (std::vector<std::string>{"Quick Start.PDF", "manual.pdf"}));
    EXPECT_TRUE(AboutSession::HelpFiles(dir.File("missing")).empty());

    RecordingOpener opener;
    // The opener receives the absolute path of the chosen file.
    EXPECT_TRUE(About().ViewHelpFile("Quick Start.PDF", help, opener));
    EXPECT_EQ(opener.files,
              std::vector<std::string>{std::filesystem::absolute(help / "Quick Start.PDF")});
    EXPECT_TRUE(sink.messages.empty());

    // Nothing selected, and a file no application takes.
    opener.files.clear();
    // An empty selection reports "No file was selected !!" without calling the opener. With
    // opener.answer set to false, the opener refuses, and the "Couldn't open" error follows.
    EXPECT_FALSE(About().ViewHelpFile("", help, opener));
    EXPECT_TRUE(opener.files.empty());
    opener.answer = false;
    EXPECT_FALSE(About().ViewHelpFile("manual.pdf", help, opener));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No file was selected !!",
                                                 "Couldn't open the help file \"manual.pdf\"."}));
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Error);
}

}  // namespace
}  // namespace zz::test
