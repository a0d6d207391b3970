// The request / reply protocol, through the real pseudo-terminal.
#include <vector>

#include "SimFixture.h"
#include "command/CommandTable.h"

namespace zz::sim::test {
namespace {

// One parameterised protocol case: the camera model, the lines to send first, the request, and the
// exact reply expected.
struct ProtocolCase {
    const char* name;
    int model;
    // Only setup lines that contain '=' have their reply checked. A query such as "ATCS?" is sent
    // and its reply is ignored.
    std::vector<const char*> setup;  // each must be answered "COMPLETE"
    const char* request;
    const char* expected;
};

// gtest prints the case by its name.
std::ostream& operator<<(std::ostream& out, const ProtocolCase& c) { return out << c.name; }

// Examples of the limits tested here: FGA=50 reads back as 100 and FGA=900 as 800. LUT indexes 1
// to 256 are accepted and 257 is refused. Sequencer entries run from 1 to 128, UD takes 16
// characters but not 17, and a value beyond 32 bits is refused.
const ProtocolCase kCases[] = {
    // Plain commands: defaults of the control table, clamping into its limits.
    {"ModelName", 0, {}, "MD?", "MD=QR-880X-SLK"},
    {"ModelNameModel1", 1, {}, "MD?", "MD=QR-240X-HSLK"},
    {"ModelNameModel2", 2, {}, "MD?", "MD=QR-460X-HSLK"},
    {"ModelNameUnsupported", 3, {}, "MD?", "MD=QR-999X-TEST"},
    {"SetThenQuery", 0, {"GA=250"}, "GA?", "GA=250"},
    {"LowerCaseAndBlanks", 0, {" g a = 7 "}, "ga ?", "GA=7"},
    {"NegativeValue", 0, {"BL=-100"}, "BL?", "BL=-100"},
    {"ClampedUp", 0, {"FGA=50"}, "FGA?", "FGA=100"},
    {"ClampedDown", 0, {"FGA=900"}, "FGA?", "FGA=800"},
    {"ClampedNegative", 0, {"BL=-500"}, "BL?", "BL=-133"},
    {"ListValuesAreNotClamped", 0, {"TI=19"}, "TI?", "TI=19"},
    {"DefaultPixelFormat", 0, {}, "BA?", "BA=3"},
    {"DefaultRatio", 0, {}, "ALCR?", "ALCR=90"},
    {"DefaultMatrix", 0, {}, "CMVRR?", "CMVRR=10"},
    {"DefaultHeightModel0", 0, {}, "HTL?", "HTL=2056"},
    {"DefaultWidthModel1", 1, {}, "WTC?", "WTC=1456"},
    {"DefaultHeightModel2", 2, {}, "HTL?", "HTL=1544"},
    {"NoRowDefaultsToZero", 0, {}, "GA?", "GA=0"},
    {"DuplicateMnemonic", 0, {"ATCS?"}, "SQLUT?", "SQLUT=0"},
    // Text commands.
    {"TextKeptAsSent", 0, {"UD=cam a,B"}, "UD?", "UD=cam a,B"},
    {"UserIdSixteen", 0, {"UD=ABCDEFGHIJKLMNOP"}, "UD?", "UD=ABCDEFGHIJKLMNOP"},
    {"UserIdSeventeen", 0, {}, "UD=ABCDEFGHIJKLMNOPQ", "ERR Bad parameter"},
    {"DeviceVersion", 0, {"DV=1.2.3.4"}, "DV?", "DV=1.2.3.4"},
    {"FirmwareVersion", 0, {}, "VN?", "VN=2.1.0.3"},
    {"FpgaVersion", 0, {}, "FPVN?", "FPVN=1.2.0.7"},
    {"FirmwareReadOnly", 0, {}, "VN=1", "ERR Read only"},
    {"ModelReadOnly", 0, {}, "MD=X", "ERR Read only"},
    {"ModelNameByMd00", 0, {"MD00=qrir-240x-hslk-1"}, "MD?", "MD=qrir-240x-hslk-1"},
    {"Md00Query", 2, {}, "MD00?", "MD00=QR-460X-HSLK"},
    // LUT entries.
    {"LutDefault", 0, {}, "LUTG?5", "LUTG=80"},
    {"LutWriteRead", 0, {"LUTR=12,300"}, "LUTR?12", "LUTR=300"},
    {"LutIndexWithZeros", 0, {"LUTR=12,300"}, "LUTR?012", "LUTR=300"},
    {"LutValueClamped", 0, {"LUTB=5,5000"}, "LUTB?5", "LUTB=4095"},
    {"LutLastIndex", 0, {"LUTR=256,7"}, "LUTR?256", "LUTR=7"},
    {"LutIndexTooHigh", 0, {}, "LUTR?257", "ERR Bad parameter"},
    {"LutWithoutIndex", 0, {}, "LUTR?", "ERR Bad parameter"},
    {"LutSetWithoutPair", 0, {}, "LUTR=5", "ERR Bad parameter"},
    // Blemish positions.
    {"BlemishEmpty", 0, {}, "BMPXWR?3", "BMPXWR=-1"},
    {"BlemishWrite", 0, {"BMPXWG=3,1200"}, "BMPXWG?3", "BMPXWG=1200"},
    {"BlemishOtherAxisEmpty", 0, {"BMPXWG=3,1200"}, "BMPYWG?3", "BMPYWG=-1"},
    {"BlemishCount", 0, {"BMPXWG=3,1200", "BMPYWG=4,10"}, "BNUMG?", "BNUMG=2"},
    {"BlemishClear", 0, {"BMPXWB=5,100", "BMPYWB=5,100", "BMCLRB=5"}, "BMPXWB?5", "BMPXWB=-1"},
    {"BlemishClearCount", 0, {"BMPXWB=5,100", "BMCLRB=5"}, "BNUMB?", "BNUMB=0"},
    {"BlemishLimitModel0", 0, {"BMPXWR=1,9999"}, "BMPXWR?1", "BMPXWR=2559"},
    {"BlemishLimitModel1", 1, {"BMPYWR=1,9999"}, "BMPYWR?1", "BMPYWR=1087"},
    {"BlemishIndexZero", 0, {}, "BMPXWR?0", "ERR Bad parameter"},
    {"BlemishIndexTooHigh", 0, {}, "BMPXWR=201,5", "ERR Bad parameter"},
    {"BlemishCountReadOnly", 0, {}, "BNUMR=3", "ERR Read only"},
    // Sequencer entries: table mnemonics and base mnemonic + index alike.
    {"SequencerWidth", 0, {"SQW5=1024"}, "SQW5?", "SQW5=1024"},
    {"SequencerLowerCase", 0, {"sqw5=1024"}, "sqw5?", "SQW5=1024"},
    {"SequencerBeyondTable", 0, {"SQPER77=500"}, "SQPER77?", "SQPER77=500"},
    {"SequencerTableMnemonic", 0, {"SQF1=9"}, "SQF1?", "SQF1=9"},
    {"SequencerLastEntry", 0, {}, "SQW128?", "SQW128=2464"},
    {"SequencerEntryModel1", 1, {}, "SQH3?", "SQH3=1088"},
    {"SequencerExposureDefault", 0, {}, "SQPE9?", "SQPE9=18000"},
    {"SequencerClamped", 0, {"SQGA4=5000"}, "SQGA4?", "SQGA4=800"},
    {"SequencerEntriesIndependent", 0, {"SQW5=1024"}, "SQW6?", "SQW6=2464"},
    {"SequencerEntryZero", 0, {}, "SQW0?", "ERR Bad parameter"},
    {"SequencerEntryTooHigh", 0, {}, "SQW129?", "ERR Bad parameter"},
    {"SequencerNotANumber", 0, {}, "SQW5=wide", "ERR Bad parameter"},
    // Configured and read-only values.
    {"Temperature", 0, {}, "TMP0?", "TMP0=5184"},
    {"TemperatureReadOnly", 0, {}, "TMP0=1", "ERR Read only"},
    {"SupportedRates", 0, {}, "SBDRT?", "SBDRT=255"},
    {"XmlVersion", 0, {}, "XMLVR?", "XMLVR=100"},
    // Errors.
    {"UnknownMnemonic", 0, {}, "XYZ?", "ERR Unknown command"},
    {"NoPrefixMatching", 0, {}, "GA1?", "ERR Unknown command"},
    {"NoOperator", 0, {}, "GA", "ERR Syntax error"},
    {"NoMnemonic", 0, {}, "=5", "ERR Syntax error"},
    {"NotAMnemonic", 0, {}, "G-A?", "ERR Syntax error"},
    {"NotANumber", 0, {}, "GA=abc", "ERR Bad parameter"},
    {"EmptyValue", 0, {}, "GA=", "ERR Bad parameter"},
    {"TwoValuesForOne", 0, {}, "GA=1,200", "ERR Bad parameter"},
    {"ValueBeyond32Bits", 0, {}, "GA=99999999999", "ERR Bad parameter"},
    {"QueryWithArgument", 0, {}, "GA?3", "ERR Bad parameter"},
};

// Fixture that runs each kCases entry as its own test.
class ProtocolTest : public ::testing::TestWithParam<ProtocolCase> {};

// Each case starts a fresh port of the case's model, so no setup carries over from another case.
TEST_P(ProtocolTest, Answers) {
    const ProtocolCase& c = GetParam();
    SimulatedPort port(c.model);
    ASSERT_TRUE(port.IsReady()) << port.LastError();
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(port.DevicePath()));
    // Setup lines are sent in order through the same client as the request.
    for (const char* line : c.setup) {
        const std::string reply = client.Request(line);
        if (std::string(line).find('=') != std::string::npos) {
            ASSERT_EQ(reply, "COMPLETE") << line;
        }
    }
    // The reply is compared exactly, with the line ending already removed by Request.
    EXPECT_EQ(client.Request(c.request), c.expected);
}

// Each test is named after its case's name field, so every name in kCases must be unique and a
// valid test name.
INSTANTIATE_TEST_SUITE_P(Sim, ProtocolTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ReadBytes is given the exact length, so a missing or extra "\r" breaks the match.
TEST_F(SimPortTest, EveryReplyLineEndsInCrLf) {
    ASSERT_TRUE(client_.WriteLine("MD?"));
    // 16 = 14 characters of "MD=QR-880X-SLK" + 2 for "\r\n".
    EXPECT_EQ(client_.ReadBytes(16, 2000), "MD=QR-880X-SLK\r\n");
    ASSERT_TRUE(client_.WriteLine("XYZ?"));
    // 21 = 19 characters of "ERR Unknown command" + 2.
    EXPECT_EQ(client_.ReadBytes(21, 2000), "ERR Unknown command\r\n");
}

// A lone "\n" ends a request just as "\r\n" does, and empty lines get no reply.
TEST_F(SimPortTest, LineFeedAloneEndsARequestAndEmptyLinesGetNoReply) {
    // The stream holds three empty lines and two requests, so it must produce exactly two replies.
    ASSERT_TRUE(client_.WriteRaw("\r\n\nGA=3\n\r\nGA?\n"));
    EXPECT_EQ(client_.ReadLine(2000), "COMPLETE");
    EXPECT_EQ(client_.ReadLine(2000), "GA=3");
    // Nothing else comes within 100 ms, so none of the empty lines was answered.
    EXPECT_EQ(client_.Drain(100), "");
}

// Walks the whole command table and sends a bare query for each mnemonic that has one.
TEST_F(SimPortTest, EveryAssignedMnemonicIsAnswered) {
    for (int id = 0; id < CommandTable::kSize; ++id) {
        const std::string mn = CommandTable::GetMnemonic(id);
        // Ids that have no mnemonic are skipped.
        if (mn.empty()) continue;
        const std::string reply = Ask(mn + "?");
        // LUT channels and blemish positions need an index after '?', so a bare query of these is
        // refused.
        const bool indexed = mn == "LUTR" || mn == "LUTG" || mn == "LUTB" ||
                             mn.rfind("BMPXW", 0) == 0 || mn.rfind("BMPYW", 0) == 0;
        if (indexed) {
            EXPECT_EQ(reply, "ERR Bad parameter") << mn;
        } else {
            // For every other mnemonic, the reply must start with the mnemonic followed by '='.
            EXPECT_EQ(reply.rfind(mn + "=", 0), 0u) << mn << " -> " << reply;
        }
    }
}

// A request of 5001 characters is refused as one syntax error, and the port goes on working.
TEST_F(SimPortTest, LongLineIsCutAndRefused) {
    ASSERT_TRUE(client_.WriteLine(std::string(5000, 'A') + "?"));
    EXPECT_EQ(client_.ReadLine(2000), "ERR Syntax error");
    // The next request is still answered correctly.
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
}

// Lines that match the camera's own reply texts get no answer at all.
TEST_F(SimPortTest, OwnReplyTextsAreNotAnswered) {
    // A client with echo on sends our replies back; answering them would never end.
    ASSERT_TRUE(client_.WriteLine("COMPLETE"));
    ASSERT_TRUE(client_.WriteLine("ERR Unknown command"));
    EXPECT_EQ(client_.Drain(150), "");
    // ERRER begins with "ERR" yet is answered, so only whole reply texts are ignored and not every
    // line that starts with "ERR".
    EXPECT_EQ(Ask("ERRER?"), "ERRER=0");
}

}  // namespace
}  // namespace zz::sim::test
