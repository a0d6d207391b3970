/*
 * Implements a raw 8-bit client for a pseudo-terminal. Open makes it nonblocking and exclusive,
 * writes retry until every byte is out, and reads go through Fill, which polls and appends one
 * chunk to a buffer that ReadLine, ReadBytes and Drain consume. Fill also notes a hang-up, after
 * which the readers stop waiting at once; Open clears that flag and the buffer.
 */
#include "PtyClient.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zz::test {

namespace {

// Any rate not listed, including 115200 itself, gives 115200.
speed_t SpeedOf(int baud) {
    switch (baud) {
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 230400: return B230400;
        default: return B115200;
    }
}

// Clamped at 0 so poll returns at once rather than blocking forever on a negative timeout.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

PtyClient::~PtyClient() { Close(); }

bool PtyClient::Open(const std::string& path, int baud) {
    Close();
    // Keeps the errno text and closes, so a failed Open always leaves fd_ at -1.
    auto fail = [this](const char* what) {
        lastError_ = std::string(what) + ": " + std::strerror(errno);
        Close();
        return false;
    };
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal; O_NONBLOCK makes
    // writes report EAGAIN, which WriteRaw waits out.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fail("open");
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return fail("tcgetattr");
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // With VMIN and VTIME at 0 a read returns whatever is there, and poll does all the waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, SpeedOf(baud));
    ::cfsetospeed(&tio, SpeedOf(baud));
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return fail("tcsetattr");
    // Further opens of the same terminal fail while this flag is set.
    if (::ioctl(fd_, TIOCEXCL) != 0) return fail("TIOCEXCL");
    buffer_.clear();
    hungUp_ = false;
    return true;
}

// Leaves hungUp_ as it was; only Open resets it.
void PtyClient::Close() {
    if (fd_ < 0) return;
    // A pseudo-terminal outlives its client, and so would the exclusive flag.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

bool PtyClient::WriteRaw(const std::string& bytes) {
    if (fd_ < 0) return false;
    size_t done = 0;
    // A full terminal is waited on for up to 1 s per attempt; on timeout or error it returns false
    // even if part of the bytes went out.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool PtyClient::WriteLine(const std::string& line) { return WriteRaw(line + "\r\n"); }

bool PtyClient::Fill(int timeoutMs) {
    if (fd_ < 0 || hungUp_) return false;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }
    // EIO, end of file, POLLHUP or POLLERR mark a hang-up; anything else, such as EAGAIN, just
    // reports no data.
    if ((n < 0 && errno == EIO) || n == 0 || (p.revents & (POLLHUP | POLLERR))) hungUp_ = true;
    return false;
}

std::optional<std::string> PtyClient::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t lf = buffer_.find('\n');
        if (lf != std::string::npos) {
            std::string line = buffer_.substr(0, lf);
            buffer_.erase(0, lf + 1);
            // Drops the carriage return of a CRLF ending, so "MD=1\r\n" gives "MD=1".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // A Fill that fails with time left and no hang-up loops again; only a hang-up or the
        // deadline gives nullopt.
        if (!Fill(RemainingMs(deadline)) && (hungUp_ || RemainingMs(deadline) == 0))
            return std::nullopt;
    }
}

std::string PtyClient::Request(const std::string& line, int timeoutMs) {
    if (!WriteLine(line)) return {};
    return ReadLine(timeoutMs).value_or(std::string());
}

// Returns fewer than count bytes when the deadline passes or the line hangs up; what was read is
// removed from the buffer.
std::string PtyClient::ReadBytes(size_t count, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (buffer_.size() < count) {
        if (!Fill(RemainingMs(deadline)) && (hungUp_ || RemainingMs(deadline) == 0)) break;
    }
    const size_t n = std::min(count, buffer_.size());
    std::string out = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return out;
}

// Waits out the whole timeout unless the line hangs up, then hands over and empties everything
// buffered.
std::string PtyClient::Drain(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (RemainingMs(deadline) > 0) {
        if (!Fill(RemainingMs(deadline)) && hungUp_) break;
    }
    std::string out;
    out.swap(buffer_);
    return out;
}

// Fills until a hang-up is seen or time runs out; data read meanwhile stays in the buffer.
bool PtyClient::WaitHangUp(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!hungUp_ && RemainingMs(deadline) > 0) Fill(RemainingMs(deadline));
    return hungUp_;
}

}  // namespace zz::test
