/*
 * Finds the build folder: an empty variable counts as unset, and the upward search returns the
 * root when nothing matches, or an empty path if /proc/self/exe cannot be read.
 */
#include "support/BuildDir.h"

#include <cstdlib>

namespace zz::test {

std::filesystem::path BuildDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("ZADIZAVU_BUILD_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    while (!dir.empty() && dir != dir.root_path() && !fs::exists(dir / "CMakeCache.txt")) {
        dir = dir.parent_path();
    }
    return dir;
}

}  // namespace zz::test
