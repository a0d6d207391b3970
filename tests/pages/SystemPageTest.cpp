// The system page against the simulated camera: the camera's baud list and supported-rate text,
// the camera baud change, store all, camera reset and the XML version.
#include <string>

#include "PagesFixture.h"
#include "layouts/ControlIds.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

// The page is the factory page: its controls are there for a user in factory control mode.
class SystemPageTest : public PagesFixture {
protected:
    // The flag is set in the constructor so that it is in place before any Start. The user-mode
    // test clears it before its own Start.
    SystemPageTest() { factoryMode = true; }

    // The camera reports its supported rates before the tool reloads.
    void StartWithRates(int mask) {
        // No reload here, so the rate mask is set before the first one.
        Start(0, {}, false);
        port->Camera().SetSupportedRates(mask);
        // The reload reads the mask; ClearSent then drops the reload's traffic, so each test sees
        // only its own sends.
        Reloader().ReloadAll();
        ClearSent();
    }
    // Installs an error answer "ERR Busy" for the given request, such as "SA=2" or "CRS00". It
    // stays in place until ClearFaults.
    void Refuse(const std::string& request) {
        sim::Fault refuse;
        refuse.kind = sim::FaultKind::kError;
        refuse.mnemonic = request;
        refuse.text = "ERR Busy";
        port->Camera().SetFault(refuse);
    }
    // Records how often the page closed the application. A test installs it through SetShell.
    RecordingApplicationShellPort shell;
};

TEST_F(SystemPageTest, BaudListAndSupportedRateFollowTheCamera) {
    const struct {
        int mask;
        size_t entries;
        const char* text;
    } cases[] = {{127, 7, "BaudRateMax 460800"},
                 {100, 6, "BaudRateMax 9600"},
                 {255, 8, "BaudRateMax 921600"},
                 {31, 5, "BaudRateMax 115200"}};
    for (const auto& c : cases) {
        StartWithRates(c.mask);
        EXPECT_EQ(Entries(ctl::kDeviceSerialPortBaudRate).size(), c.entries) << c.mask;
        EXPECT_EQ(Control(ctl::kSupportedBaudRateMaxRate).text, c.text) << c.mask;
        // Shown in a disabled group: a text to read, nothing to act on.
        EXPECT_FALSE(Control(ctl::kSupportedBaudRateMaxRate).enabled) << c.mask;
    }
    // After the last case, mask 31, the list ends at the highest supported rate.
    EXPECT_EQ(Entries(ctl::kDeviceSerialPortBaudRate).back(), "Baud115200");
}

TEST_F(SystemPageTest, ChoosingARateSendsItsBitCode) {
    StartWithRates(127);
    Choose(ctl::kDeviceSerialPortBaudRate, "Baud57600");
    // Each choice sends exactly one line. The value is a one-bit code, so 57600 sends 8 and 460800
    // sends 64.
    EXPECT_EQ(Sent(), Lines{"FCBDRT=8"});
    ClearSent();
    Choose(ctl::kDeviceSerialPortBaudRate, "Baud460800");
    EXPECT_EQ(Sent(), Lines{"FCBDRT=64"});
}

TEST_F(SystemPageTest, XmlVersionShowsThreeDigits) {
    const struct {
        int version;
        const char* digits[3];
    } cases[] = {{213, {"2", "1", "3"}}, {7, {"0", "0", "7"}}};
    Start(0);
    for (const auto& c : cases) {
        // The camera's version is changed between clicks. Each click of the read button reads it
        // again.
        port->Camera().SetXmlVersion(c.version);
        Click(ctl::kXMLVersionReadButton);
        // The version is split into hundreds, tens and units with leading zeros: 213 shows 2, 1, 3
        // and 7 shows 0, 0, 7.
        EXPECT_EQ(Control(ctl::kXMLVersionMajor).text, c.digits[0]) << c.version;
        EXPECT_EQ(Control(ctl::kXMLVersionMinor).text, c.digits[1]) << c.version;
        EXPECT_EQ(Control(ctl::kXMLVersionSub).text, c.digits[2]) << c.version;
    }
}

TEST_F(SystemPageTest, StoreAllAsksThenStoresThreeAreasAndSaysHowItWent) {
    Start(0);
    // A No answer is queued for the confirmation, so the first click stores nothing.
    sink.answers.push_back(MsgAnswer::No);
    Click(ctl::kStoreAllButton);
    EXPECT_EQ(Sent(), Lines{});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Are you sure you want to overwrite into all EEPROM areas?");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Question);

    sink.Clear();
    // No No answer is queued for this click, and the store goes ahead: the three areas are stored
    // from 3 down to 1.
    Click(ctl::kStoreAllButton);
    EXPECT_EQ(Sent(), (Lines{"SA=3", "SA=2", "SA=1"}));
    EXPECT_TRUE(sink.Contains("Completed to store current setting data!"));

    sink.Clear();
    ClearSent();
    // The refusal of the middle area does not stop the sequence. All three lines still go out, and
    // the final message is a warning.
    Refuse("SA=2");
    Click(ctl::kStoreAllButton);
    EXPECT_EQ(Sent(), (Lines{"SA=3", "SA=2", "SA=1"}));
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Couldn't store current setting data!");
    EXPECT_EQ(sink.messages.back().icon, MsgIcon::Warning);
}

TEST_F(SystemPageTest, SuccessfulResetClosesWithoutAskingAFailedOneStays) {
    Start(0);
    Context().SetShell(shell);
    // The refused reset is still sent once. It only shows a failure message; it neither closes the
    // tool nor sets exit without asking.
    Refuse("CRS00");
    Click(ctl::kCameraResetButton);
    EXPECT_EQ(Sent(), Lines{"CRS00=1"});
    EXPECT_TRUE(sink.Contains("Failed sending \"Camera Reset Command\"."));
    EXPECT_EQ(shell.closed, 0);
    EXPECT_FALSE(Session().state.exitWithoutAsking);

    port->Camera().ClearFaults();
    Click(ctl::kCameraResetButton);
    // Once the camera accepts the reset, the shell closes exactly once and exit without asking is
    // set, so no confirmation is asked.
    EXPECT_EQ(shell.closed, 1);
    EXPECT_TRUE(Session().state.exitWithoutAsking);
}

TEST_F(SystemPageTest, TerminalButtonSendsNothingAndHiddenFactoryButtonsAreRefused) {
    Start(0);
    RecordingTerminalWindowPort terminal;
    Context().SetTerminalWindow(terminal);
    Click(ctl::kTerminalButton);
    EXPECT_EQ(terminal.shown, 1) << "the button shows the terminal window";
    for (int id :
         {ctl::kBlemishWhiteRecalibrateButton, ctl::kBlemishBlackRecalibrateButton,
          ctl::kBlemishWhiteHorizontalWriteButton, ctl::kBlemishBlackHorizontalWriteButton}) {
        std::string why;
        // Click returns false for a button the user cannot reach and puts the reason in why.
        EXPECT_FALSE(actions->Click(id, why)) << id;
        EXPECT_NE(why.find(" is hidden"), std::string::npos) << why;
    }
    // Neither the terminal window nor the refused hidden buttons sent anything to the camera.
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SystemPageTest, UserControlModeRefusesTheFactoryPage) {
    // This is cleared before Start, so the page is built for user control mode.
    factoryMode = false;
    Start(0);
    const std::string why = WhyUnreachable(ctl::kStoreAllButton);
    EXPECT_EQ(why,
              "control 1024 (Store All) is on the factory page, which user control mode does not "
              "show");
    std::string refused;
    EXPECT_FALSE(actions->Click(ctl::kStoreAllButton, refused));
    // The refusal reason from Click is the same text as the WhyUnreachable answer.
    EXPECT_EQ(refused, why);
    // Choosing from the baud list on the same page is refused as well. Nothing is sent and no
    // message box appears.
    EXPECT_FALSE(actions->ChooseIndex(ctl::kDeviceSerialPortBaudRate, 3, refused));
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace zz::test
