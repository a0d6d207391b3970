// zadizavu-cli info, user-id, store-settings and load-settings, run as the program against its
// simulated camera; --transcript shows what went over the wire.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

class CliDialogVerbs : public ::testing::Test {
protected:
    // Runs the verb on a simulated camera and keeps the traffic.
    CliRun Run(const std::string& arguments) {
        // The transcript option comes before the verb's own arguments, so every run writes its
        // wire traffic to traffic.txt in this test's folder.
        return RunCli("--simulate --transcript " + dir.File("traffic.txt").string() + " " +
                      arguments);
    }
    // The "Tx: " lines of the last run.
    std::vector<std::string> Sent() const {
        // If traffic.txt does not exist, the stream fails to open and the loop finds no line, so
        // Sent returns an empty list.
        std::ifstream in(dir.File("traffic.txt"));
        std::vector<std::string> sent;
        for (std::string line; std::getline(in, line);) {
            // The marker is searched for anywhere in the line, and the 4-character "Tx: " is cut
            // off, so only the text the program sent remains; received lines are skipped.
            const size_t at = line.find("Tx: ");
            if (at != std::string::npos) sent.push_back(line.substr(at + 4));
        }
        return sent;
    }

    // Each test gets its own folder, so traffic.txt never carries over from another test.
    TempDir dir{"zz-cli-dlg"};
};

// info sends seven queries in a fixed order and prints one line per answer, in the same order as
// the labels below.
TEST_F(CliDialogVerbs, InfoPrintsTheSevenFields) {
    const CliRun run = Run("info");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> labels = {
        "Firmware Version: ", "Model Name: ",     "Camera ID: ",  "FPGA Version: ",
        "User ID: ",          "Device Version: ", "XML Version: "};
    ASSERT_EQ(run.out.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(run.out[i].rfind(labels[i], 0), 0u) << run.out[i];
    EXPECT_EQ(run.out[1], "Model Name: QR-880X-SLK");
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"VN?", "MD?", "ID?", "FPVN?", "UD?", "DV?", "XMLVR?"}));
    // An extra argument is a usage error with status 2; this run has no transcript.
    EXPECT_EQ(RunCli("--simulate info extra").status, 2);
}

// Sixteen characters are sent as UD=..., seventeen are refused before anything is sent, and no
// argument makes it a query.
TEST_F(CliDialogVerbs, UserIdWritesSixteenCharactersAndRefusesSeventeen) {
    CliRun run = Run("user-id ABCDEFGHIJKLMNOP");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Sent(), std::vector<std::string>{"UD=ABCDEFGHIJKLMNOP"});
    EXPECT_NE(run.err.find("Writing the User ID \"ABCDEFGHIJKLMNOP\" has been completed."),
              std::string::npos)
        << run.err;

    run = Run("user-id ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("User ID string is too long !!"), std::string::npos) << run.err;
    // A refused run sends nothing, so its transcript has no "Tx: " line.
    EXPECT_TRUE(Sent().empty());

    run = Run("user-id");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Sent(), std::vector<std::string>{"UD?"});
    // The query prints exactly one line: the User ID.
    EXPECT_EQ(run.out.size(), 1u);
}

// store-settings defaults to area 1 and takes areas 1 to 4, while area 0 needs --factory and is
// written as SA00=0. load-settings defaults to area 0, takes areas 0 to 3, and refuses --factory.
TEST_F(CliDialogVerbs, StoreSettingsWritesTheAreaWithTheToolsMessages) {
    const struct {
        const char* arguments;
        int status;
        std::vector<std::string> sent;
        // An empty message always matches, because find("") returns 0, so those rows check only
        // the status and the traffic.
        const char* message;  // on standard error
    } cases[] = {
        {"store-settings", 0, {"SA=1"}, "Completed saving current setting data !"},
        {"store-settings --area 3", 0, {"SA=3"}, "Completed saving current setting data !"},
        {"store-settings --area=0 --factory",
         0,
         {"SA00=0"},
         "Completed saving current setting data !"},
        {"store-settings --factory", 0, {"SA00=0"}, "Completed saving current setting data !"},
        {"store-settings --area 0", 2, {}, "--factory"},
        {"store-settings --area 5", 2, {}, "Selected invalid area !"},
        {"store-settings --area -1", 2, {}, "Selected invalid area !"},
        {"store-settings --area x", 2, {}, "--area takes a number"},
        {"load-settings", 0, {"LD=0"}, ""},
        {"load-settings --area 2", 0, {"LD=2"}, ""},
        {"load-settings --area 4", 2, {}, "Selected invalid area !"},
        {"load-settings --factory", 2, {}, "does not take"},
    };
    for (const auto& c : cases) {
        // The file is removed first, so a run that writes no transcript yields an empty Sent()
        // rather than the previous row's lines.
        fs::remove(dir.File("traffic.txt"));
        const CliRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_EQ(Sent(), c.sent) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

}  // namespace
}  // namespace zz::test
