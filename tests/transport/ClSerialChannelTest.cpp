// The three Camera Link serial channels against the simulated libraries, loaded with dlopen from
// the build's simcl folder (and simcl-broken for libraries that lack an entry point).
#include <gtest/gtest.h>

#include <cstdlib>

#include "TransportTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "sim/cl/SimClConfig.h"
#include "transport/ClSerial11Channel.h"
#include "transport/ClSerial2000Channel.h"
#include "transport/ClSerial2001Channel.h"

namespace zz {
namespace {

using test::ElapsedMs;
using Clock = std::chrono::steady_clock;

// Sets the simulated ports and a call trace for one test; restores the environment after it.
class ClSerialChannelTest : public ::testing::Test {
protected:
    // Fails the test at once when the simulated libraries are not built, then sends the
    // simulation's call trace to a file in this test's own folder, so each test reads only its own
    // calls.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(test::SimClDir() + "/libclallserial.so"))
            << "build the zz_simcl target first";
        ::setenv(sim::cl::kTraceEnv, trace.c_str(), 1);
    }
    // Clears the port list and the trace path, so the next test starts without them.
    void TearDown() override {
        ::unsetenv(sim::cl::kConfigEnv);
        ::unsetenv(sim::cl::kTraceEnv);
    }
    // The port list holds comma-separated manufacturer:port entries with optional :key=value
    // options; each test sets it before building a channel.
    static void Ports(const std::string& config) {
        ::setenv(sim::cl::kConfigEnv, config.c_str(), 1);
    }
    std::string Trace() const { return test::ReadFile(trace); }
    // Appending the newline means the expected text has to end exactly where a trace line ends.
    bool Traced(const std::string& line) const {
        return Trace().find(line + "\n") != std::string::npos;
    }

    // Sends a request and collects the reply line byte by byte, as the engine does.
    static std::string Ask(ClSerialChannel& channel, const std::string& request) {
        // A failed write returns a marker that no reply can equal, so the comparison fails and
        // shows a readable value.
        if (!channel.Write(request.data(), static_cast<int>(request.size()), 500)) return "<write>";
        std::string line;
        const auto start = Clock::now();
        // Reads one byte per call with a 10 ms wait and stops at the line feed or after 3 s; a
        // late or partial reply comes back as far as it got.
        while (ElapsedMs(start) < 3000) {
            char c;
            if (channel.Read(&c, 1, 10) == 1) {
                line += c;
                if (c == '\n') break;
            }
        }
        return line;
    }

    test::TempDir dir{"zz-transport"};
    std::string trace = dir.File("trace.txt").string();
    RecordingMessageSink sink;
};

// Version 1.1 lists every port through one library and names each one as manufacturer and port
// joined by " - "; options after the port do not appear in the name.
TEST_F(ClSerialChannelTest, Version11ListsEveryPortAsManufacturerDashIdentifier) {
    Ports("A:p0,A:p1:model=1");
    ClSerial11Channel channel(sink, test::SimClDir());
    ASSERT_EQ(channel.Enumerate(), 2);
    EXPECT_EQ(channel.Choice(0), "A - p0");
    EXPECT_EQ(channel.Choice(1), "A - p1");
    // Positions past the end or below zero give an empty name instead of failing.
    EXPECT_EQ(channel.Choice(2), "");
    EXPECT_EQ(channel.Choice(-1), "");
    ASSERT_TRUE(channel.Init(1));
    // The trace line shows the library, the serial index, the port reached and the result 0.
    EXPECT_TRUE(Traced("clallserial clSerialInit 1 A:p1 = 0")) << Trace();
    // The reply model shows which port answered: with no model the simulated camera says
    // QR-880X-SLK, with model=1 QR-240X-HSLK and with model=2 QR-460X-HSLK, as the tests below
    // expect.
    EXPECT_EQ(Ask(channel, "MD?\r\n"), "MD=QR-240X-HSLK\r\n");
    channel.Close();
    EXPECT_FALSE(channel.IsInitialised());
    EXPECT_TRUE(Traced("clallserial clSerialClose A:p1 = 0")) << Trace();
}

// The 2000 edition offers one choice per vendor library file rather than per port; index 1 picks
// the second file and, inside it, serial index 1.
TEST_F(ClSerialChannelTest, Edition2000ChoosingTheSecondLibraryInitialisesItsSerialIndex1) {
    Ports("Acme:a0,Acme:a1:model=1,Zenit:z0,Zenit:z1:model=2");
    ClSerial2000Channel channel(sink, test::SimClDir());
    ASSERT_EQ(channel.Enumerate(), 2);  // libclserial.so (2001 edition) is no vendor library
    EXPECT_EQ(channel.Choice(0), "libclseracme.so");
    EXPECT_EQ(channel.Choice(1), "libclserzenit.so");
    ASSERT_TRUE(channel.Init(1));
    EXPECT_TRUE(Traced("clserzenit clSerialInit 1 Zenit:z1 = 0")) << Trace();
    // Nothing from the first library appears in the trace at all.
    EXPECT_EQ(Trace().find("clseracme"), std::string::npos);
    EXPECT_EQ(Ask(channel, "MD?\r\n"), "MD=QR-460X-HSLK\r\n");
}

// Only 9600 passes. Every other rate gives exactly one warning, checked per round after
// sink.Clear().
TEST_F(ClSerialChannelTest, Edition2000AcceptsOnly9600WithoutAskingTheLibrary) {
    Ports("Acme:a0,Zenit:z0");
    ClSerial2000Channel channel(sink, test::SimClDir());
    channel.Enumerate();
    ASSERT_TRUE(channel.Init(0));
    EXPECT_TRUE(channel.SetBaudRate(9600));
    // Accepting 9600 shows no message.
    EXPECT_TRUE(sink.messages.empty());
    for (int rate : {19200, 115200, 230400}) {
        sink.Clear();
        EXPECT_FALSE(channel.SetBaudRate(rate));
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, "Selected baud rate is not supported.");
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    }
    // Refused rates leave the port initialised and usable.
    EXPECT_TRUE(channel.IsInitialised());
    EXPECT_EQ(Ask(channel, "MD?\r\n"), "MD=QR-880X-SLK\r\n");
}

// The 2001 edition lists manufacturers, not ports, and Init selects the manufacturer before it
// initialises the serial index.
TEST_F(ClSerialChannelTest, Edition2001SelectsTheManufacturerAndChecksTheRateMask) {
    // bauds=31 is 1+2+4+8+16, the five bits checked below, so 230400 falls outside A:p0's mask;
    // B:x1 has bauds=255 and accepts 921600 below.
    Ports("A:p0:bauds=31,B:x0,B:x1:bauds=255:model=2");
    ClSerial2001Channel channel(sink, test::SimClDir());
    ASSERT_EQ(channel.Enumerate(), 2);
    EXPECT_EQ(channel.Choice(0), "A");
    EXPECT_EQ(channel.Choice(1), "B");

    ASSERT_TRUE(channel.Init(0));
    EXPECT_TRUE(Traced("clserial clSelectManufacturer A = 0")) << Trace();
    EXPECT_TRUE(Traced("clserial clSerialInit 0 A:p0 = 0")) << Trace();
    EXPECT_FALSE(channel.SetBaudRate(230400));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Selected baud rate is not supported.");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(channel.IsInitialised());
    struct Case {
        int rate;
        int bit;
    };
    // Each rate maps to one mask bit, and that bit is what clSetBaudRate receives in the trace:
    // 9600 is 1, doubling up to 16 for 115200.
    for (const Case c :
         {Case{9600, 1}, Case{19200, 2}, Case{38400, 4}, Case{57600, 8}, Case{115200, 16}}) {
        EXPECT_TRUE(channel.SetBaudRate(c.rate)) << c.rate;
        EXPECT_TRUE(Traced("clserial clSetBaudRate " + std::to_string(c.bit) + " = 0")) << c.rate;
    }
    EXPECT_FALSE(channel.SetBaudRate(12345));  // no bit at all

    // The manufacturer's position is also the serial index handed over.
    ASSERT_TRUE(channel.Init(1));
    // B is manufacturer 1, so serial index 1 reaches x1, its second port, not x0.
    EXPECT_TRUE(Traced("clserial clSerialInit 1 B:x1 = 0")) << Trace();
    EXPECT_TRUE(channel.SetBaudRate(921600));
    EXPECT_EQ(Ask(channel, "MD?\r\n"), "MD=QR-460X-HSLK\r\n");
}

// Unlike the 2000 and 2001 refusals, the 1.1 refusal names the port; bauds=1 allows only the 9600
// bit.
TEST_F(ClSerialChannelTest, Version11RefusalNamesThePort) {
    Ports("A:p0:bauds=1,A:p1");
    ClSerial11Channel channel(sink, test::SimClDir());
    channel.Enumerate();
    ASSERT_TRUE(channel.Init(0));
    EXPECT_FALSE(channel.SetBaudRate(19200));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Selected baud rate is not supported in A - p0.");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(channel.SetBaudRate(9600));
    // The accepted 9600 is handed over as mask bit 1.
    EXPECT_TRUE(Traced("clallserial clSetBaudRate 1 = 0"));
}

// Before Init, every operation fails without blocking: nothing is read, written or awaited, and no
// warning reaches the sink.
TEST_F(ClSerialChannelTest, WithoutAPortNothingIsCalledOrShown) {
    Ports("A:p0");
    ClSerial2001Channel cl2001(sink, test::SimClDir());
    ClSerial11Channel cl11(sink, test::SimClDir());
    for (ClSerialChannel* channel :
         {static_cast<ClSerialChannel*>(&cl2001), static_cast<ClSerialChannel*>(&cl11)}) {
        EXPECT_FALSE(channel->SetBaudRate(9600));
        char c;
        EXPECT_EQ(channel->Read(&c, 1, 10), 0);
        EXPECT_FALSE(channel->Write("GA?\r\n", 5, 500));
        EXPECT_FALSE(channel->WaitForByte(10));
    }
    // 2000 and 2001 need an enumeration before Init.
    ClSerial2000Channel cl2000(sink, test::SimClDir());
    // Init without a prior Enumerate fails and shows no message.
    EXPECT_FALSE(cl2000.Init(0));
    EXPECT_FALSE(cl2001.Init(0));
    EXPECT_TRUE(sink.messages.empty());
}

// The simcl-broken folder holds a library that lacks an entry point. The 2000 edition still lists
// the file by name but cannot initialise it, and the 2001 and 1.1 editions list nothing.
TEST_F(ClSerialChannelTest, LibrariesLackingAnEntryPointCountAsNotLoaded) {
    Ports("Acme:a0,Acme:a1");
    const std::string broken = test::SimClBrokenDir();
    ASSERT_TRUE(std::filesystem::exists(broken + "/libclserbroken.so"));
    ClSerial2000Channel cl2000(sink, broken);
    ASSERT_EQ(cl2000.Enumerate(), 1);  // the file is there ...
    EXPECT_EQ(cl2000.Choice(0), "libclserbroken.so");
    EXPECT_FALSE(cl2000.Init(0));  // ... but it has no clSerialWrite
    EXPECT_FALSE(cl2000.IsInitialised());
    ClSerial2001Channel cl2001(sink, broken);
    EXPECT_EQ(cl2001.Enumerate(), 0);
    EXPECT_FALSE(cl2001.Init(0));
    ClSerial11Channel cl11(sink, broken);
    EXPECT_EQ(cl11.Enumerate(), 0);
    EXPECT_FALSE(cl11.Init(0));
    // No library got as far as clSerialInit.
    EXPECT_EQ(Trace().find("clSerialInit"), std::string::npos) << Trace();
    EXPECT_TRUE(sink.messages.empty());
}

// An empty folder, missing library names or a missing folder give zero ports and no message in all
// three editions.
TEST_F(ClSerialChannelTest, NoLibraryAtAllOffersNoPorts) {
    test::TempDir empty{"zz-transport"};
    ClSerial2000Channel cl2000(sink, empty.Path().string());
    EXPECT_EQ(cl2000.Enumerate(), 0);
    EXPECT_FALSE(cl2000.Init(0));
    // The third argument is the library file name the 2001 and 1.1 channels load; a name found
    // nowhere leaves them with no ports.
    ClSerial2001Channel cl2001(sink, empty.Path().string(), "libzz-no-such-clserial.so");
    EXPECT_EQ(cl2001.Enumerate(), 0);
    ClSerial11Channel cl11(sink, empty.Path().string(), "libzz-no-such-clallserial.so");
    EXPECT_EQ(cl11.Enumerate(), 0);
    EXPECT_FALSE(cl11.Init(0));
    // A folder path that does not exist behaves like an empty folder.
    ClSerial2000Channel nowhere(sink, empty.File("missing").string());
    EXPECT_EQ(nowhere.Enumerate(), 0);
    EXPECT_TRUE(sink.messages.empty());
}

// The cases accept names regardless of case and with or without the lib prefix, and reject another
// extension, a version suffix, extra leading text and the all-serial library.
TEST_F(ClSerialChannelTest, VendorLibraryNamesMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool vendor;
    };
    for (const Case c :
         {Case{"libclseracme.so", true}, Case{"clserxyz.so", true}, Case{"CLSERXYZ.SO", true},
          Case{"LibClSerZ.so", true}, Case{"libclallserial.so", false}, Case{"clser.txt", false},
          Case{"libclseracme.so.1", false}, Case{"xclser.so", false}}) {
        EXPECT_EQ(ClSerial2000Channel::IsVendorLibraryName(c.name), c.vendor) << c.name;
    }
}

// Enumerating again while a port is open must not close or reinitialise it: the count is fresh and
// the same port still answers.
TEST_F(ClSerialChannelTest, EnumeratingWhileOpenLeavesThePortAlone) {
    Ports("A:p0,A:p1");
    ClSerial11Channel channel(sink, test::SimClDir());
    channel.Enumerate();
    ASSERT_TRUE(channel.Init(0));
    EXPECT_EQ(channel.Enumerate(), 2);
    EXPECT_TRUE(channel.IsInitialised());
    EXPECT_EQ(Ask(channel, "MD?\r\n"), "MD=QR-880X-SLK\r\n");
}

// WaitForByte keeps the byte it saw, so a second wait still succeeds and Read returns the whole
// reply from its first byte.
TEST_F(ClSerialChannelTest, WaitingForAByteLosesNothing) {
    Ports("A:p0");
    ClSerial11Channel channel(sink, test::SimClDir());
    ASSERT_TRUE(channel.Init(0));
    // Nothing has been sent yet, so the short wait runs out and reports false.
    EXPECT_FALSE(channel.WaitForByte(20));
    ASSERT_TRUE(channel.Write("MD?\r\n", 5, 500));
    ASSERT_TRUE(channel.WaitForByte(1000));
    ASSERT_TRUE(channel.WaitForByte(1000));  // the kept byte is still the next one
    std::string line;
    char c;
    while (channel.Read(&c, 1, 10) == 1) line += c;
    EXPECT_EQ(line, "MD=QR-880X-SLK\r\n");
}

}  // namespace
}  // namespace zz
