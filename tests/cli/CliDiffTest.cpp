// zadizavu-cli diff: a camera (a zadizavu-sim process with a state of its own) against set-up
// files made from what it saved, and two files against each other without a camera.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "cli/CliProcess.h"
#include "support/EngineWorld.h"
#include "support/TextLines.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// The mnemonics of diff's output lines ("GA (Label): ...").
std::set<std::string> Mnemonics(const std::string& out) {
    // Each mnemonic is the text up to the first blank. A line with no blank is kept whole, because
    // find gives npos and substr then takes the rest. The set drops order and repeats, so the
    // cases check which rows differ but not in what order: "BL (Black Level / All): ..." gives
    // "BL".
    std::set<std::string> names;
    for (const std::string& line : Lines(out)) names.insert(line.substr(0, line.find(' ')));
    return names;
}

class CliDiff : public ::testing::Test {
protected:
    void SetUp() override {
        // Both built programs must exist, so a missing build fails each test with its path rather
        // than with an error from starting a process.
        ASSERT_TRUE(fs::exists(CliBinary())) << CliBinary() << " is not built";
        ASSERT_TRUE(fs::exists(SimBinary())) << SimBinary() << " is not built";
    }
    CliResult Run(const std::vector<std::string>& args) {
        // Every run gets ZADIZAVU_SETTINGS naming stored.conf in this test's own temporary
        // directory, so runs within one test share stored settings and no two tests do.
        return RunCli(args, {{"ZADIZAVU_SETTINGS", dir.File("stored.conf").string()}});
    }
    // lines with the line "MNEMONIC=..." replaced by replacement (dropped when it is empty);
    // extra lines appended.
    static std::vector<std::string> Edited(std::vector<std::string> lines,
                                           const std::vector<std::string>& replace,
                                           const std::vector<std::string>& extra) {
        for (const std::string& r : replace) {
            // key is the text through the '=', so "FGA=200" gives "FGA=". For a bare "BL", find
            // gives npos, npos + 1 wraps to 0 and key is empty, so name is rebuilt as "BL=".
            // Either way a row is matched by "MN=" as a prefix, so "BL" cannot match a longer
            // mnemonic that starts with BL.
            const std::string key = r.substr(0, r.find('=') + 1);
            const std::string name = r.find('=') == std::string::npos ? r + "=" : key;
            for (auto it = lines.begin(); it != lines.end(); ++it) {
                // rfind(name, 0) is a starts-with test. The first two lines are never edited,
                // whatever they hold.
                if (it->rfind(name, 0) != 0 || it == lines.begin() || it == lines.begin() + 1)
                    continue;  // the leading EM=1 and TM=0 stay
                if (r.find('=') == std::string::npos) {
                    // erase leaves it invalid. The break below leaves the loop before it is used
                    // again, so only the first matching row is changed or dropped and later
                    // repeats stay.
                    lines.erase(it);
                } else {
                    *it = r;
                }
                break;
            }
        }
        // Extra lines go in after all replacements, so no replacement touches them. This is how a
        // case puts a later duplicate row at the very end.
        lines.insert(lines.end(), extra.begin(), extra.end());
        return lines;
    }
    std::string Write(const std::string& name, const std::vector<std::string>& lines) {
        // Binary mode keeps the "\r\n" line ends byte for byte.
        std::ofstream out(dir.File(name), std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
        return dir.File(name).string();
    }

    TempDir dir{"zz-diff"};
};

TEST_F(CliDiff, FindsExactlyTheRowsThatDiffer) {
    const fs::path state = dir.File("state");
    // The camera powers on with FGA 150 and BL 12, the numbers the wording checks below expect.
    std::ofstream(state) << "ZADIZAVU-SIM-STATE 1\nAREA 0\nV FGA 150\nV BL 12\nEND\n";
    SimProcess sim(dir.File("cam").string(), {"--state", state.string()});
    ASSERT_TRUE(sim.Ready());
    const std::string golden = dir.File("golden.cam").string();
    // golden holds the ordinary rows and is what the cases edit; goldenFactory, saved with
    // --factory, is used by the last part.
    ASSERT_EQ(Run({"--port", sim.Link(), "save", golden}).status, 0);
    const std::string goldenFactory = dir.File("golden-factory.cam").string();
    ASSERT_EQ(Run({"--port", sim.Link(), "save", "--factory", goldenFactory}).status, 0);
    std::vector<std::string> base;
    {
        std::ifstream in(golden, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        base = Lines(s.str());
    }
    // More than 100 rows shows a full save, so the edits below hit real rows.
    ASSERT_GT(base.size(), 100u);

    struct Case {
        const char* what;
        std::vector<std::string> replace;  // "MN=value" replaces, "MN" drops the row
        std::vector<std::string> extra;    // appended lines
        std::vector<std::string> options;
        std::set<std::string> differing;
    };
    // Each case lists the mnemonics diff must report, and an empty set means status 0 and no
    // output line. FGA=0150 is still 150, and the appended FGA=99 then FGA=150 ends on the
    // camera's value, so both of these match.
    const Case cases[] = {
        {"the file as saved", {}, {}, {}, {}},
        {"one value changed", {"FGA=200"}, {}, {}, {"FGA"}},
        {"two values changed", {"FGA=200", "BL=0"}, {}, {}, {"FGA", "BL"}},
        {"a row missing from the file", {"BL"}, {}, {}, {"BL"}},
        {"the same number written otherwise", {"FGA=0150"}, {}, {}, {}},
        {"a later line wins", {}, {"FGA=99", "FGA=150"}, {}, {}},
        {"lines that are no parameter row", {}, {"MD00=OTHER", "XYZ=1", "junk"}, {}, {}},
        {"a factory row without --factory", {}, {"FCBDRT=1"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same case.cam, so each run sees only its own edits.
        const std::string file = Write("case.cam", Edited(base, c.replace, c.extra));
        std::vector<std::string> args = {"--port", sim.Link(), "diff", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult r = Run(args);
        // Status is 1 when any row differs and 0 when none does.
        EXPECT_EQ(r.status, c.differing.empty() ? 0 : 1) << r.err;
        EXPECT_EQ(Mnemonics(r.out), c.differing) << r.out;
    }

    // The wording of each kind of line.
    CliResult r = Run({"--port", sim.Link(), "diff",
                       Write("w.cam", Edited(base, {"FGA=200", "BL"}, {}))});
    // Changing FGA to 200 and dropping BL give exactly two lines, with the value difference first.
    // The 150 and 12 come from the state file.
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    const std::string file = dir.File("w.cam").string();
    EXPECT_NE(lines[0].find("): camera has 150, " + file + " has 200"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("): only camera has it (12)"), std::string::npos) << lines[1];

    // With --factory the factory rows count on both sides.
    r = Run({"--port", sim.Link(), "diff", "--factory", goldenFactory});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The factory file is read into lines the same way as golden above.
    std::vector<std::string> factoryLines = Lines(
        [&] {
            std::ifstream in(goldenFactory, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        }());
    r = Run({"--port", sim.Link(), "diff", "--factory",
             Write("f.cam", Edited(factoryLines, {"FCBDRT=12345"}, {}))});
    // Only the edited factory row differs.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Mnemonics(r.out), std::set<std::string>{"FCBDRT"}) << r.out;
    // Without --factory the same file is no different.
    r = Run({"--port", sim.Link(), "diff", dir.File("f.cam").string()});
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(CliDiff, TwoFilesNeedNoCamera) {
    // No camera and no port: the stored settings name COM1, which has no device here.
    const std::string a = Write("a.cam", {"EM=1", "TM=0", "GA=100", "BL=2", "FCBDRT=1"});
    const std::string b = Write("b.cam", {"EM=1", "TM=0", "GA=100", "BL=3", "PE=5"});
    // With no --port given, the two files are compared against each other.
    CliResult r = Run({"diff", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    // In control-table order, each with its group and label.
    EXPECT_EQ(Lines(r.out),
              (std::vector<std::string>{
                  "PE (Exposure Time / Common (us)): only " + b + " has it (5)",
                  "BL (Black Level / All): " + a + " has 2, " + b + " has 3"}));

    r = Run({"diff", "--factory", a, b});
    // --factory adds FCBDRT, which only a has.
    EXPECT_EQ(Mnemonics(r.out), (std::set<std::string>{"BL", "FCBDRT", "PE"})) << r.out;
    r = Run({"diff", "--shipping", "--factory", a, b});
    // With --shipping added, FCBDRT is left out again.
    EXPECT_EQ(Mnemonics(r.out), (std::set<std::string>{"BL", "PE"})) << r.out;

    // A file against itself gives status 0. Each usage error gives status 2: no file, three files,
    // an unknown option, or a file that cannot be read.
    EXPECT_EQ(Run({"diff", a, a}).status, 0);
    EXPECT_EQ(Run({"diff"}).status, 2);
    EXPECT_EQ(Run({"diff", a, b, a}).status, 2);
    EXPECT_EQ(Run({"diff", "--bogus", a}).status, 2);
    r = Run({"diff", a, dir.File("none.cam").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read " + dir.File("none.cam").string()), std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace zz::test
