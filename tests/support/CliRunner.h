#pragma once
// Runs the built zadizavu-cli as a child process and collects what it printed.
#include <string>
#include <vector>

namespace zz::test {

struct CliRun {
    int status = -1;               // exit status; -1 when it did not exit normally
    std::vector<std::string> out;  // standard output, one entry per line
    std::string err;               // standard error as printed
};

// arguments go to a shell as they are: no quotes or shell characters in them.
CliRun RunCli(const std::string& arguments);

}  // namespace zz::test
