#pragma once
// A private settings folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace zz::test {

class SettingsFixture : public ::testing::Test {
protected:
    // Tests may close the settings folder; open it again so that it can be removed.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(root / "Velmora", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }

    std::string ReadFile() const { return ReadFile(file); }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& content) const {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    // A file holding the key's header and the given value lines.
    void WriteValues(const std::string& lines) const {
        WriteFile("[QR-880X-SLK Rarari Radeviz Oded]\n" + lines);
    }

    TempDir temp{"zz-settings"};
    const std::filesystem::path root = temp.Path();
    std::filesystem::path file = root / "Velmora" / "QR-880X-SLK Rarari Radeviz Oded.conf";
};

}  // namespace zz::test
