#pragma once
// The binding world (simulated camera on a pseudo-terminal, Core, binding session) plus a
// camera set-up file object and helpers for real files in the test's own folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "binding/BindingFixture.h"
#include "setupfile/CameraSetupFile.h"

namespace zz::test {

class SetupFileFixture : public BindingFixture {
protected:
    ~SetupFileFixture() override { file_.reset(); }

    void Start(int model = 0, bool identify = true) {
        BindingFixture::Start(model, identify);
        file_ = std::make_unique<CameraSetupFile>(*session);
        file_->SetLinkFormatWaitMs(0);
    }
    CameraSetupFile& File() { return *file_; }

    std::string PathOf(const std::string& name) const { return dir->File(name).string(); }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The lines of a written file; every line must end with CR LF.
    static std::vector<std::string> FileLines(const std::string& path) {
        const std::string bytes = ReadBytes(path);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < bytes.size()) {
            const size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                ADD_FAILURE() << "line without CR LF at the end of " << path;
                lines.push_back(bytes.substr(start));
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    static int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Writes a file of lines, each ended with CR LF, and loads it.
    bool Load(const std::vector<std::string>& lines, const std::string& name = "in.cam") {
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        WriteBytes(PathOf(name), bytes);
        return File().LoadCameraFile(PathOf(name));
    }

private:
    std::unique_ptr<CameraSetupFile> file_;
};

}  // namespace zz::test
