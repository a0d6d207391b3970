#pragma once
#include <filesystem>

namespace zz::test {

// The build folder: ZADIZAVU_BUILD_DIR when CTest runs us, else the nearest folder above this test
// program that holds CMakeCache.txt.
std::filesystem::path BuildDir();

}  // namespace zz::test
