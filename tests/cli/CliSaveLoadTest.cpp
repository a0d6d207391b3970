// zadizavu-cli save and load, run as the program against its simulated camera.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Splits on '\n' only, so a CR before each newline stays at the end of its line for FileLines to
// check; a trailing newline adds no empty last line, and a last line without one is still kept.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads in binary so CR bytes reach the caller unchanged.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CliSaveLoad : public ::testing::Test {
protected:
    CliRun Cli(const std::string& arguments) { return RunCli(arguments); }
    // Absolute path inside this test's temporary folder, as text to splice into a command line.
    std::string Path(const std::string& name) const { return dir.File(name).string(); }
    // Binary mode writes "\r\n" exactly as given; an existing file of that name is replaced.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.File(name), std::ios::binary) << bytes;
    }
    // The file's lines without their CR LF (each must have one).
    Lines FileLines(const std::string& name) {
        Lines lines = SplitLines(ReadAll(dir.File(name)));
        for (std::string& line : lines) {
            // A line without CR is reported, but the loop goes on so every bad line shows up; e.g.
            // "EM=1\r" passes and becomes "EM=1".
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
            if (!line.empty() && line.back() == '\r') line.pop_back();
        }
        return lines;
    }
    // rfind(prefix, 0) == 0 is a starts-with test: "FCBDRT=3" counts for "FCBDRT=", "XFCBDRT=3"
    // does not.
    static int Count(const Lines& lines, const std::string& prefix) {
        int count = 0;
        for (const std::string& line : lines) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // gtest builds a new fixture for each test, so each test gets its own folder.
    TempDir dir{"zz-cli-cam"};
};

TEST_F(CliSaveLoad, SaveReadsTheCameraAndWritesTheFile) {
    struct Case {
        std::string arguments;
        size_t lines;
        int fcbdrt;
    };
    // The simulated camera starts with exposure mode "Off", so all data leaves the TM row out.
    const Case cases[] = {
        {"save " + Path("a.cam"), 209, 0},
        {"save " + Path("a.cam") + " --factory", 210, 1},
        {"save --shipping " + Path("a.cam") + " --factory", 210, 0},
        {"save " + Path("a.cam") + " --shipping", 210, 0},
    };
    for (const Case& c : cases) {
        // One loop covers every case, so the arguments label any failure.
        SCOPED_TRACE(c.arguments);
        // Every case saves to the same a.cam, so the checks below see only this run's file.
        const CliRun run = Cli("--simulate " + c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out,
                  Lines{"wrote " + std::to_string(c.lines) + " lines to " + Path("a.cam")});
        const Lines lines = FileLines("a.cam");
        // ASSERT stops the case before lines[0] and lines[1] are read from a file that is too
        // short.
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], "EM=1");
        EXPECT_EQ(lines[1], "TM=0");
        EXPECT_EQ(Count(lines, "FCBDRT="), c.fcbdrt);
    }
}

TEST_F(CliSaveLoad, ASavedFileLoadsIntoAnotherCameraAndVerifyChecksEveryParameter) {
    // The load is a separate run with a fresh simulated camera of the same model as the save.
    ASSERT_EQ(Cli("--simulate=1 save " + Path("b.cam")).status, 0);
    const CliRun run = Cli("--simulate=1 load --verify " + Path("b.cam"));
    EXPECT_EQ(run.status, 0) << run.err;
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(run.out, (Lines{"applied 209 of 209 lines from " + Path("b.cam")}));
}

TEST_F(CliSaveLoad, VerifyListsWhatDidNotStick) {
    // Of these 5 lines, XYZ is unknown, so 4 are applied. TI and BL read back as written, while
    // FGA and PGL0 read back different values, hence "2 of 4".
    Write("c.cam", "TI=3\r\nFGA=5000\r\nBL=-20\r\nPGL0=0\r\nXYZ=1\r\n");
    const CliRun run = Cli("--simulate load " + Path("c.cam") + " --verify");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, (Lines{"applied 4 of 5 lines from " + Path("c.cam"),
                              "FGA: wrote 5000, camera has 800", "PGL0: wrote 0, camera has 1"}));
    EXPECT_NE(run.err.find("2 of 4 parameters did not stick"), std::string::npos) << run.err;

    // Without --verify the same file loads without complaint.
    const CliRun plain = Cli("--simulate load " + Path("c.cam"));
    EXPECT_EQ(plain.status, 0) << plain.err;
}

TEST_F(CliSaveLoad, ErrorsAndUsage) {
    const CliRun missing = Cli("--simulate load " + Path("none.cam"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot load " + Path("none.cam") + ": No such file"),
              std::string::npos)
        << missing.err;

    // Checked before the camera is read.
    const CliRun unwritable = Cli("--simulate save " + Path("no/such/folder.cam"));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write " + Path("no/such/folder.cam") +
                                  ": No such file or directory; nothing read"),
              std::string::npos)
        << unwritable.err;

    // Each of these exits 2: a missing file argument, a second file, an option save does not take,
    // and --shipping, which load does not take.
    for (const char* arguments :
         {"load", "save", "load a.cam b.cam", "save a.cam --all", "load a.cam --shipping"}) {
        EXPECT_EQ(Cli(std::string("--simulate ") + arguments).status, 2) << arguments;
    }
    const CliRun help = Cli("help save");
    EXPECT_EQ(help.status, 0);
    std::string text;
    // Joins the help lines into one text to search; the phrase has no newline, so it must sit
    // within one line.
    for (const std::string& line : help.out) text += line + "\n";
    EXPECT_NE(text.find("Reads all settings first, as a reload does"), std::string::npos) << text;
}

}  // namespace
}  // namespace zz::test
