// zadizavu-cli on several cameras at once, diff against a golden file, and --json: the built
// program against separate zadizavu-sim processes, each with a state of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli/CliProcess.h"
#include "layouts/ControlIds.h"
#include "support/EngineWorld.h"
#include "support/TextLines.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadFile(const fs::path& path) {
    // Reads the whole file in binary mode, so "\r" bytes stay in the text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The summary row of a port (its last line, after any status lines): its fields split at
// blanks.
std::vector<std::string> SummaryRow(const std::string& err, const std::string& port) {
    // Every stderr line that starts with the port and a blank replaces fields, so the last such
    // line wins over earlier status lines. The blank stops one port from matching a longer name
    // that starts with it. With no such line the result is empty, and at(3) in the tests then
    // throws. Index 1 is the model name, 2 the camera ID and 3 the result, such as ok, different
    // or failed.
    std::vector<std::string> fields;
    for (const std::string& line : Lines(err)) {
        if (line.rfind(port + " ", 0) != 0) continue;
        fields.clear();
        std::istringstream in(line);
        for (std::string field; in >> field;) fields.push_back(field);
    }
    return fields;
}

// One simulated camera. model goes to --model, id and gain go into its state file as TEXT ID and
// FGA, and each fault string goes to a --fault of its own.
struct CameraState {
    int model = 0;
    std::string id;
    int gain = 0;
    std::vector<std::string> faults;
};

class CliFleet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
        ASSERT_TRUE(fs::exists(SimBinary())) << SimBinary() << " is not built";
    }

    // One zadizavu-sim per state, behind dir/camN; the state file gives its camera ID and
    // the gain it powers on with.
    void Start(const std::vector<CameraState>& states) {
        // Camera i gets state file "state" plus i and link dir/cam plus i. Processes start in the
        // order of states, so sims[i] and Port(i) follow that order.
        for (size_t i = 0; i < states.size(); ++i) {
            const CameraState& s = states[i];
            const fs::path state = dir.File("state" + std::to_string(i));
            std::ofstream(state) << "ZADIZAVU-SIM-STATE 1\nTEXT ID " << s.id << "\nAREA 0\nV FGA "
                                 << s.gain << "\nEND\n";
            std::vector<std::string> extra = {"--model", std::to_string(s.model), "--state",
                                              state.string()};
            for (const std::string& f : s.faults) {
                extra.push_back("--fault");
                extra.push_back(f);
            }
            sims.push_back(
                std::make_unique<SimProcess>(dir.File("cam" + std::to_string(i)).string(), extra));
            // A camera that does not come up stops the setup at that camera.
            ASSERT_TRUE(sims.back()->Ready());
        }
    }
    void StartFour(std::vector<std::string> faultsOfThird = {}) {
        // Four cameras of model 0 with IDs LINE000001 to LINE000004 and gains 120, 140, 160 and
        // 180, that is 120 + 20 * i. Faults go only to the third camera, index 2.
        Start({{0, "LINE000001", 120, {}},
               {0, "LINE000002", 140, {}},
               {0, "LINE000003", 160, faultsOfThird},
               {0, "LINE000004", 180, {}}});
    }
    std::string Port(int i) const { return sims[i]->Link(); }
    // --port for every camera, then args.
    std::vector<std::string> AllPorts(const std::vector<std::string>& args) const {
        // All --port options come before args, in sims order. The identify JSON array below lists
        // the cameras in this same order.
        std::vector<std::string> all;
        for (const auto& sim : sims) {
            all.push_back("--port");
            all.push_back(sim->Link());
        }
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    CliResult Run(const std::vector<std::string>& args) {
        return RunCli(args, {{"ZADIZAVU_SETTINGS", dir.File("stored.conf").string()}}, 60000);
    }
    // The output lines of one port, without the prefix.
    static std::vector<std::string> LinesOf(const std::string& text, const std::string& port) {
        std::vector<std::string> out;
        for (const std::string& line : Lines(text)) {
            // Keeps the lines prefixed with "port: " and strips the port and the two characters ":
            // ". For a port "cam1", "cam1: FGA=140" gives "FGA=140".
            if (line.rfind(port + ": ", 0) == 0) out.push_back(line.substr(port.size() + 2));
        }
        return out;
    }

    TempDir dir{"zz-fleet"};
    // The fixture owns each simulator, and they end with it. Start appends, so a second call would
    // put its cameras after the first ones.
    std::vector<std::unique_ptr<SimProcess>> sims;
};

TEST_F(CliFleet, LoadVerifyConfiguresFourCamerasAndDiffThenFindsThemSame) {
    StartFour();
    const std::string golden = dir.File("golden.cam").string();
    // The golden file comes from camera 0, whose FGA is 120.
    CliResult r = Run({"--port", Port(0), "save", golden});
    ASSERT_EQ(r.status, 0) << r.err;

    // Before: only the camera the file came from holds it.
    r = Run(AllPorts({"diff", golden}));
    // Status is 1 because three cameras differ, each only in FGA, the one value the state files
    // set apart. Camera 0 gets no line and an ok row.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(LinesOf(r.out, Port(0)).empty()) << r.out;
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(LinesOf(r.out, Port(i)).size(), 1u) << r.out;
        EXPECT_TRUE(Contains(r.out, Port(i) + ": FGA (")) << r.out;
        EXPECT_EQ(SummaryRow(r.err, Port(i)).at(3), "different") << r.err;
    }
    EXPECT_EQ(SummaryRow(r.err, Port(0)).at(3), "ok") << r.err;

    // load --verify writes golden to all four cameras. All 209 lines must be applied on each,
    // camera 0 included.
    r = Run(AllPorts({"load", "--verify", golden}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "PORT")) << r.err;
    EXPECT_TRUE(Contains(r.err, "CAMERA ID")) << r.err;
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::string> lines = LinesOf(r.out, Port(i));
        ASSERT_EQ(lines.size(), 1u) << r.out;
        EXPECT_EQ(lines[0], "applied 209 of 209 lines from " + golden);
        const std::vector<std::string> row = SummaryRow(r.err, Port(i));
        // Each summary row has five fields, and the model name is that of model 0.
        ASSERT_EQ(row.size(), 5u) << r.err;
        EXPECT_EQ(row[1], "QR-880X-SLK");
        EXPECT_EQ(row[2], "LINE00000" + std::to_string(i + 1));
        EXPECT_EQ(row[3], "ok");
    }

    // Read back through a ports file with comments: all four hold the golden values now.
    std::ofstream(dir.File("line.ports")) << "# station 7\n"
                                          << Port(0) << "\n\n"
                                          << Port(1) << "  # left\n"
                                          << Port(2) << '\n'
                                          << Port(3) << '\n';
    // The ports file mixes a comment line, a blank line and a trailing comment, yet all four ports
    // must still be taken from it.
    r = Run({"--ports", dir.File("line.ports").string(), "get", "FGA"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 4; ++i) {
        // Every camera now reports camera 0's FGA of 120.
        EXPECT_EQ(LinesOf(r.out, Port(i)), std::vector<std::string>{"FGA=120"}) << r.out;
    }
    r = Run({"--ports", dir.File("line.ports").string(), "diff", golden});
    // With all values loaded, diff against golden finds nothing and gives status 0.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST_F(CliFleet, ASilentCameraFailsItsRowAndTheOthersCarryOn) {
    // The fault "silence:*" goes to the third camera only, index 2.
    StartFour({"silence:*"});
    const std::string golden = dir.File("golden.cam").string();
    // golden comes from camera 0, which answers normally.
    ASSERT_EQ(Run({"--port", Port(0), "save", golden}).status, 0);

    const CliResult r = Run(AllPorts({"load", "--verify", golden}));
    // One failed camera makes the whole run status 1, while the other three still load.
    EXPECT_EQ(r.status, 1) << r.err;
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::string> row = SummaryRow(r.err, Port(i));
        ASSERT_EQ(row.size(), 5u) << r.err;
        if (i == 2) {
            // The failing camera shows "-" for its model name, and its error names the MD? query
            // that got no reply.
            EXPECT_EQ(row[1], "-");
            EXPECT_EQ(row[3], "failed");
            EXPECT_TRUE(LinesOf(r.out, Port(i)).empty()) << r.out;
            EXPECT_TRUE(Contains(r.err, Port(i) + ": zadizavu-cli: MD?: no reply within")) << r.err;
        } else {
            EXPECT_EQ(row[3], "ok") << r.err;
            EXPECT_EQ(LinesOf(r.out, Port(i)).size(), 1u) << r.out;
        }
    }
}

TEST_F(CliFleet, SaveWritesOneFilePerCameraByPattern) {
    StartFour();
    // {port} becomes the last part of each link path, giving st-cam0.cam to st-cam3.cam. Each file
    // holds its own camera's FGA, 120 + 20 * i.
    CliResult r = Run(AllPorts({"save", dir.File("st-{port}.cam").string()}));
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 4; ++i) {
        const fs::path file = dir.File("st-cam" + std::to_string(i) + ".cam");
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::vector<std::string> lines = Lines(ReadFile(file));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "FGA=" + std::to_string(120 + 20 * i)),
                  lines.end());
    }

    // {id} becomes the camera ID, as in id-LINE000001.cam.
    r = Run(AllPorts({"save", dir.File("id-{id}.cam").string()}));
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(fs::exists(dir.File("id-LINE00000" + std::to_string(i + 1) + ".cam")));
    }

    // One name for every camera: refused before anything is read.
    r = Run(AllPorts({"save", dir.File("one.cam").string()}));
    // A fixed name for several cameras is a usage error with status 2 and no file written, for
    // save and for lut read alike.
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(fs::exists(dir.File("one.cam")));
    r = Run(AllPorts({"lut", "read", "G", dir.File("one.txt").string()}));
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(fs::exists(dir.File("one.txt")));

    // A gamma table per camera by the same patterns.
    r = Run(AllPorts({"lut", "read", "G", dir.File("g-{id}.txt").string()}));
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 4; ++i) {
        const fs::path file = dir.File("g-LINE00000" + std::to_string(i + 1) + ".txt");
        // Each gamma table file must have 32 lines.
        EXPECT_EQ(Lines(ReadFile(file)).size(), 32u) << file;
    }

    // Two ports whose names give one file: both refused, the third camera saved.
    fs::create_directory(dir.File("other"));
    // other/cam0 links to camera 1's port, but its last part, cam0, equals camera 0's, so both map
    // to p-cam0.cam. Neither is saved, the error names the twin port, and camera 2 still saves
    // with an ok row while the run ends with status 2.
    fs::create_symlink(Port(1), dir.File("other") / "cam0");
    const std::string twin = (dir.File("other") / "cam0").string();
    r = Run({"--port", Port(0), "--port", twin, "--port", Port(2), "save",
             dir.File("p-{port}.cam").string()});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("p-cam0.cam")));
    EXPECT_TRUE(fs::exists(dir.File("p-cam2.cam")));
    EXPECT_TRUE(Contains(r.err, "to " + twin + " as well")) << r.err;
    EXPECT_EQ(SummaryRow(r.err, Port(2)).at(3), "ok") << r.err;
}

TEST_F(CliFleet, JsonDocumentsParseAndHoldTheDocumentedFields) {
    // Models 0, 1 and 2, so each camera reports a different model name, in the order of names.
    Start({{0, "LINE000001", 120, {}}, {1, "LINE000002", 140, {}}, {2, "LINE000003", 160, {}}});
    CliResult r = Run(AllPorts({"--json", "identify"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // With several ports, --json prints one array with an entry per camera. Each entry wraps the
    // verb's document under data, next to port, model, camera ID, result, exit status and seconds.
    const Json all = Json::parse(r.out);
    ASSERT_TRUE(all.is_array());
    ASSERT_EQ(all.size(), 3u);
    const char* names[] = {"QR-880X-SLK", "QR-240X-HSLK", "QR-460X-HSLK"};
    for (int i = 0; i < 3; ++i) {
        const Json& cam = all[i];
        EXPECT_EQ(cam["port"], Port(i));
        EXPECT_EQ(cam["model"], names[i]);
        EXPECT_EQ(cam["cameraId"], "LINE00000" + std::to_string(i + 1));
        EXPECT_EQ(cam["result"], "ok");
        EXPECT_EQ(cam["exitStatus"], 0);
        EXPECT_TRUE(cam["seconds"].is_number());
        EXPECT_EQ(cam["data"]["modelName"], names[i]);
        EXPECT_EQ(cam["data"]["model"], i);
        EXPECT_TRUE(cam["data"]["sensorWidth"].is_number_integer());
    }

    // One camera: the verb's own document.
    r = Run({"--port", Port(1), "--json", "get", "FGA", "MD"});
    // With one port there is no wrapper, only the verb's own document. Its values are keyed by
    // mnemonic: FGA stays a number and MD is text.
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["values"]["FGA"], 140);
    EXPECT_EQ(doc["values"]["MD"], "QR-240X-HSLK");

    r = Run({"--port", Port(0), "--json", "info"});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = Json::parse(r.out);
    EXPECT_EQ(doc["cameraId"], "LINE000001");
    EXPECT_EQ(doc["modelName"], "QR-880X-SLK");
    // When every query of info is answered, none is listed as unanswered.
    EXPECT_TRUE(doc["unanswered"].empty());

    r = Run({"--port", Port(0), "--json", "read-all"});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = Json::parse(r.out);
    EXPECT_EQ(doc["values"]["FGA"], 120);
    EXPECT_GT(doc["values"].size(), 100u);

    const std::string golden = dir.File("golden.cam").string();
    // Only two rows. FGA=5000 is beyond what the camera keeps, so verify reports that one row,
    // while BL=5 reads back as written.
    std::ofstream(golden) << "BL=5\r\nFGA=5000\r\n";
    r = Run({"--port", Port(0), "--json", "load", "--verify", golden});
    // Both lines are applied, but verify fails on FGA, so the status is 1.
    EXPECT_EQ(r.status, 1) << r.err;
    doc = Json::parse(r.out);
    EXPECT_EQ(doc["file"], golden);
    EXPECT_EQ(doc["lines"], 2);
    EXPECT_EQ(doc["applied"], 2);
    EXPECT_EQ(doc["verify"]["checked"], 2);
    EXPECT_EQ(doc["verify"]["verified"], false);
    ASSERT_EQ(doc["verify"]["differences"].size(), 1u);
    EXPECT_EQ(doc["verify"]["differences"][0]["mnemonic"], "FGA");
    EXPECT_EQ(doc["verify"]["differences"][0]["wrote"], 5000);

    std::ofstream(golden) << "FGA=150\r\n";
    // The file now holds only FGA=150, so every other camera row appears as a difference with a
    // null right side. That is why differences and compared have the same size.
    r = Run({"--port", Port(0), "--json", "diff", dir.File("golden.cam").string()});
    EXPECT_EQ(r.status, 1) << r.err;
    doc = Json::parse(r.out);
    EXPECT_EQ(doc["same"], false);
    EXPECT_EQ(doc["left"], "camera");
    ASSERT_EQ(doc["differences"].size(), doc["compared"].get<size_t>());
    bool sawGain = false;
    for (const Json& row : doc["differences"]) {
        if (row["mnemonic"] != "FGA") {
            EXPECT_TRUE(row["right"].is_null()) << row;  // only the camera has it
            continue;
        }
        sawGain = true;
        EXPECT_EQ(row["left"], "800");  // FGA=5000 above was held to the maximum
        EXPECT_EQ(row["right"], "150");
        EXPECT_FALSE(row["label"].get<std::string>().empty());
    }
    EXPECT_TRUE(sawGain);

    // controls needs no camera, and its first entry must carry each of the listed fields.
    r = Run({"--json", "controls"});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = Json::parse(r.out);
    ASSERT_FALSE(doc["controls"].empty());
    for (const char* field : {"page", "id", "class", "label", "entries", "hidden"}) {
        EXPECT_TRUE(doc["controls"][0].contains(field)) << field;
    }

    r = Run({"--port", Port(0), "--json", "ui", "show", "1338"});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = Json::parse(r.out);
    // ui show must list exactly one shown control, with its id and a boolean for whether it is
    // enabled.
    ASSERT_EQ(doc["shown"].size(), 1u);
    EXPECT_EQ(doc["shown"][0]["id"], ctl::kExposureTimeCommon);
    EXPECT_TRUE(doc["shown"][0]["enabled"].is_boolean());

    // A verb without a JSON form says so instead of printing text.
    r = Run({"--port", Port(0), "--json", "set", "GA=1"});
    // --json with set is a usage error, status 2.
    EXPECT_EQ(r.status, 2);
}

TEST_F(CliFleet, PortListUsageErrors) {
    StartFour();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // One ports file names the same port twice; the other holds only a comment.
    std::ofstream(dir.File("twice.ports")) << Port(0) << '\n' << Port(0) << '\n';
    std::ofstream(dir.File("empty.ports")) << "# nothing here\n";
    const Case cases[] = {
        {{"--ports", dir.File("twice.ports").string(), "identify"}, "is given twice"},
        {{"--ports", dir.File("empty.ports").string(), "identify"}, "names no port"},
        {{"--ports", dir.File("none.ports").string(), "identify"}, "cannot read"},
        {{"--port", Port(0), "--port", Port(1), "table"}, "uses no camera"},
        {{"--port", Port(0), "--port", Port(1), "--transcript", "t.txt", "identify"},
         "needs {port}"},
        {{"--port", Port(0), "--port", Port(1), "load", "-"}, "with several cameras give a file"},
        {{"--port", Port(0), "--port", Port(1), "save", "-"}, "would mix"},
    };
    for (const Case& c : cases) {
        // Each case must fail with status 2 and put its message on stderr.
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    }

    // --transcript with {port}: one transcript per camera.
    const CliResult r =
        Run({"--port", Port(0), "--port", Port(1), "--transcript",
             dir.File("t-{port}.txt").string(), "get", "FGA"});
    // With {port}, each camera writes its own transcript, named by the last part of its link.
    EXPECT_EQ(r.status, 0) << r.err;
    // The transcript holds the verb's FGA? query first, then MD? and ID?. Camera 1 also reports
    // QR-880X-SLK, because StartFour gives every camera model 0.
    EXPECT_EQ(ReadFile(dir.File("t-cam0.txt")), "Tx: FGA?\nRx: FGA=120\nTx: MD?\nRx: MD=QR-880X-SLK\nTx: ID?\nRx: ID=LINE000001\n");
    EXPECT_EQ(ReadFile(dir.File("t-cam1.txt")), "Tx: FGA?\nRx: FGA=140\nTx: MD?\nRx: MD=QR-880X-SLK\nTx: ID?\nRx: ID=LINE000002\n");
}

TEST_F(CliFleet, OnATerminalEachCameraHasALiveProgressLine) {
    StartFour();
    CliIo io;
    // With errOnTerminal set, stderr must carry the redrawn per-camera status lines checked below.
    io.errOnTerminal = true;
    const CliResult r = RunCliWith(AllPorts({"read-all"}), io,
                                   {{"ZADIZAVU_SETTINGS", dir.File("stored.conf").string()}},
                                   60000);
    EXPECT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 4; ++i) {
        // A status line names the port and the verb's progress, then the outcome.
        EXPECT_TRUE(Contains(r.err, Port(i) + "  read-all: ")) << r.err;
        EXPECT_TRUE(Contains(r.err, Port(i) + "  ok  ")) << r.err;
        EXPECT_EQ(SummaryRow(r.err, Port(i)).size(), 5u) << r.err;
    }
    // Redrawn in place: up over the four lines, then cleared to the end of the screen.
    EXPECT_TRUE(Contains(r.err, "\x1b[4A\r\x1b[J")) << r.err;
    // The values themselves went to standard output, each under its port.
    EXPECT_EQ(LinesOf(r.out, Port(3)).size(), LinesOf(r.out, Port(0)).size());
    // More than 100 values shows that a full read-all reached standard output. The line above
    // requires camera 3 to give as many values as camera 0.
    EXPECT_GT(LinesOf(r.out, Port(0)).size(), 100u);
}

}  // namespace
}  // namespace zz::test
