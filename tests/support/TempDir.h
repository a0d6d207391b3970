#pragma once
// A fresh, uniquely named folder under the system temporary folder for the life of the object;
// removed with everything in it on destruction.
#include <filesystem>
#include <string>

namespace zz::test {

class TempDir {
public:
    // The folder is named <prefix>-XXXXXX; throws std::runtime_error if it cannot be made.
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace zz::test
