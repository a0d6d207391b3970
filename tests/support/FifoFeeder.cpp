#include "support/FifoFeeder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace zz::test {

FifoFeeder::FifoFeeder(const std::filesystem::path& path) : path_(path) {
    ::signal(SIGPIPE, SIG_IGN);  // the readers leaving ends the feed, not the test
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path.string());
    // A reader of our own keeps the pipe open, so the writer is connected before the reader
    // under test opens it: that reader sees the endless feed, not an empty pipe.
    keeper_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (keeper_ < 0 || writer < 0) throw std::runtime_error("cannot open " + path.string());
    thread_ = std::thread([this, writer] {
        const std::string zeros(65536, '\0');
        while (!stop_ && ::write(writer, zeros.data(), zeros.size()) > 0) {
        }
        ::close(writer);
    });
}

FifoFeeder::~FifoFeeder() {
    stop_ = true;
    // With no reader left a blocked write fails at once.
    ::close(keeper_);
    thread_.join();
}

}  // namespace zz::test
