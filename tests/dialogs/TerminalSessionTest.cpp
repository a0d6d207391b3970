// The terminal's actions without widgets: sending the command line, replaying a command file and
// saving the list, against the simulated camera or a bare pseudo-terminal that shows the bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "binding/Core.h"
#include "dialogs/TerminalSession.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "support/QueuedFileChooser.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// The traffic log as the main window fans it out: the terminal's lines into the list.
class TerminalTraffic : public TrafficLog {
public:
    // Forwards only terminal lines into the TerminalLog and drops general messages, since these
    // tests check the list alone.
    explicit TerminalTraffic(TerminalLog& log) : log_(log) {}
    void AppendTerminalLine(const std::string& line) override { log_.AppendTerminalLine(line); }
    void AppendMessage(const std::string&) override {}

private:
    TerminalLog& log_;
};

// Pending window messages, as far as the terminal cares: the engine's timer tick.
class TimerPump : public EventPump {
public:
    // Stands in for the window loop. Each dispatch runs one engine timer tick, which is what
    // collects camera replies into the traffic log. With no command set, it does nothing.
    void DispatchPending() override {
        if (command) command->OnTimer();
    }
    Command* command = nullptr;
};

using QueuedChooser = QueuedFileChooser;

// A pseudo-terminal whose far end the test reads byte for byte.
class RawLine {
public:
    // Opens a pseudo-terminal pair. On failure path_ stays empty, which the tests check before
    // using it. Both ends stay open until the destructor, while the channel opens the slave again
    // by its path.
    RawLine() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
    }
    ~RawLine() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Path() const { return path_; }
    // What arrives within timeoutMs of quiet.
    std::string Drain(int quietMs = 200) {
        std::string bytes;
        char buffer[4096];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            // poll returns 0 on quiet and a negative value on error, and both end the drain.
            if (::poll(&p, 1, quietMs) <= 0) break;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

class TerminalSessionTest : public ::testing::Test {
protected:
    // Builds Core on a config file in the temp folder. It wires the pump to the engine and the
    // traffic log into the channel before creating the session, so every Tx and Rx line lands in
    // log.
    void SetUp() override {
        core = std::make_unique<Core>(dir.File("zadizavu.conf"), sink, pump);
        pump.command = &core->command;
        core->channel.SetTrafficLog(&traffic);
        session = std::make_unique<TerminalSession>(core->channel, core->settings, sink, pump, log);
        session->SetFileChooser(&chooser);
    }
    // The session goes first. The channel then stops logging into traffic before Core is
    // destroyed, so nothing writes into the list during shutdown.
    void TearDown() override {
        session.reset();
        core->channel.SetTrafficLog(nullptr);
        core.reset();
    }

    // Starts a simulated camera on a pseudo-terminal and opens the engine's channel on its device
    // path at 115200 baud.
    void OpenCamera() {
        camera = std::make_unique<sim::SimulatedPort>(0);
        ASSERT_TRUE(camera->IsReady()) << camera->LastError();
        ASSERT_TRUE(core->channel.OpenPath(camera->DevicePath(), 115200));
    }
    // Runs the engine's timer until an entry holds text, or two seconds pass.
    bool WaitForEntry(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end) {
            pump.DispatchPending();
            for (const std::string& e : log.Entries())
                if (e.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The entries without their time stamps.
    std::vector<std::string> Texts() const {
        // Drops the 11-character stamp, "mm:ss:mmm" plus two blanks. For example, "01:02:003  Tx:
        // ga?" becomes "Tx: ga?".
        std::vector<std::string> texts;
        for (const std::string& e : log.Entries()) texts.push_back(e.substr(11));
        return texts;
    }
    // Writes in binary so CR LF pairs reach the file unchanged.
    std::string WriteFile(const char* name, const std::string& bytes) {
        const fs::path path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TempDir dir{"zz-terminal"};
    RecordingMessageSink sink;
    TimerPump pump;
    TerminalLog log;
    TerminalTraffic traffic{log};
    QueuedChooser chooser;
    std::unique_ptr<sim::SimulatedPort> camera;
    std::unique_ptr<Core> core;
    std::unique_ptr<TerminalSession> session;
};

// Send lists the Tx line before it returns. The Rx line appears only after timer ticks collect the
// camera's reply.
TEST_F(TerminalSessionTest, SendListsTheLineAtOnceAndTheReplyWhenItArrives) {
    OpenCamera();
    session->SetCommandText("ga?");
    ASSERT_TRUE(session->Send());
    ASSERT_EQ(Texts(), std::vector<std::string>{"Tx: ga?"});
    ASSERT_TRUE(WaitForEntry("Rx: GA=")) << ::testing::PrintToString(Texts());
    EXPECT_EQ(camera->Camera().ReceivedLines(), std::vector<std::string>{"ga?"});
    // The command stays for the next send.
    EXPECT_EQ(session->CommandText(), "ga?");
    // Both entries are stamped "mm:ss:mmm  ".
    const std::regex stamp("^[0-5][0-9]:[0-5][0-9]:[0-9]{3}  (Tx|Rx): .*");
    // The pattern limits minutes and seconds to 00 to 59 and requires Tx or Rx right after the
    // stamp.
    for (const std::string& e : log.Entries()) EXPECT_TRUE(std::regex_match(e, stamp)) << e;
}

// Against a bare pty the exact bytes are visible. Send appends CR LF, and refuses text holding CR,
// LF, ESC, DEL or an embedded NUL without writing anything.
TEST_F(TerminalSessionTest, TheWireGetsTheCommandWithCrLfAndNothingWithControlCharacters) {
    RawLine line;
    ASSERT_FALSE(line.Path().empty());
    ASSERT_TRUE(core->channel.OpenPath(line.Path(), 9600));
    session->SetCommandText("GA=5");
    EXPECT_TRUE(session->Send());
    EXPECT_EQ(line.Drain(), "GA=5\r\n");

    // A CR or LF inside the text would put a second command on the wire.
    for (const char* text : {"GA=5\rSA=1", "GA=5\nSA=1", "GA\x1b=5", "GA=5\x7f"}) {
        // The log is cleared per case, so each refused send must leave exactly one entry, the
        // refused notice.
        log.Clear();
        session->SetCommandText(text);
        EXPECT_FALSE(session->Send());
        EXPECT_EQ(Texts(), std::vector<std::string>{TerminalSession::kRefusedNotice});
    }
    // The explicit length keeps the NUL and the bytes after it inside the string. Built from a C
    // string, it would stop at the NUL and hold only "GA=5".
    session->SetCommandText(std::string("GA=5\0SA=1", 9));
    EXPECT_FALSE(session->Send());
    // The first send's bytes were drained earlier, so any byte here would have come from a refused
    // send.
    EXPECT_EQ(line.Drain(), "");

    // An empty command line is still a line; a tab is only a blank.
    session->SetCommandText("");
    // An empty command goes out as a bare CR LF. A tab is not refused, so "GA\t=5" goes out
    // unchanged.
    EXPECT_TRUE(session->Send());
    session->SetCommandText("GA\t=5");
    EXPECT_TRUE(session->Send());
    EXPECT_EQ(line.Drain(), "\r\nGA\t=5\r\n");
}

// ReadCommandFile asks the chooser for a file and replays it. The listener sees each line as it
// becomes the command text, so the last line stays shown.
TEST_F(TerminalSessionTest, ReplaySendsEachLineApartWithItsReplyInBetween) {
    OpenCamera();
    std::vector<std::string> shown;
    session->SetCommandTextListener([&](const std::string& text) { shown.push_back(text); });
    // Windows line ends and a last line without one.
    const std::string path = WriteFile("commands.txt", "GA?\r\nHB?\r\nPE?");
    chooser.answers = {path};
    ASSERT_TRUE(session->ReadCommandFile());
    ASSERT_TRUE(WaitForEntry("Rx: PE=")) << ::testing::PrintToString(Texts());

    const std::vector<std::string> expectedSent = {"GA?", "HB?", "PE?"};
    EXPECT_EQ(camera->Camera().ReceivedLines(), expectedSent);
    EXPECT_EQ(shown, expectedSent);
    EXPECT_EQ(session->CommandText(), "PE?");

    // The pause between lines, by the camera's own clock. The pause runs between two sends, so a
    // first line delivered late on a busy machine shortens the gap the camera sees: half the
    // pause is slack enough for that and still fails when there is no pause at all.
    std::vector<int64_t> times;
    // Uses the camera's own time of each received line, which does not depend on when the test
    // inspects the transcript.
    for (const sim::TranscriptLine& t : camera->Camera().Transcript())
        if (t.received) times.push_back(t.ms);
    ASSERT_EQ(times.size(), 3u);
    // For example, were the pause 400 ms, gaps of 200 ms or more would pass and back-to-back sends
    // would fail.
    EXPECT_GE(times[1] - times[0], TerminalSession::kReplayPauseMs / 2);
    EXPECT_GE(times[2] - times[1], TerminalSession::kReplayPauseMs / 2);

    // Each reply is listed before the next line goes.
    const std::vector<std::string> texts = Texts();
    // Five entries at least: three Tx lines and the replies to the first two, with the PE reply
    // that WaitForEntry found usually after them.
    ASSERT_GE(texts.size(), 5u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], "Tx: GA?");
    EXPECT_EQ(texts[1].rfind("Rx: GA=", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], "Tx: HB?");
    EXPECT_EQ(texts[3].rfind("Rx: HB=", 0), 0u) << texts[3];
    EXPECT_EQ(texts[4], "Tx: PE?");
    // The open dialog was asked for with the session's command-file filter.
    EXPECT_EQ(chooser.requests.at(0).filter, TerminalSession::kOpenFilter);
}

TEST_F(TerminalSessionTest, ReplaySkipsLinesWithControlCharactersAndSendsLongLinesWhole) {
    RawLine line;
    ASSERT_TRUE(core->channel.OpenPath(line.Path(), 9600));
    const std::string longLine(3000, 'A');
    const std::string path =
        WriteFile("commands.txt", "GA?\nGA=5\rSA=1\n\n" + longLine + "\nHB=1\x1b\nPE?\n");
    ASSERT_TRUE(session->ReplayFile(path));
    EXPECT_EQ(line.Drain(), "GA?\r\n\r\n" + longLine + "\r\nPE?\r\n");
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), "Line 2 not sent: it holds control characters."),
        texts.end());
    EXPECT_NE(
        std::find(texts.begin(), texts.end(), "Line 5 not sent: it holds control characters."),
        texts.end());
    // By the time the wire is quiet, the replay must be over.
    EXPECT_FALSE(session->Replaying());
}

// An unopenable file sends nothing and shows no box. Its only trace is one list notice: the path
// followed by a fixed Japanese suffix.
TEST_F(TerminalSessionTest, AFileThatCannotBeOpenedSendsNothingAndSaysSo) {
    RawLine line;
    ASSERT_TRUE(core->channel.OpenPath(line.Path(), 9600));
    const std::string path = dir.File("no-such-file.txt").string();
    chooser.answers = {path};
    EXPECT_FALSE(session->ReadCommandFile());
    EXPECT_EQ(line.Drain(), "");
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(Texts(), std::vector<std::string>{path + "のオープンに失敗しました."});

    // Cancelled: nothing at all.
    log.Clear();
    // The chooser's one queued answer is used up, so this request gets no file, and the session
    // adds nothing to the list.
    EXPECT_FALSE(session->ReadCommandFile());
    EXPECT_TRUE(log.Entries().empty());
}

// SaveList opens the dialog in the remembered folder with a *.csv pattern and gives a bare name
// the csv extension. It writes the list, notes success in the list itself, and stores the chosen
// file's folder.
TEST_F(TerminalSessionTest, SaveWritesTheListThenNotesItAndRemembersTheFolder) {
    const fs::path folder = dir.File("logs");
    fs::create_directories(folder);
    core->settings.WriteText(kSetCommandLogFilePath, folder.string());
    log.AppendTerminalLine("Tx: GA?");
    log.AppendTerminalLine("Rx: GA=100");
    // Copied before saving, because the success notice is appended after writing and must not be
    // in the file.
    const std::vector<std::string> before(log.Entries().begin(), log.Entries().end());

    const fs::path target = dir.File("elsewhere");
    fs::create_directories(target);
    // The name has no extension, so the file must appear as session.csv.
    chooser.answers = {(target / "session").string()};  // no extension
    ASSERT_TRUE(session->SaveList());

    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].defaultName, folder.string() + "/*.csv");
    EXPECT_EQ(chooser.requests[0].defaultExtension, "csv");
    EXPECT_EQ(chooser.requests[0].filter, "CSV file (*.csv)");
    EXPECT_EQ(ReadAll(target / "session.csv"), before[0] + "\n" + before[1] + "\n");
    EXPECT_EQ(Texts().back(), "Writing file has been done !");
    EXPECT_EQ(core->settings.ReadFolder(kSetCommandLogFilePath), target.string());
    EXPECT_TRUE(sink.messages.empty());
}

// An existing target triggers a Yes/No question. No leaves the file and the remembered folder
// untouched; Yes overwrites the file and remembers its folder.
TEST_F(TerminalSessionTest, SaveAsksBeforeReplacingAFile) {
    log.AppendTerminalLine("Tx: GA?");
    const std::string path = WriteFile("old.csv", "keep me\n");
    const std::string before = core->settings.ReadFolder(kSetCommandLogFilePath);

    sink.answers = {MsgAnswer::No};
    chooser.answers = {path};
    EXPECT_FALSE(session->SaveList());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, path + "\nThis file already exists.\nReplace existing file?");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(sink.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadAll(path), "keep me\n");
    EXPECT_EQ(core->settings.ReadFolder(kSetCommandLogFilePath), before);

    sink.answers = {MsgAnswer::Yes};
    chooser.answers = {path};
    EXPECT_TRUE(session->SaveList());
    EXPECT_EQ(ReadAll(path), log.Entries().front() + "\n");
    // The replaced file sits directly in dir, so dir is the folder remembered.
    EXPECT_EQ(core->settings.ReadFolder(kSetCommandLogFilePath), dir.Path().string());
}

// Three failures are checked. A plain cancel shows nothing. A chooser failure code gives a Load
// Error warning. A path in a missing folder gives an open-error box. In each case the list keeps
// its one entry, so no success notice was added.
TEST_F(TerminalSessionTest, SaveFailuresAreShownAndNeverNotedAsDone) {
    log.AppendTerminalLine("Tx: GA?");
    struct Case {
        std::optional<std::string> answer;
        int failureCode;
        std::vector<RecordedMessage> expected;
    };
    const Case cases[] = {
        {std::nullopt, 0, {}},  // cancelled
        {std::nullopt,
         12290,
         {{"Error in Load Dialog!", "Load Error", MsgIcon::Warning, MsgButtons::Ok}}},
        {(dir.File("missing") / "list.csv").string(),
         0,
         {{"File open error !", "", MsgIcon::Error, MsgButtons::Ok}}},
    };
    for (const Case& c : cases) {
        // Messages are cleared and the failure code is set for each case, so neither carries into
        // the next one.
        sink.Clear();
        chooser.answers = {c.answer};
        chooser.failureCode = c.failureCode;
        EXPECT_FALSE(session->SaveList());
        ASSERT_EQ(sink.messages.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(sink.messages[i].text, c.expected[i].text);
            EXPECT_EQ(sink.messages[i].caption, c.expected[i].caption);
            EXPECT_EQ(sink.messages[i].icon, c.expected[i].icon);
        }
        EXPECT_EQ(Texts(), std::vector<std::string>{"Tx: GA?"});
    }
}

}  // namespace
}  // namespace zz::test
