// The communication dialog's logic without its window, against the simulated camera on a
// pseudo-terminal and the simulated Camera Link libraries: switching, the automatic port search,
// the user sets, the message list and its save, the start after a crash.
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/BindingSession.h"
#include "binding/Core.h"
#include "dialogs/CommunicationSession.h"
#include "platform/RecordingMessageSink.h"
#include "sim/Fault.h"
#include "sim/SimulatedPort.h"
#include "support/BuildDir.h"
#include "support/QueuedFileChooser.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using S = CommunicationSession;

// The engine's timer tick, which lists the received lines.
class TimerPump : public EventPump {
public:
    // Each dispatch runs the command's timer tick, which turns received lines into traffic. With
    // no command set it does nothing, so the pump can exist before the core that owns the command.
    void DispatchPending() override {
        if (command) command->OnTimer();
    }
    Command* command = nullptr;
};

// The channel's traffic into the session's message list, as the main window fans it out.
class MessageTraffic : public TrafficLog {
public:
    void AppendTerminalLine(const std::string&) override {}
    // Only message lines, not terminal lines, go into the session's MessageLog. The log is null
    // before Start wires it and after Stop clears it, so lines arriving outside that window are
    // dropped.
    void AppendMessage(const std::string& line) override {
        if (log) log->Append(line);
    }
    MessageLog* log = nullptr;
};

// A pseudo-terminal nobody answers on: a device that opens and stays silent.
class SilentLine {
public:
    // Both ends of the pair stay open, so the slave path opens like a device but nothing ever
    // answers. If openpty fails, path_ stays empty, which the test checks before use.
    SilentLine() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
    }
    ~SilentLine() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    // Copying is deleted because the destructor closes both descriptors; a copy would close them
    // twice.
    SilentLine(const SilentLine&) = delete;
    SilentLine& operator=(const SilentLine&) = delete;
    const std::string& Path() const { return path_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// The file is read in binary mode, so saved bytes, including 8-bit characters and line ends, are
// compared exactly.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CommunicationSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulated Camera Link libraries must already exist in the build folder; the clDir
        // member points the engine at that folder.
        ASSERT_TRUE(fs::exists(BuildDir() / "simcl" / "libclallserial.so"))
            << "build the zz_simcl target first";
    }
    void TearDown() override { Stop(); }

    // The tool as the program builds it; the session joins as the dialog does.
    void Start() {
        // Build order matters. The core comes first, then the pump and traffic wiring, then the
        // headless binding, then the session over the binding's state, reloader, progress and main
        // window. The no-op hold function keeps progress from pausing, and the two hooks count
        // calls for the assertions.
        core = std::make_unique<Core>(dir.File("zadizavu.conf"), sink, pump);
        pump.command = &core->command;
        core->channel.SetTrafficLog(&traffic);
        headless = std::make_unique<BindingSession>(*core);
        headless->progress.SetHoldFunction([](int) {});
        session = std::make_unique<CommunicationSession>(*core, headless->state, headless->reloader,
                                                         headless->progress, headless->mainWindow);
        traffic.log = &session->Messages();
        session->SetChangeListener([this] { ++changes; });
        session->SetControlModeHook([this] { ++controlModeRuns; });
    }
    // Start, then open the channel on the simulated camera and initialise as the window does.
    void StartOnCamera(int model = 0) {
        camera = std::make_unique<sim::SimulatedPort>(model);
        ASSERT_TRUE(camera->IsReady()) << camera->LastError();
        Start();
        ASSERT_TRUE(core->channel.OpenPath(camera->DevicePath(), 115200));
        session->Initialize();
    }
    // Teardown runs in reverse. Unhooking the traffic first keeps lines from reaching a destroyed
    // MessageLog. The session goes before the binding it references, and the channel drops the
    // traffic log before the core is destroyed.
    void Stop() {
        traffic.log = nullptr;
        session.reset();
        headless.reset();
        if (core) core->channel.SetTrafficLog(nullptr);
        core.reset();
    }

    // Counts the boxes shown with exactly this text.
    int Shown(const std::string& text) const {
        return static_cast<int>(
            std::count_if(sink.messages.begin(), sink.messages.end(),
                          [&](const RecordedMessage& m) { return m.text == text; }));
    }
    // Counts the message-list entries equal to line.
    int Count(const std::string& line) const {
        const auto& entries = session->Messages().Entries();
        return static_cast<int>(std::count(entries.begin(), entries.end(), line));
    }
    // Maps every COM name: the given numbers to their devices, the rest to paths where nothing is.
    void MapComNames(const std::map<int, std::string>& devices) {
        // Clearing the override makes the channel resolve each COM name through the settings.
        // Names not in the map point at paths in the temp folder where nothing exists.
        core->channel.SetDeviceOverride("");
        for (int n = 1; n <= 32; ++n) {
            const auto it = devices.find(n);
            const std::string device =
                it != devices.end() ? it->second : dir.File("none" + std::to_string(n)).string();
            core->settings.SetComDevice("COM" + std::to_string(n), device);
        }
    }
    // A re-read of the camera shows up as "FGA?" in the message list, so its presence marks that
    // the window read the camera again.
    bool ReadAgain() const { return Count("FGA?") > 0; }
    std::vector<std::string> PortNames() const {
        std::vector<std::string> names;
        for (const CommunicationPort& p : session->Ports()) names.push_back(p.name);
        return names;
    }

    TempDir dir{"zz-comm"};
    RecordingMessageSink sink;
    TimerPump pump;
    MessageTraffic traffic;
    std::unique_ptr<sim::SimulatedPort> camera;
    std::unique_ptr<Core> core;
    std::unique_ptr<BindingSession> headless;
    std::unique_ptr<CommunicationSession> session;
    int changes = 0;
    int controlModeRuns = 0;
    // Set when the fixture is constructed, before SetUp runs, so every Core built in a test looks
    // for Camera Link libraries in the simulated folder.
    ScopedEnv clDir{"ZADIZAVU_CL_DIR", (BuildDir() / "simcl").c_str()};
};

// After Initialize the session shows the COM category with 32 names, the channel's port selected,
// the baud index of 115200 and user set 1. The baud control is hidden until factory mode is on.
TEST_F(CommunicationSessionTest, InitialisationShowsTheChannelAndChoosesUserSet1) {
    StartOnCamera();
    EXPECT_EQ(session->Category(), kModeCom);
    ASSERT_EQ(session->Ports().size(), 32u);
    EXPECT_EQ(session->Ports().front().name, "COM1");
    EXPECT_EQ(session->Ports().back().name, "COM32");
    EXPECT_EQ(session->PortSelection(), core->channel.CurrentPortIndex());
    EXPECT_EQ(session->BaudIndex(), SerialChannel::RateToBaudIndex(115200));
    EXPECT_EQ(session->UserSet(), 1);
    EXPECT_TRUE(session->StoreEnabled());
    EXPECT_FALSE(session->BaudShown());
    const PortDeviceLine line = session->DeviceLine();
    EXPECT_TRUE(line.shown);
    EXPECT_EQ(line.text, "Device: " + camera->DevicePath() + " (every COM name)");
    EXPECT_GT(changes, 0);

    core->factoryMode.Set(1);
    session->FactoryModeChanged();
    EXPECT_TRUE(session->BaudShown());
    session->ChooseUserSet(0);
    EXPECT_FALSE(session->StoreEnabled()) << "\"Default\" cannot be stored to";
}

TEST_F(CommunicationSessionTest, AutoSearchFindsTheCameraOnTheThirdOfFivePorts) {
    // Five simulated Camera Link ports: p0 and p1 stay silent to every command, p2 answers as
    // model 1, p3 as model 2. The search asks "MD?" port by port and stops at index 2.
    ScopedEnv ports("ZADIZAVU_SIMCL",
                    "A:p0;fault=silence:*,A:p1;fault=silence:*,A:p2:model=1,A:p3:model=2,A:p4");
    StartOnCamera();
    session->ChooseCategory(kModeCl11);
    ASSERT_EQ(PortNames().size(), 5u);
    // The connected flag, the boxes and the message list are cleared, so the assertions see only
    // what AutoSearch does.
    headless->state.connected = false;
    sink.Clear();
    session->ClearMessages();

    EXPECT_TRUE(session->AutoSearch());
    EXPECT_EQ(session->PortSelection(), 2);
    EXPECT_EQ(core->channel.CurrentPortIndex(), 2);
    // A success identifies the model, sets the notifier online, marks the window connected and
    // re-reads the camera.
    EXPECT_EQ(core->identity.Model(), kModel240);
    EXPECT_TRUE(core->notifier.IsOnline());
    EXPECT_TRUE(headless->state.connected);
    const auto& entries = session->Messages().Entries();
    ASSERT_GE(entries.size(), 4u);
    const std::vector<std::string> first(entries.begin(), entries.begin() + 4);
    EXPECT_EQ(first[0], "MD?") << ::testing::PrintToString(first);
    EXPECT_EQ(first[1], "MD?") << "the first two ports were asked and stayed silent";
    EXPECT_EQ(first[2], "MD?");
    EXPECT_NE(first[3], "MD?") << "the third answered";
    EXPECT_TRUE(ReadAgain());
    EXPECT_TRUE(sink.messages.empty());
}

// When every port stays silent, one "no answer" warning is shown, the selection stays on index 1
// (the last one tried), and nothing is re-read.
TEST_F(CommunicationSessionTest, AutoSearchWithoutAnAnswerWarnsAndStaysOnTheLastPortTried) {
    ScopedEnv ports("ZADIZAVU_SIMCL", "A:p0;fault=silence:*,A:p1;fault=silence:*");
    StartOnCamera();
    session->ChooseCategory(kModeCl11);
    sink.Clear();
    session->ClearMessages();
    EXPECT_FALSE(session->AutoSearch());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, S::kNoAnswer);
    EXPECT_EQ(sink.messages[0].caption, "Communication Error");
    EXPECT_FALSE(core->notifier.IsOnline());
    EXPECT_EQ(session->PortSelection(), 1);
    EXPECT_FALSE(ReadAgain());
}

// Only names with a device are opened: COM3, which is silent, and COM5, the camera at index 4. The
// first list entry folds the unsearched names into ranges such as "COM6-COM32".
TEST_F(CommunicationSessionTest, AutoSearchesOnlyTheComNamesWithADevice) {
    StartOnCamera(1);
    SilentLine silent;
    ASSERT_FALSE(silent.Path().empty());
    MapComNames({{3, silent.Path()}, {5, camera->DevicePath()}});
    sink.Clear();
    session->ClearMessages();

    EXPECT_TRUE(session->AutoSearch());
    EXPECT_TRUE(sink.messages.empty()) << "no box for the names without a device";
    EXPECT_EQ(session->PortSelection(), 4);
    EXPECT_EQ(core->channel.CurrentPortIndex(), 4);
    EXPECT_TRUE(core->notifier.IsOnline());
    EXPECT_EQ(core->identity.Model(), kModel240);
    const auto& entries = session->Messages().Entries();
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0], "Auto: no device behind COM1, COM2, COM4, COM6-COM32 (not searched)");
    EXPECT_EQ(entries[1], "MD?") << "COM3 asked";
    EXPECT_EQ(entries[2], "MD?") << "COM5 asked";
    EXPECT_NE(entries[3], "MD?") << "COM5 answered";
    EXPECT_TRUE(ReadAgain());
    // The list marks which names have a device.
    ASSERT_EQ(session->Ports().size(), 32u);
    // present is true only at indices 2 and 4, that is, COM3 and COM5.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(session->Ports()[i].present, i == 2 || i == 4) << i;
    EXPECT_EQ(session->Ports()[4].device, camera->DevicePath());
}

// A regular file behind COM1 exists but is no terminal, so opening it fails with exactly one box.
// The search then goes on to COM2 (index 1). The not-searched range starts at COM3 because COM1
// and COM2 both have a device.
TEST_F(CommunicationSessionTest, AutoShowsABoxOnlyForADeviceThatFailsToOpen) {
    StartOnCamera();
    const fs::path notATerminal = dir.File("not-a-terminal");
    std::ofstream(notATerminal) << "";
    MapComNames({{1, notATerminal.string()}, {2, camera->DevicePath()}});
    sink.Clear();
    session->ClearMessages();
    EXPECT_TRUE(session->AutoSearch());
    ASSERT_EQ(sink.messages.size(), 1u);
    // rfind with position 0 tests only that the text starts with this prefix.
    EXPECT_EQ(sink.messages[0].text.rfind("Failed to initialize COM1 port!", 0), 0u)
        << sink.messages[0].text;
    EXPECT_EQ(session->PortSelection(), 1);
    EXPECT_EQ(session->Messages().Entries().front(),
              "Auto: no device behind COM3-COM32 (not searched)");
}

TEST_F(CommunicationSessionTest, AFailedSwitchWarnsLeavesTheWindowUnconnectedAndIsNotRead) {
    struct Case {
        const char* what;
        const char* message;
        int portCount;  // after the switch
    };
    StartOnCamera();
    const fs::path empty = dir.File("no-libraries");
    fs::create_directories(empty);
    // For this test only, ZADIZAVU_CL_DIR points at an empty folder, so no Camera Link library can
    // load.
    ScopedEnv noLibraries("ZADIZAVU_CL_DIR", empty.c_str());

    // A COM name whose device does not exist.
    core->channel.SetDeviceOverride("");
    core->settings.SetComDevice("COM3", dir.File("no-such-tty").string());
    headless->state.connected = false;
    session->ClearMessages();
    // Choosing index 2 (COM3) with a missing device warns once and keeps the selection on 2. The
    // device line names the missing path, the window stays unconnected, nothing is re-read, and
    // the control-mode hook runs once.
    session->ChoosePort(2);
    EXPECT_EQ(Shown(S::kFailedComPort), 1);
    EXPECT_EQ(session->PortSelection(), 2);
    EXPECT_NE(session->DeviceLine().text.find("no-such-tty"), std::string::npos);
    EXPECT_FALSE(headless->state.connected);
    EXPECT_FALSE(ReadAgain());
    EXPECT_EQ(controlModeRuns, 1);

    // A Camera Link category without its library: its empty list, nothing chosen.
    sink.Clear();
    // Switching to a category without its library shows one box naming the file patterns and the
    // folder searched. The category still changes, but its port list is empty, nothing is selected
    // (-1), and the device line is hidden.
    session->ChooseCategory(kModeCl2000);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text,
              std::string(S::kFailedToInitialize) + "\nLooked for clser*.so or libclser*.so in " +
                  empty.string() +
                  ".\nThe setting \"Camera Link Library Folder\" (or $ZADIZAVU_CL_DIR) names "
                  "that folder.");
    EXPECT_EQ(session->Category(), kModeCl2000);
    EXPECT_TRUE(session->Ports().empty());
    EXPECT_EQ(session->PortSelection(), -1);
    EXPECT_FALSE(session->DeviceLine().shown);
    EXPECT_FALSE(headless->state.connected);

    // Back on the camera: the switch marks the window connected and reads the camera.
    core->channel.SetDeviceOverride(camera->DevicePath());
    session->ChooseCategory(kModeCom);
    EXPECT_TRUE(headless->state.connected);
    EXPECT_TRUE(headless->state.changedDuringStartUp);
    EXPECT_TRUE(ReadAgain());
}

TEST_F(CommunicationSessionTest, UserSetStoreAndLoadSendWhatTheDialogSent) {
    StartOnCamera();
    // Storing user set 2 sends "SA=2" and shows the completion notice. The progress window carries
    // the store text and is closed once the store ends.
    session->ChooseUserSet(2);
    sink.Clear();
    EXPECT_TRUE(session->StoreUserSet());
    const std::vector<std::string> received = camera->Camera().ReceivedLines();
    EXPECT_NE(std::find(received.begin(), received.end(), "SA=2"), received.end());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, S::kStoreCompleted);
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(headless->progressPort.text, S::kStoreProgressText);
    EXPECT_FALSE(headless->progress.IsOpen());

    // Refused: no completion notice.
    sim::Fault busy;
    busy.kind = sim::FaultKind::kError;
    busy.mnemonic = "SA";
    busy.text = "ERR Busy";
    camera->Camera().SetFault(busy);
    session->ChooseUserSet(3);
    sink.Clear();
    EXPECT_FALSE(session->StoreUserSet());
    EXPECT_EQ(Shown(S::kStoreCompleted), 0);
    EXPECT_FALSE(headless->progress.IsOpen());

    // "Default" is never stored to.
    session->ChooseUserSet(0);
    // Set 0 refuses the store without sending a single line.
    const size_t sent = camera->Camera().ReceivedLines().size();
    EXPECT_FALSE(session->StoreUserSet());
    EXPECT_EQ(camera->Camera().ReceivedLines().size(), sent);

    // Load: LD=n, then the camera is read again.
    session->ClearMessages();
    session->ChooseUserSet(1);
    EXPECT_TRUE(session->LoadUserSet());
    EXPECT_EQ(Count("LD=1"), 1);
    EXPECT_TRUE(ReadAgain());
}

// The list caps at 4096 entries by dropping the oldest: after 5000 appends the first kept is L904
// (5000 - 4096). Saving writes newest first, L4999 down to L904, one per line. It then appends the
// saved notice, which pushes L904 out, so L905 becomes the front. The saved file's folder is
// remembered in the settings.
TEST_F(CommunicationSessionTest, TheMessageLogKeepsTheNewest4096AndSavesThemNewestFirst) {
    Start();
    MessageLog& log = session->Messages();
    log.Clear();
    for (int i = 0; i < 5000; ++i) log.Append("L" + std::to_string(i));
    ASSERT_EQ(log.Size(), 4096u);
    EXPECT_EQ(log.Entries().front(), "L904");
    EXPECT_EQ(log.Entries().back(), "L4999") << "a long session still shows the current traffic";

    QueuedFileChooser chooser;
    const fs::path path = dir.File("log.txt");
    chooser.answers.push_back(path.string());
    EXPECT_TRUE(session->SaveMessages(chooser));
    std::string expected;
    for (int i = 4999; i >= 904; --i) expected += "L" + std::to_string(i) + "\n";
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(log.Size(), 4096u);
    EXPECT_EQ(log.Entries().back(), MessageLog::kSavedNotice) << "the notice is the newest";
    EXPECT_EQ(log.Entries().front(), "L905");
    EXPECT_EQ(core->settings.ReadFolder(kSetCommandLogFilePath), dir.Path().string());

    log.Clear();
    // The 8-bit bytes must reach the file unchanged.
    log.Append("\xE9t\xE9");  // 8-bit wire text stays as it came
    chooser.answers.push_back(path.string());
    // A Yes answer is queued in the sink before this second save to the already written path.
    sink.answers.push_back(MsgAnswer::Yes);
    EXPECT_TRUE(session->SaveMessages(chooser));
    EXPECT_EQ(ReadAll(path), "\xE9t\xE9\n");
    EXPECT_EQ(log.Entries().back(), MessageLog::kSavedNotice);
}

TEST_F(CommunicationSessionTest, AfterARunThatDidNotEndNormallyTheComPortIsChosen) {
    // Writes a settings file with a stored communication mode and the previous shutdown status.
    // With status 1 the channel starts in kModeCl11, and with status 0 in kModeCom.
    for (const int shutdownStatus : {1, 0}) {
        std::ofstream(dir.File("zadizavu.conf"))
            << "[QR-880X-SLK Rarari Radeviz Oded]\n"
            << "\"Previous Application Shutdown Status\"=dword:0000000" << shutdownStatus << "\n"
            << "\"Communication Mode\"=dword:00000003\n";
        Start();
        EXPECT_EQ(core->channel.Mode(), shutdownStatus == 1 ? kModeCl11 : kModeCom)
            << "previous shutdown status " << shutdownStatus;
        Stop();
    }
}

}  // namespace
}  // namespace zz::test
