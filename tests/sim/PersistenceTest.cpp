// The state file: flash areas and identifiers across runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/Camera.h"
#include "support/TempDir.h"

namespace zz::sim::test {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own temporary directory and a path for the state file inside
// it.
class SimStateFile : public ::testing::Test {
protected:
    // Returns the whole file as a string. A file that cannot be opened gives an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the file at path_ with the given text.
    void Write(const std::string& text) { std::ofstream(path_) << text; }

    zz::test::TempDir dir_{"zz-sim-state"};
    // Declared after dir_, so the directory already exists when the path is built.
    std::string path_ = dir_.File("state.txt").string();
};

// Settings stored in two areas, plus the text identifiers, are saved and then loaded into a new
// camera.
TEST_F(SimStateFile, AreasAndIdentifiersSurviveARestart) {
    {
        Camera camera(1);
        // SA=2 stores GA=11 and the other entries into area 2. GA=12 is then stored into area 0 by
        // SA00=0. ULCK comes right before ID because ID is refused unless it is unlocked first.
        for (const char* line :
             {"GA=11", "SQW5=512", "LUTG=7,70", "BMPYWB=9,99", "SA=2", "GA=12", "SA00=0",
              "UD=OWNER", "DV=9.8.7.6", "ULCK=1515870810", "ID=CAM42"}) {
            ASSERT_EQ(camera.Evaluate(line), "COMPLETE") << line;
        }
        std::string error;
        ASSERT_TRUE(camera.SaveState(path_, error)) << error;
    }
    // A new camera of the same model, which holds only defaults until LoadState runs.
    Camera camera(1);
    std::string error;
    ASSERT_TRUE(camera.LoadState(path_, error)) << error;
    EXPECT_EQ(camera.Value("GA"), 12);  // powered on with area 0
    EXPECT_EQ(camera.Text("UD"), "OWNER");
    EXPECT_EQ(camera.Text("DV"), "9.8.7.6");
    EXPECT_EQ(camera.Text("ID"), "CAM42");
    // Loading area 2 brings back GA 11, the sequencer width, the LUT entry and the blemish
    // position that were stored there.
    ASSERT_EQ(camera.Evaluate("LD=2"), "COMPLETE");
    EXPECT_EQ(camera.Value("GA"), 11);
    EXPECT_EQ(camera.Value("SQW5"), 512);
    EXPECT_EQ(camera.Evaluate("LUTG?7"), "LUTG=70");
    EXPECT_EQ(camera.Evaluate("BMPYWB?9"), "BMPYWB=99");
    ASSERT_EQ(camera.Evaluate("LD=1"), "COMPLETE");  // never stored: defaults
    EXPECT_EQ(camera.Value("GA"), 0);
    // After saving, no file with the ".tmp" suffix is left next to the state file.
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

// The saved file is compared byte for byte with an exact expected text.
TEST_F(SimStateFile, FileHoldsOnlyWhatDiffersFromDefaults) {
    Camera camera(0);
    ASSERT_EQ(camera.Evaluate("GA=5"), "COMPLETE");
    ASSERT_EQ(camera.Evaluate("SA=3"), "COMPLETE");
    std::string error;
    ASSERT_TRUE(camera.SaveState(path_, error)) << error;
    // All three TEXT lines are written even though they hold their default values. Of the areas,
    // only area 3 appears, and it holds its one changed value, GA 5.
    EXPECT_EQ(Read(path_),
              "ZADIZAVU-SIM-STATE 1\nTEXT ID ZZSIM00001\nTEXT UD \nTEXT DV 1.0.0.0\nAREA 3\nV GA "
              "5\nEND\n");
}

// Every malformed file must be rejected with an error message, and the camera's settings must stay
// as they were before the load.
TEST_F(SimStateFile, BadFilesAreRefusedAndChangeNothing) {
    // Covers an empty file, a wrong header, a missing END, an unknown area, a value outside any
    // area, an unknown mnemonic, an entry index that does not exist, a line with too few fields,
    // and an unknown text name.
    const char* files[] = {
        "",
        "SOMETHING ELSE\nEND\n",
        "ZADIZAVU-SIM-STATE 1\nAREA 0\nV GA 5\n",            // no END: truncated
        "ZADIZAVU-SIM-STATE 1\nAREA 9\nEND\n",               // no such area
        "ZADIZAVU-SIM-STATE 1\nV GA 5\nEND\n",               // value outside an area
        "ZADIZAVU-SIM-STATE 1\nAREA 0\nV NOPE 5\nEND\n",     // unknown mnemonic
        "ZADIZAVU-SIM-STATE 1\nAREA 0\nS 129 SQW 5\nEND\n",  // no such entry
        "ZADIZAVU-SIM-STATE 1\nAREA 0\nL R 12\nEND\n",       // value missing
        "ZADIZAVU-SIM-STATE 1\nTEXT XX 1\nEND\n",            // unknown text
    };
    // SCOPED_TRACE adds the file's text to any failure message.
    for (const char* text : files) {
        SCOPED_TRACE(text);
        Write(text);
        Camera camera(0);
        // UD and GA are set before the load so that any change made by the failed load would be
        // visible.
        ASSERT_EQ(camera.Evaluate("UD=KEEP"), "COMPLETE");
        ASSERT_EQ(camera.Evaluate("GA=3"), "COMPLETE");
        std::string error;
        // LoadState must return false and fill error.
        EXPECT_FALSE(camera.LoadState(path_, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(camera.Text("UD"), "KEEP");
        EXPECT_EQ(camera.Value("GA"), 3);
    }
    Camera camera(0);
    std::string error;
    // Loading a file that does not exist fails.
    EXPECT_FALSE(camera.LoadState(dir_.File("missing").string(), error));
    // Saving into a directory that does not exist fails.
    EXPECT_FALSE(camera.SaveState((dir_.File("no") / "such" / "dir").string(), error));
}

// The handler runs for some commands that change stored data, and it is allowed to save the camera
// from inside the callback.
TEST_F(SimStateFile, FlashChangesAreAnnounced) {
    Camera camera(0);
    int calls = 0;
    // The handler saves the camera, so the file always holds the state as of the last call.
    camera.SetFlashChangedHandler([&] {
        ++calls;
        std::string error;
        EXPECT_TRUE(camera.SaveState(path_, error)) << error;  // may call back into the camera
    });
    // Setting a plain value alone must not call the handler.
    camera.HandleLine("GA=4");
    EXPECT_EQ(calls, 0);
    // Of these five lines, exactly three call the handler.
    camera.HandleLine("SA=1");
    camera.HandleLine("UD=X");
    camera.HandleLine("ULCK=1515870810");
    camera.HandleLine("ID=Y");
    camera.HandleLine("LD=1");
    EXPECT_EQ(calls, 3);
    // The saved file holds ID Y, so a call came after ID=Y had been applied.
    EXPECT_NE(Read(path_).find("TEXT ID Y"), std::string::npos);
}

}  // namespace
}  // namespace zz::sim::test
