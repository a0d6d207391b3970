// The read-all and controls verbs of zadizavu-cli, run as the program against a simulated camera.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "binding/ControlTable.h"
#include "binding/SettingsReloader.h"
#include "command/CommandTable.h"
#include "support/CliRunner.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// Text before the first '='; a line with no '=' is returned whole.
std::string MnemonicOf(const std::string& line) { return line.substr(0, line.find('=')); }

TEST(CliReadAll, PrintsEveryAnsweredRowInTableOrder) {
    // Model 2 answers fewer rows than the default model, and --factory adds one row (FCBDRT).
    const struct {
        std::string arguments;
        size_t lines;
    } cases[] = {
        {"--simulate read-all", 226},
        {"--simulate=2 read-all", 166},
        {"--simulate read-all --factory", 227},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_EQ(run.out.size(), c.lines) << c.arguments;
    }

    // Table order: the lines follow the rows the pass reads, each as MNEMONIC=number.
    const CliRun run = RunCli("--simulate read-all");
    std::vector<std::string> expected;
    // Rebuilds the read pass from the tables: buttons, factory rows, rows outside the reload read
    // set and rows without a mnemonic are all skipped.
    for (const ControlBinding& row : ControlTable::BuiltinRows()) {
        if (row.kind == kKindButton || row.paramClass == kClassFactory) continue;
        if (!SettingsReloader::IsInReadSet(row.ctrlId)) continue;
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        if (!mnemonic.empty()) expected.push_back(mnemonic);
    }
    // The counts must match before indexing both lists in step.
    ASSERT_EQ(run.out.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(MnemonicOf(run.out[i]), expected[i]) << i;
    }
    EXPECT_EQ(run.out.front(), "TI=0");
}

TEST(CliReadAll, RejectsUnknownArguments) {
    EXPECT_EQ(RunCli("--simulate read-all --everything").status, 2);
}

TEST(CliReadAll, FactoryRowAppearsOnlyWithFactory) {
    auto hasBaud = [](const CliRun& run) {
        for (const std::string& line : run.out) {
            // FCBDRT is the factory row that only --factory reads.
            if (MnemonicOf(line) == "FCBDRT") return true;
        }
        return false;
    };
    EXPECT_FALSE(hasBaud(RunCli("--simulate read-all")));
    EXPECT_TRUE(hasBaud(RunCli("--simulate read-all --factory")));
}

TEST(CliControls, PrintsOneControlPerLine) {
    const CliRun run = RunCli("controls");
    EXPECT_EQ(run.status, 0);
    ASSERT_GT(run.out.size(), 300u);
    bool found = false;
    for (const std::string& line : run.out) {
        // Tab-separated fields: a line starting with "112\t1341\t" is control 1341's line. Its
        // last field is cut off before the compare.
        if (line.rfind("112\t1341\t", 0) == 0) {
            found = true;
            EXPECT_EQ(line.substr(0, line.rfind('\t')), "112\t1341\tlist\tMode\tOff|On");
        }
    }
    EXPECT_TRUE(found);
    // The first line is a tab row.
    EXPECT_EQ(run.out.front().rfind("103\t1244\ttab", 0), 0u);
}

}  // namespace
}  // namespace zz::test
