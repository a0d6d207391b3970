#include "sim/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zz::sim {

namespace {

constexpr size_t kMaxLine = 1024;  // longer request lines are cut; the rest up to LF is dropped

std::chrono::nanoseconds ByteTime(int baud) {
    return std::chrono::nanoseconds(10'000'000'000LL / baud);  // 10 bit times per byte
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

PtyServer::PtyServer(Camera& camera) : camera_(camera) {}

PtyServer::~PtyServer() { Stop(); }

bool PtyServer::Start() {
    std::lock_guard lock(control_);
    if (thread_.joinable()) {
        if (running_) return true;
        StopLocked();  // hung up, or the thread gave up: start afresh
    }
    auto fail = [this](std::string message) {
        std::lock_guard info(info_);
        lastError_ = std::move(message);
        return false;
    };

    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.Valid()) return fail(ErrnoText("posix_openpt"));
    if (::grantpt(master.Get()) != 0) return fail(ErrnoText("grantpt"));
    if (::unlockpt(master.Get()) != 0) return fail(ErrnoText("unlockpt"));
    char name[256] = {};
    if (::ptsname_r(master.Get(), name, sizeof name) != 0) return fail(ErrnoText("ptsname_r"));
    const int flags = ::fcntl(master.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(master.Get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return fail(ErrnoText("fcntl"));

    // Termios set through the master applies to the slave: raw 8N1 without echo, so a client
    // that never configures the line (cat, echo) neither mangles nor echoes anything.
    termios tio{};
    if (::tcgetattr(master.Get(), &tio) != 0) return fail(ErrnoText("tcgetattr"));
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    if (::tcsetattr(master.Get(), TCSANOW, &tio) != 0) return fail(ErrnoText("tcsetattr"));

    UniqueFd keeper(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!keeper.Valid()) return fail(ErrnoText("open slave"));
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.Valid()) return fail(ErrnoText("eventfd"));
    // Client opens and closes are only visible on the path; without inotify the server still
    // works, it just cannot tidy up after a client (exclusive flag, stale input).
    UniqueFd notify(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (notify.Valid() && ::inotify_add_watch(notify.Get(), name, IN_OPEN | IN_CLOSE) < 0)
        notify.Reset();

    master_ = std::move(master);
    keeper_ = std::move(keeper);
    wake_ = std::move(wake);
    notify_ = std::move(notify);
    initialTermios_ = tio;
    openClients_ = 0;
    outClock_ = {};
    stop_ = false;
    hungUp_ = false;
    running_ = true;
    {
        std::lock_guard info(info_);
        slavePath_ = name;
        lastError_.clear();
    }
    thread_ = std::thread(&PtyServer::Run, this);
    return true;
}

void PtyServer::Stop() {
    std::lock_guard lock(control_);
    StopLocked();
}

void PtyServer::StopLocked() {
    if (thread_.joinable()) {
        stop_ = true;
        const uint64_t one = 1;
        if (wake_.Valid()) {
            [[maybe_unused]] ssize_t n = ::write(wake_.Get(), &one, sizeof one);
        }
        thread_.join();
    }
    running_ = false;
    master_.Reset();
    keeper_.Reset();
    wake_.Reset();
    notify_.Reset();
    std::lock_guard info(info_);
    slavePath_.clear();
}

bool PtyServer::Restart() {
    Stop();
    return Start();
}

bool PtyServer::IsRunning() const { return running_; }

bool PtyServer::IsHungUp() const { return hungUp_; }

int PtyServer::LineRate() const {
    static constexpr struct {
        speed_t speed;
        int rate;
    } kRates[] = {{B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600},
                  {B115200, 115200}, {B230400, 230400}};
    std::lock_guard control(control_);
    termios tio{};
    if (!keeper_.Valid() || ::tcgetattr(keeper_.Get(), &tio) != 0) return 0;
    for (const auto& r : kRates) {
        if (::cfgetospeed(&tio) == r.speed) return r.rate;
    }
    return 0;
}

std::string PtyServer::SlavePath() const {
    std::lock_guard info(info_);
    return slavePath_;
}

std::string PtyServer::LastError() const {
    std::lock_guard info(info_);
    return lastError_;
}

void PtyServer::SetHangUpHandler(std::function<void()> handler) {
    std::lock_guard info(info_);
    hangUpHandler_ = std::move(handler);
}

void PtyServer::Run() {
    // The default 50 us timer slack is more than half a byte time at 115200 bit/s: every paced
    // sleep would end late and the simulator would run measurably slower than the wire.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::string pending;
    Clock::time_point inClock{};
    struct Line {
        std::string text;
        Clock::time_point due;
    };
    std::vector<Line> lines;
    char buffer[4096];
    bool backOff = false;

    while (!stop_) {
        pollfd fds[3] = {
            {wake_.Get(), POLLIN, 0}, {master_.Get(), POLLIN, 0}, {notify_.Get(), POLLIN, 0}};
        if (backOff) fds[1].fd = -1;
        const int ready = ::poll(fds, 3, backOff ? 50 : -1);
        backOff = false;
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0 || stop_) break;
        // Opens and closes first, so a reply is never taken for a client that has already left.
        if (fds[2].revents & POLLIN) HandleNotifications();

        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(master_.Get(), buffer, sizeof buffer);
            if (n > 0) {
                const int baud = camera_.BaudPace();
                const Clock::time_point now = Clock::now();
                if (baud > 0 && inClock < now) inClock = now;
                for (ssize_t i = 0; i < n; ++i) {
                    if (baud > 0) inClock += ByteTime(baud);
                    const char c = buffer[i];
                    if (c == '\n') {
                        lines.push_back({std::move(pending), inClock});
                        pending.clear();
                    } else if (c != '\r' && pending.size() < kMaxLine) {
                        pending.push_back(c);
                    }
                }
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                backOff = true;  // no slave side at the moment; never spin on it
            }
        } else if (fds[1].revents & (POLLHUP | POLLERR)) {
            backOff = true;
        }

        for (const Line& line : lines) {
            if (!Serve(line.text, line.due)) return;
        }
        lines.clear();
    }
    if (!stop_) running_ = false;  // poll failed: nothing is served any more
}

bool PtyServer::Serve(const std::string& line, Clock::time_point due) {
    if (camera_.BaudPace() > 0 && !WaitUntil(due)) return false;
    const Reply reply = camera_.Exchange(line);
    if (reply.delayMs > 0 && !WaitUntil(Clock::now() + std::chrono::milliseconds(reply.delayMs)))
        return false;
    // A camera puts a reply's lines on the wire back to back: one write, so a client never sees
    // the first line of a reply without the rest (a line nobody asked for included).
    std::string bytes;
    for (const std::string& line : reply.lines) bytes += line;
    if (!bytes.empty() && !Send(bytes)) return false;
    // A reply to a client that has already left would wait for the next client: drop it, as a
    // serial port nobody has open does.
    if (notify_.Valid() && openClients_ == 0) ::tcflush(keeper_.Get(), TCIFLUSH);
    if (reply.hangUp) {
        // A hang-up throws away what the client has not read yet; the reply was on the wire
        // before the line went down, so give the client the chance to take it.
        const Clock::time_point start = Clock::now();
        if (!WaitUntil(start + std::chrono::milliseconds(50))) return false;
        int queued = 0;
        while (::ioctl(keeper_.Get(), FIONREAD, &queued) == 0 && queued > 0 &&
               Clock::now() < start + std::chrono::seconds(2)) {
            if (!WaitUntil(Clock::now() + std::chrono::milliseconds(5))) return false;
        }
        HangUp();
        return false;
    }
    return true;
}

bool PtyServer::Send(const std::string& bytes) {
    const int baud = camera_.BaudPace();
    if (baud <= 0) return WriteAll(bytes.data(), bytes.size());
    // Byte k leaves the line one byte time after byte k - 1; bytes that are due go out together.
    const auto byteTime = ByteTime(baud);
    const Clock::time_point start = std::max(outClock_, Clock::now());
    size_t sent = 0;
    while (sent < bytes.size()) {
        const auto elapsed = Clock::now() - start;
        const size_t due = std::min(bytes.size(), static_cast<size_t>(elapsed / byteTime));
        if (due > sent) {
            if (!WriteAll(bytes.data() + sent, due - sent)) return false;
            sent = due;
            continue;
        }
        const Clock::time_point next = start + byteTime * static_cast<int64_t>(sent + 1);
        if (!WaitUntil(next)) return false;
    }
    outClock_ = start + byteTime * static_cast<int64_t>(bytes.size());
    return true;
}

bool PtyServer::WriteAll(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(master_.Get(), data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The client does not read; wait for room (or Stop).
            pollfd fds[2] = {{wake_.Get(), POLLIN, 0}, {master_.Get(), POLLOUT, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
            if (fds[0].revents != 0 || stop_) return false;
            continue;
        }
        return true;  // the line is gone: the bytes are lost, as on a real wire
    }
    return true;
}

bool PtyServer::WaitUntil(Clock::time_point deadline) {
    while (!stop_) {
        const auto now = Clock::now();
        if (now >= deadline) return true;
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        timespec ts{static_cast<time_t>(left.count() / 1'000'000'000),
                    static_cast<long>(left.count() % 1'000'000'000)};
        pollfd fd{wake_.Get(), POLLIN, 0};
        if (::ppoll(&fd, 1, &ts, nullptr) > 0) return false;  // only Stop writes the wake-up
    }
    return false;
}

void PtyServer::HandleNotifications() {
    // Take every queued event before acting, so a client that closed and at once reopened is
    // counted as present and its fresh line settings are not overwritten by the reset below.
    alignas(inotify_event) char buffer[4096];
    bool sawClose = false;
    for (;;) {
        const ssize_t n = ::read(notify_.Get(), buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t pos = 0; pos < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + pos);
            pos += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                openClients_ = 0;
                sawClose = true;
            } else if (event->mask & IN_OPEN) {
                ++openClients_;
            } else if (event->mask & IN_CLOSE) {
                if (openClients_ > 0) --openClients_;
                sawClose = true;
            }
        }
    }
    if (sawClose && openClients_ == 0) {
        // The slave outlives its client while we hold it open, so undo what a client may have
        // left behind: the exclusive flag would lock the next client out.
        ::ioctl(keeper_.Get(), TIOCNXCL);
        ::tcflush(keeper_.Get(), TCIFLUSH);
        ::tcsetattr(keeper_.Get(), TCSANOW, &initialTermios_);
    }
}

void PtyServer::HangUp() {
    // Closing every master-side and our slave descriptor hangs the line up for the client.
    running_ = false;
    hungUp_ = true;
    notify_.Reset();
    keeper_.Reset();
    master_.Reset();
    std::function<void()> handler;
    {
        std::lock_guard info(info_);
        handler = hangUpHandler_;
    }
    if (handler) handler();
}

}  // namespace zz::sim
