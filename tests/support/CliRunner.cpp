/*
 * Runs zadizavu-cli through the shell with its standard error sent to a temporary file, reads
 * standard output through a pipe, splits it into lines and reads the error file back. Any setup
 * failure records a test failure and returns with status -1.
 */
#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/BuildDir.h"

namespace zz::test {

CliRun RunCli(const std::string& arguments) {
    namespace fs = std::filesystem;
    CliRun run;
    const fs::path cli = BuildDir() / "src" / "cli" / "zadizavu-cli";
    if (!fs::exists(cli)) {
        ADD_FAILURE() << "zadizavu-cli is not built at " << cli;
        return run;
    }
    std::string errPath = (fs::temp_directory_path() / "zz-cli-err-XXXXXX").string();
    // mkstemp fills the XXXXXX in place, so errPath names the created file afterwards; the
    // descriptor is closed because the shell reopens the file by name.
    const int errFd = ::mkstemp(errPath.data());
    if (errFd < 0) {
        ADD_FAILURE() << "cannot make a file for standard error";
        return run;
    }
    ::close(errFd);
    const std::string command = "'" + cli.string() + "' " + arguments + " 2>'" + errPath + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        fs::remove(errPath);
        return run;
    }
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    const int raw = ::pclose(pipe);
    // A child killed by a signal gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) run.out.push_back(line);
    {
        std::ifstream err(errPath, std::ios::binary);
        run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    fs::remove(errPath, ec);
    return run;
}

}  // namespace zz::test
