// zadizavu-cli ui on the image processing and input/output pages: LUT entry access, the video
// process bypass and a signal list, from a shell against the simulated camera.
#include <gtest/gtest.h>

#include <string>

#include "cli/UiFixture.h"

namespace zz::test {
namespace {

using UiProcessingInOutTest = UiFixture;

// The first three actions write LUTG entry 5 as 4095, and the next two ask for LUTR entry 12. The
// last three type 0 into the value field and then read entry 5 back. The shown text=4095 can
// therefore only come from the camera's answer and not from the typed 0.
TEST_F(UiProcessingInOutTest, LutEntryWriteThenRead) {
    const CliRun run =
        Ui("type 2524 5 type 2526 4095 click 2529 type 2518 12 click 2522 type 2524 5 "
           "type 2526 0 click 2528 show 2526");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find("Tx: LUTG=5,4095\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Tx: LUTR?12\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: LUTG?5\n"), std::string::npos);
    // Only show prints a line to standard output; type, click and choose print nothing, so one
    // show gives exactly one line.
    ASSERT_EQ(run.out.size(), 1u) << run.err;
    // rfind with start position 0 is a starts-with test: the line must open with the id, the kind
    // and the text, and anything after the tab is left unchecked.
    EXPECT_EQ(run.out[0].rfind("2526\tedit\ttext=4095\t", 0), 0u) << run.out[0];
}

// With the bypass on, the list set to Continuous shows Off and is disabled, and list 1381 shows
// Off too. Turning the bypass off brings the Continuous selection back.
TEST_F(UiProcessingInOutTest, BypassShowsOffAndGivesTheCameraValuesBack) {
    const CliRun run =
        Ui("choose 2539 Continuous choose 2594 On show 2539 show 1381 "
           "choose 2594 Off show 2539");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 3u) << run.err;
    EXPECT_NE(run.out[0].find("\tselection=Off\t"), std::string::npos) << run.out[0];
    EXPECT_NE(run.out[0].find("enabled=no"), std::string::npos) << run.out[0];
    EXPECT_NE(run.out[1].find("\tselection=Off\t"), std::string::npos) << run.out[1];
    EXPECT_NE(run.out[2].find("\tselection=Continuous\t"), std::string::npos) << run.out[2];
    const std::string transcript = Transcript();
    // Both positions must be found before the substring below is taken; npos in either would make
    // the length meaningless.
    const size_t on = transcript.find("Tx: VPB=1\n");
    const size_t off = transcript.find("Tx: VPB=0\n");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    // Nothing but the bypass itself between on and off.
    EXPECT_EQ(transcript.substr(on, off - on).find("AGC"), std::string::npos);
    // The AGC query is looked for only after VPB=0, so the selection shown last follows a fresh
    // read from the camera.
    EXPECT_NE(transcript.find("Tx: AGC?\n", off), std::string::npos);
}

// Each choose and click is checked only by the line it puts on the wire, and the shown field only
// by its id, its kind and the start of its text.
TEST_F(UiProcessingInOutTest, SignalListsAndTemperature) {
    const CliRun run =
        Ui("choose 2340 Nand1Out choose 5141 High "
           "choose 2347 '#3' click 1432 show 1134");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find("Tx: ND0IN2=37\n"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Tx: LS8=42\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: PGIN2=7\n"), std::string::npos);
    EXPECT_NE(transcript.find("Tx: TMP0?\n"), std::string::npos);
    ASSERT_EQ(run.out.size(), 1u);
    EXPECT_EQ(run.out[0].rfind("1134\tedit\ttext=", 0), 0u) << run.out[0];
}

}  // namespace
}  // namespace zz::test
