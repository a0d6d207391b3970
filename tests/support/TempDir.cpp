/*
 * Makes a uniquely named folder with mkdtemp under the system temporary folder and removes it,
 * with its contents, on destruction.
 */
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace zz::test {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces XXXXXX in place, so pattern then holds the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        const int error = errno;
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                 std::strerror(error));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace zz::test
