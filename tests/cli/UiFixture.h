#pragma once
// zadizavu-cli ui against the simulated camera, its traffic kept in a fresh folder per test.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace zz::test {

class UiFixture : public ::testing::Test {
protected:
    std::string Transcript() const {
        std::ifstream in(dir.File("t.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string TranscriptOption() const { return "--transcript " + dir.File("t.txt").string(); }
    // Runs `ui <actions>` on a simulated camera, keeping the traffic for Transcript().
    CliRun Ui(const std::string& actions) {
        return RunCli("--simulate " + TranscriptOption() + " ui " + actions);
    }

    TempDir dir{"zz-ui"};
};

}  // namespace zz::test
