#pragma once
// A private settings folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zz::test {

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zz-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        file = root / "Velmora" / "QR-880X-SLK Rarari Radeviz Oded.conf";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(root / "Velmora", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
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

    std::filesystem::path root;
    std::filesystem::path file;
};

}  // namespace zz::test
