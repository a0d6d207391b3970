// COM names and the devices behind them: the settings' entries first, then the default order of
// the serial devices present.
#include <gtest/gtest.h>

#include "TransportTestSupport.h"
#include "settings/SettingsStore.h"
#include "transport/ComPortNames.h"

namespace zz {
namespace {

namespace fs = std::filesystem;

// A machine described in a temporary folder: /dev entries and /sys/class/tty attributes.
struct FakeMachine {
    // The temporary folder stands in for the machine: dev and sys are handed to DetectDevices as
    // the device and attribute roots, so these tests never read the real /dev or /sys.
    test::TempDir root{"zz-transport"};
    std::string dev = root.File("dev").string();
    std::string sys = root.File("sys").string();
    FakeMachine() {
        fs::create_directories(dev);
        fs::create_directories(sys);
    }
    // The file is left empty because only its name is looked at here.
    void Device(const std::string& name) { std::ofstream(dev + "/" + name) << ""; }
    // Beside the device file this builds the attribute entry: a device folder, a driver folder
    // only when driver is true, and a type file holding the number and a newline. In the next test
    // ttyS1 (type 0) and ttyS2 (no driver folder) are left out while ttyS0 and ttyS10 are kept.
    void Uart(const std::string& name, int type, bool driver) {
        Device(name);
        fs::create_directories(sys + "/" + name + "/device");
        if (driver) fs::create_directories(sys + "/" + name + "/device/driver");
        std::ofstream(sys + "/" + name + "/type") << type << "\n";
    }
};

TEST(ComPortNamesTest, NamesRunFromCom1ToCom32) {
    EXPECT_EQ(ComPortNames::Name(0), "COM1");
    EXPECT_EQ(ComPortNames::Name(31), "COM32");
    EXPECT_EQ(ComPortNames::kCount, 32);
    EXPECT_TRUE(ComPortNames::IsPath("/tmp/cam"));
    EXPECT_FALSE(ComPortNames::IsPath("COM3"));
}

TEST(ComPortNamesTest, DefaultOrderPutsAdaptersFirstInNumericOrderThenRealUarts) {
    FakeMachine m;
    for (const char* name :
         {"ttyUSB10", "ttyUSB2", "ttyACM1", "ttyACM0", "tty0", "ttyUSBx", "console", "ttyS"}) {
        m.Device(name);
    }
    m.Uart("ttyS0", 4, true);   // a 16550A
    m.Uart("ttyS1", 0, true);   // the kernel's placeholder: no UART
    m.Uart("ttyS2", 4, false);  // no driver bound
    m.Uart("ttyS10", 4, true);
    // ttyUSB2 comes before ttyUSB10, so adapters are sorted by number, not by text. USB adapters
    // come before ACM ones, and ttyS ports come last. Names with no number (ttyUSBx, ttyS), tty0
    // and console do not appear.
    const std::vector<std::string> expected = {m.dev + "/ttyUSB2", m.dev + "/ttyUSB10",
                                               m.dev + "/ttyACM0", m.dev + "/ttyACM1",
                                               m.dev + "/ttyS0",   m.dev + "/ttyS10"};
    EXPECT_EQ(ComPortNames::DetectDevices(m.dev, m.sys), expected);
}

TEST(ComPortNamesTest, EmptyMachineHasNoDevices) {
    FakeMachine m;
    EXPECT_TRUE(ComPortNames::DetectDevices(m.dev, m.sys).empty());
    // A device folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(ComPortNames::DetectDevices(m.root.File("missing").string(), m.sys).empty());
}

TEST(ComPortNamesTest, SettingsEntryWinsOverTheDefaultOrder) {
    test::TempDir dir{"zz-transport"};
    SettingsStore store(dir.File("settings.conf"));
    ASSERT_TRUE(store.SetComDevice("COM3", "/tmp/zz-cam"));
    EXPECT_EQ(ComPortNames::DeviceFor(store, 2), "/tmp/zz-cam");
    // An index below zero has no device, so the result is the empty string.
    EXPECT_EQ(ComPortNames::DeviceFor(store, -1), "");
    // Without an entry the name follows the machine's own order.
    const std::vector<std::string> present = ComPortNames::DetectDevices();
    // Name(2) is COM3, the one with a settings entry, so it is skipped. Every other index up to 31
    // must fall back to the real machine's order, which is read here rather than written out, and
    // gives an empty string past the last device found.
    for (int i = 0; i < 32; ++i) {
        if (i == 2) continue;
        const std::string expected =
            static_cast<size_t>(i) < present.size() ? present[static_cast<size_t>(i)] : "";
        EXPECT_EQ(ComPortNames::DeviceFor(store, i), expected) << i;
    }
}

}  // namespace
}  // namespace zz
