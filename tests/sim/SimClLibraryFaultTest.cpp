// The simulated version 1.1 library's side of the camera's faults, at its entry points: which
// bytes a read sees and when, and what a write answers, once ZADIZAVU_SIMCL has given a port's
// camera its faults.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "sim/cl/SimClConfig.h"
#include "sim/cl/SimClLibrary.h"
#include "support/EngineWorld.h"
#include "transport/ClSerialApi.h"
#include "transport/SharedLibrary.h"

namespace zz::test {
namespace {

using namespace zz::cl;
using Clock = std::chrono::steady_clock;

int64_t MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// libclallserial.so loaded from the build, its ports set by config for the object's lifetime.
class SimCl11 {
public:
    explicit SimCl11(const std::string& config) : ports_(sim::cl::kConfigEnv, config) {
        const std::string path = (BuildDir() / "simcl" / "libclallserial.so").string();
        loaded_ =
            lib_.Open(path) && lib_.Resolve("clSerialInit", init_) &&
            lib_.Resolve("clSerialClose", close_) && lib_.Resolve("clSerialRead", read_) &&
            lib_.Resolve("clSerialWrite", write_) && lib_.Resolve("clGetNumPorts", numPorts_) &&
            lib_.Resolve("clGetPortInfo", portInfo_) && lib_.Resolve("clGetErrorText", errorText_);
    }
    ~SimCl11() { Close(); }
    SimCl11(const SimCl11&) = delete;
    SimCl11& operator=(const SimCl11&) = delete;

    bool Loaded() const { return loaded_; }
    std::vector<std::string> Ports() {
        std::vector<std::string> out;
        CLUINT32 count = 0;
        numPorts_(&count);
        for (CLUINT32 i = 0; i < count; ++i) {
            char maker[128], id[128];
            CLUINT32 makerSize = sizeof maker, idSize = sizeof id, version = 0;
            portInfo_(i, maker, &makerSize, id, &idSize, &version);
            out.push_back(std::string(maker) + ":" + id);
        }
        return out;
    }
    bool Open(CLUINT32 index) {
        Close();
        return init_(index, &ref_) == kNoError;
    }
    void Close() {
        if (ref_) close_(ref_);
        ref_ = nullptr;
    }
    CLINT32 Write(std::string bytes, CLUINT32* written = nullptr) {
        CLUINT32 n = static_cast<CLUINT32>(bytes.size());
        const CLINT32 result = write_(ref_, bytes.data(), &n, 500);
        if (written) *written = n;
        return result;
    }
    // One read as the tool makes it: one byte, 10 ms.
    CLINT32 ReadByte(char& byte, CLUINT32 timeoutMs = 10) {
        CLUINT32 n = 1;
        return read_(ref_, &byte, &n, timeoutMs);
    }
    // Everything that arrives within ms.
    std::string ReadFor(int ms) {
        std::string bytes;
        const Clock::time_point start = Clock::now();
        char c;
        while (MsSince(start) < ms) {
            if (ReadByte(c) == kNoError) bytes += c;
        }
        return bytes;
    }
    // The next line, with the milliseconds since start at which its line feed was read.
    std::string ReadLine(Clock::time_point start, int64_t& atMs, int timeoutMs = 3000) {
        std::string line;
        char c;
        while (MsSince(start) < timeoutMs) {
            if (ReadByte(c) != kNoError) continue;
            line += c;
            if (c == '\n') break;
        }
        atMs = MsSince(start);
        return line;
    }
    std::string ErrorText(CLINT32 code) {
        char text[128] = {};
        CLUINT32 size = sizeof text;
        return errorText_(code, text, &size) == kNoError ? text : "";
    }

private:
    ScopedEnv ports_;
    SharedLibrary lib_;
    bool loaded_ = false;
    SerialInitFn init_ = nullptr;
    SerialCloseFn close_ = nullptr;
    SerialReadFn read_ = nullptr;
    SerialWriteFn write_ = nullptr;
    GetNumPortsFn numPorts_ = nullptr;
    GetPortInfoFn portInfo_ = nullptr;
    GetErrorTextFn errorText_ = nullptr;
    SerialRef ref_ = nullptr;
};

TEST(SimClLibraryFaultTest, FaultKeysFollowThePortAndAnEntryWithABadFaultIsSkipped) {
    SimCl11 cl(
        "A:p0;fault=bogus:GA, A:p1;fault=silence:MD;fault=delay:VN:150 ,"
        "A:p2 ; fault = error:MD:ERR Busy");
    ASSERT_TRUE(cl.Loaded());
    EXPECT_EQ(cl.Ports(), (std::vector<std::string>{"A:p1", "A:p2"}));

    ASSERT_TRUE(cl.Open(0));
    ASSERT_EQ(cl.Write("MD?\r\n"), kNoError);
    EXPECT_EQ(cl.ReadFor(200), "");
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(cl.Write("VN?\r\n"), kNoError);
    int64_t at = 0;
    EXPECT_EQ(cl.ReadLine(start, at).rfind("VN=", 0), 0u);
    EXPECT_GE(at, 150);

    ASSERT_TRUE(cl.Open(1));
    ASSERT_EQ(cl.Write("MD?\r\n"), kNoError);
    EXPECT_EQ(cl.ReadLine(Clock::now(), at), "ERR Busy\r\n");
}

TEST(SimClLibraryFaultTest, DelayedRepliesWaitInThePortInTheCamerasOrder) {
    SimCl11 cl("A:p0;fault=delay:MD:300");
    ASSERT_TRUE(cl.Loaded());
    ASSERT_TRUE(cl.Open(0));
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(cl.Write("MD?\r\nUD?\r\nMD?\r\n"), kNoError);
    EXPECT_LT(MsSince(start), 200) << "the write must not wait for the reply";

    // Until the first reply is due, a 10 ms read finds nothing and says so.
    char c = 0;
    EXPECT_EQ(cl.ReadByte(c), kErrTimeout);
    int64_t at = 0;
    EXPECT_EQ(cl.ReadLine(start, at), "MD=QR-880X-SLK\r\n");
    EXPECT_GE(at, 300);
    // The camera answers one line after another: the undelayed reply follows the delayed one,
    // and the second delay starts when the first reply went out.
    EXPECT_EQ(cl.ReadLine(start, at).rfind("UD=", 0), 0u);
    EXPECT_EQ(cl.ReadLine(start, at), "MD=QR-880X-SLK\r\n");
    EXPECT_GE(at, 600);
}

TEST(SimClLibraryFaultTest, HangUpLeavesTheLastReplyThenReadsAndWritesFailUntilReopened) {
    SimCl11 cl("A:p0;fault=disconnect:1");
    ASSERT_TRUE(cl.Loaded());
    ASSERT_TRUE(cl.Open(0));
    // The line that hangs up is answered; what follows it is lost.
    ASSERT_EQ(cl.Write("MD?\r\nVN?\r\n"), kNoError);
    EXPECT_EQ(cl.ReadFor(200), "MD=QR-880X-SLK\r\n");

    char c = 0;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(cl.ReadByte(c, 100), sim::cl::kErrLineDown);
    EXPECT_GE(MsSince(start), 95) << "a dead line still waits out the read's time, never spins";
    CLUINT32 written = 99;
    EXPECT_EQ(cl.Write("MD?\r\n", &written), sim::cl::kErrLineDown);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(cl.ErrorText(sim::cl::kErrLineDown), "Line to the camera is down");

    // Opening the port again is a new session: the line is up and the fault armed again.
    ASSERT_TRUE(cl.Open(0));
    ASSERT_EQ(cl.Write("MD?\r\n"), kNoError);
    EXPECT_EQ(cl.ReadFor(200), "MD=QR-880X-SLK\r\n");
    EXPECT_EQ(cl.Write("MD?\r\n"), sim::cl::kErrLineDown);
}

TEST(SimClLibraryFaultTest, ReplacedRepliesArriveByteForByte) {
    struct Case {
        const char* fault;
        std::string expected;  // the bytes read after "MD?" was sent twice
    };
    const Case cases[] = {
        {"garbage:MD", std::string("\x15~#\x7f\xfe%&\xff\r\n", 10) + "\x15~#\x7f\xfe%&\xff\r\n"},
        {"overflow:MD", std::string(2 * sim::kOverflowBytes, 'X')},
        // Each reply is held back until the next request: the second request brings the first.
        {"late:MD", "MD=QR-880X-SLK\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SimCl11 cl(std::string("A:p0;fault=") + c.fault);
        ASSERT_TRUE(cl.Loaded());
        ASSERT_TRUE(cl.Open(0));
        ASSERT_EQ(cl.Write("MD?\r\n"), kNoError);
        ASSERT_EQ(cl.Write("MD?\r\n"), kNoError);
        EXPECT_EQ(cl.ReadFor(300), c.expected);
    }
}

}  // namespace
}  // namespace zz::test
