#include "transport/ComPortChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "transport/ComPortNames.h"

namespace zz {

namespace {

struct SpeedEntry {
    int rate;
    speed_t speed;
};

constexpr SpeedEntry kSpeeds[] = {
    {1200, B1200},       {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000},
    {4000000, B4000000},
};

// While the consumer leaves a full ring untaken the producer checks back at this pace; the
// bytes wait in the driver's queue meanwhile, so none is lost.
constexpr int kFullRingRetryMs = 10;

// Consecutive empty reads after a readable poll before the device counts as gone (a hung-up
// tty reads end-of-file forever).
constexpr int kEmptyReadLimit = 8;

// The longest a received byte waits in the ring before the consumer is woken for it when no
// line end follows (a partial line, a prompt, a byte of garbage).
constexpr int kSignalHoldMs = 2;

// How late a timer may wake a nap: tens of microseconds on a busy or virtual machine, where
// each wake-up past the line end delays the reply it was meant to save work on.
constexpr int64_t kNapLateNs = 150'000;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Start bit, eight data bits, stop bit.
int64_t ByteTimeNs(int baudRate) { return 10'000'000'000LL / std::max(baudRate, 1); }

// One read takes the whole count and resets it (the descriptor is not in semaphore mode).
void DrainEventFd(int fd) {
    uint64_t value;
    ssize_t r;
    do {
        r = ::read(fd, &value, sizeof value);
    } while (r < 0 && errno == EINTR);
}

void SignalEventFd(int fd) {
    const uint64_t one = 1;
    ssize_t r;
    do {
        r = ::write(fd, &one, sizeof one);
    } while (r < 0 && errno == EINTR);
}

// Modem-control lines: pseudo-terminals and some adapters have none, which is fine.
void SetModemLine(int fd, unsigned long request, int bit) {
    if (::ioctl(fd, request, &bit) < 0 && errno != ENOTTY && errno != EINVAL) {
        // Nothing to report: the port works without the line.
    }
}

}  // namespace

ComPortChannel::ComPortChannel(MessageSink& sink, const SettingsStore* store)
    : sink_(sink), store_(store) {}

int ComPortChannel::PortCount() { return ComPortNames::kCount; }

std::string ComPortChannel::PortName(int index) const {
    return index >= 0 && index < ComPortNames::kCount ? ComPortNames::Name(index) : "";
}

std::string ComPortChannel::DeviceFor(int index) const {
    if (!deviceOverride_.empty()) return deviceOverride_;
    return store_ ? ComPortNames::DeviceFor(*store_, index) : std::string();
}

bool ComPortChannel::Open(int index, int baudRate) {
    if (!deviceOverride_.empty()) return Open(deviceOverride_, deviceOverride_, baudRate);
    return Open(ComPortNames::Name(index), DeviceFor(index), baudRate);
}

bool ComPortChannel::SetBaudRate(int rate) {
    const speed_t speed = SpeedFor(rate);
    termios tio{};
    if (!IsOpen() || speed == 0 || ::tcgetattr(fd_.Get(), &tio) != 0) return false;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(fd_.Get(), TCSANOW, &tio) != 0) {
        return false;
    }
    baudRate_.store(rate, std::memory_order_relaxed);
    return true;
}

ComPortChannel::~ComPortChannel() { Close(); }

unsigned ComPortChannel::SpeedFor(int baudRate) {
    for (const SpeedEntry& e : kSpeeds) {
        if (e.rate == baudRate) return e.speed;
    }
    return 0;
}

std::string ComPortChannel::InUseDetail(const std::string& devicePath) {
    return devicePath + ": the port is in use by another program.";
}

std::string ComPortChannel::FailureDetail(const std::string& devicePath, int error) {
    // The terminal's exclusive flag refuses a second open with EBUSY.
    if (error == EBUSY) return InUseDetail(devicePath);
    std::string detail = devicePath + ": " + std::strerror(error);
    if (error == EACCES || error == EPERM) {
        detail +=
            ". Add your user to the 'dialout' group (sudo usermod -aG dialout $USER) and log in "
            "again.";
    }
    return detail;
}

void ComPortChannel::Fail(const std::string& portName, const char* step,
                          const std::string& detail) {
    fd_.Reset();
    stopFd_.Reset();
    dataFd_.Reset();
    devicePath_.clear();
    sink_.Show("Failed to initialize " + portName + " port!\nError in " + step + "()\n" + detail,
               "", MsgIcon::Warning);
}

bool ComPortChannel::Open(const std::string& portName, const std::string& devicePath,
                          int baudRate) {
    Close();

    if (devicePath.empty()) {
        Fail(portName, "CreateFile", "No serial device is assigned to " + portName + ".");
        return false;
    }
    // Non-blocking so that the open itself cannot hang on a modem line; the fd stays
    // non-blocking because both sides wait in poll().
    UniqueFd fd(::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        Fail(portName, "CreateFile", FailureDetail(devicePath, errno));
        return false;
    }
    // Exclusive use. The terminal's flag does not hold against root, so an advisory lock (the
    // one other serial tools take as well) keeps a second process of ours off the port too.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        Fail(portName, "CreateFile", InUseDetail(devicePath));
        return false;
    }
    // Some pseudo-terminals refuse this, which does not stop the port working.
    (void)::ioctl(fd.Get(), TIOCEXCL);
    // Every failure from here on gives exclusivity up again before the descriptor closes: a
    // terminal that another holder keeps open (a pseudo-terminal server) would otherwise stay
    // locked against the next open.
    const auto fail = [&](const char* step, const std::string& detail) {
        (void)::ioctl(fd.Get(), TIOCNXCL);
        Fail(portName, step, detail);
        return false;
    };

    UniqueFd stopFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    UniqueFd dataFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!stopFd || !dataFd) {
        const int err = errno;
        return fail("SetCommMask", FailureDetail(devicePath, err));
    }

    termios tio{};
    if (::tcgetattr(fd.Get(), &tio) != 0) {
        return fail("GetCommState", FailureDetail(devicePath, errno));
    }
    const speed_t speed = SpeedFor(baudRate);
    if (speed == 0) {
        return fail("SetCommState", devicePath + ": the baud rate " + std::to_string(baudRate) +
                                        " bit/s is not supported.");
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // Reads return at once with whatever is queued.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(fd.Get(), TCSANOW, &tio) != 0) {
        return fail("SetCommState", FailureDetail(devicePath, errno));
    }
    // Start from empty queues, as a freshly opened port does.
    if (::tcflush(fd.Get(), TCIOFLUSH) != 0 && errno != ENOTTY && errno != EINVAL) {
        return fail("SetupComm", FailureDetail(devicePath, errno));
    }
    SetModemLine(fd.Get(), TIOCMBIC, TIOCM_RTS);
    SetModemLine(fd.Get(), TIOCMBIS, TIOCM_DTR);

    fd_ = std::move(fd);
    baudRate_.store(baudRate, std::memory_order_relaxed);
    lineFloor_.store(0, std::memory_order_relaxed);
    consumerWaits_.store(false, std::memory_order_relaxed);
    stopFd_ = std::move(stopFd);
    dataFd_ = std::move(dataFd);
    devicePath_ = devicePath;
    ring_.Reset();
    running_.store(true, std::memory_order_release);
    receiving_.store(true, std::memory_order_release);
    try {
        thread_ = std::thread(&ComPortChannel::ReceiveLoop, this);
    } catch (const std::system_error& e) {
        running_.store(false);
        receiving_.store(false);
        (void)::ioctl(fd_.Get(), TIOCNXCL);
        Fail(portName, "CreateThread", devicePath + ": " + e.what());
        return false;
    }
    return true;
}

void ComPortChannel::Close() {
    running_.store(false, std::memory_order_release);
    if (thread_.joinable()) {
        SignalEventFd(stopFd_.Get());
        thread_.join();
    }
    receiving_.store(false, std::memory_order_release);
    // Give up exclusivity first: when another holder keeps the terminal open (a pseudo-terminal
    // server does), the flag would otherwise outlive us and lock out the next open.
    if (fd_) (void)::ioctl(fd_.Get(), TIOCNXCL);
    fd_.Reset();
    stopFd_.Reset();
    dataFd_.Reset();
    devicePath_.clear();
    ring_.Reset();
}

int ComPortChannel::Available() const {
    if (!IsOpen()) return 0;
    return static_cast<int>(ring_.Available());
}

int ComPortChannel::Read(char* buffer, int maxBytes) {
    if (!IsOpen() || maxBytes < 1) return 0;
    return static_cast<int>(ring_.Pop(buffer, static_cast<uint32_t>(maxBytes)));
}

bool ComPortChannel::Write(const char* bytes, int count) {
    if (!IsOpen() || count < 1 || !IsReceiving()) return false;
    // As many bytes per call as the driver takes (one system call per request, not per byte);
    // the time-out still holds per byte: a byte the queue does not take within it is dropped.
    int i = 0;
    while (i < count) {
        const ssize_t r = ::write(fd_.Get(), bytes + i, static_cast<size_t>(count - i));
        if (r > 0) {
            i += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;  // interrupted before anything was written
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The output queue is full: wait up to the per-byte bound, then drop the byte.
            pollfd p{fd_.Get(), POLLOUT, 0};
            const int64_t deadline = NowMs() + kWriteByteTimeoutMs;
            int ready;
            do {
                const int64_t left = deadline - NowMs();
                ready = ::poll(&p, 1, static_cast<int>(left > 0 ? left : 0));
            } while (ready < 0 && errno == EINTR);
            if (ready == 1 && (p.revents & POLLOUT)) continue;
        }
        // Any other error, or no room in time: the byte is dropped, as a failed write on the
        // port would be.
        ++i;
    }
    return true;
}

bool ComPortChannel::WaitForData(int timeoutMs) {
    if (!IsOpen()) return false;
    // The engine looks before every byte it takes: bytes already in the ring, or a mere look,
    // need no system call.
    if (ring_.Available() > 0) return true;
    if (timeoutMs <= 0) return false;
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        // Announce the wait, then look: the producer publishes head before it looks at the
        // flag, so either this look sees the bytes or the producer sees the flag and signals.
        consumerWaits_.store(true, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const int64_t left = deadline - NowMs();
        if (ring_.Available() > 0 || !IsReceiving() || left <= 0) {
            consumerWaits_.store(false, std::memory_order_relaxed);
            return ring_.Available() > 0;
        }
        pollfd p{dataFd_.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        consumerWaits_.store(false, std::memory_order_relaxed);
        if (ready > 0) DrainEventFd(dataFd_.Get());
    }
}

void ComPortChannel::ExpectLine(int minBytes) {
    const int floor = naps_.load(std::memory_order_relaxed) ? minBytes : 0;
    lineFloor_.store(std::clamp(floor, 0, kMaxLineFloor), std::memory_order_release);
}

void ComPortChannel::SignalData() { SignalEventFd(dataFd_.Get()); }

void ComPortChannel::HandOver() {
    // Pairs with the fence in WaitForData: head was published before this look at the flag.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (consumerWaits_.load(std::memory_order_relaxed)) SignalData();
}

void ComPortChannel::ReceiveLoop() {
    // Naps last a few byte times (87 us each at 115200 bit/s); the default 50 us timer slack
    // would stretch every one of them.
    (void)::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    char chunk[ReceiveRing::kSize];
    int emptyReads = 0;
    // Bytes in the ring a waiting consumer has not been woken for, since when.
    bool held = false;
    int64_t heldSince = 0;
    // The line under way: bytes received since the last line feed, and the least length its
    // sender announced (0: none).
    int lineBytes = 0;
    int lineFloor = 0;
    // Set after a read that left the line short of its least length: the bytes that cannot end
    // it arrive while the thread sleeps (not woken per byte), then one read takes them all.
    int64_t napNs = 0;
    while (running_.load(std::memory_order_acquire)) {
        const uint32_t room = ring_.Free();
        if (room == 0) {
            if (held) {
                HandOver();
                held = false;
            }
            pollfd stop{stopFd_.Get(), POLLIN, 0};
            (void)::poll(&stop, 1, kFullRingRetryMs);
            continue;
        }
        short ev = 0;
        const bool napped = napNs > 0;
        if (napped) {
            const timespec ts{static_cast<time_t>(napNs / 1'000'000'000),
                              static_cast<long>(napNs % 1'000'000'000)};
            napNs = 0;
            pollfd stop{stopFd_.Get(), POLLIN, 0};
            const int r = ::ppoll(&stop, 1, &ts, nullptr);
            if (r > 0) break;  // Close
            if (r < 0 && errno != EINTR) break;
        } else {
            int waitMs = -1;
            if (held) {
                const int64_t left = heldSince + kSignalHoldMs - NowMs();
                waitMs = static_cast<int>(left > 0 ? left : 0);
            }
            pollfd fds[2] = {{fd_.Get(), POLLIN, 0}, {stopFd_.Get(), POLLIN, 0}};
            const int ready = ::poll(fds, 2, waitMs);
            if (ready < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (ready == 0) {
                // No line end came within the hold: a waiting consumer gets what there is.
                HandOver();
                held = false;
                continue;
            }
            if (fds[1].revents) break;  // Close
            ev = fds[0].revents;
            if (ev == 0) continue;
            if (ev & POLLNVAL) break;
        }
        // All that is there, as far as the ring has room; on a hang-up, whatever the driver
        // still holds is read first.
        const size_t want = std::min<size_t>(room, sizeof chunk);
        const ssize_t n = ::read(fd_.Get(), chunk, want);
        if (n > 0) {
            emptyReads = 0;
            ring_.Push(chunk, static_cast<uint32_t>(n));
            if (lineBytes == 0) lineFloor = lineFloor_.exchange(0, std::memory_order_acq_rel);
            const void* lastFeed = ::memrchr(chunk, '\n', static_cast<size_t>(n));
            if (lastFeed != nullptr) {
                // What follows the last line feed begins the next line.
                lineBytes = static_cast<int>(chunk + n - (static_cast<const char*>(lastFeed) + 1));
                lineFloor = lineBytes > 0 ? lineFloor_.exchange(0, std::memory_order_acq_rel) : 0;
            } else {
                lineBytes += static_cast<int>(n);
            }
            // A line end, or a ring filling up, wakes the consumer at once; the bytes of a line
            // still arriving are held back briefly, so it wakes once a line and not once a byte.
            if (lastFeed != nullptr || ring_.Available() >= ReceiveRing::kSize / 2) {
                HandOver();
                held = false;
            } else if (!held) {
                held = true;
                heldSince = NowMs();
            } else if (lineBytes < lineFloor) {
                // Still within its announced length: the rest follows at the wire rate, and a
                // waiting consumer can do nothing with a part. The hold runs from the last byte.
                heldSince = NowMs();
            } else if (NowMs() - heldSince >= kSignalHoldMs) {
                // A line that keeps coming without an end is still handed over at this pace.
                HandOver();
                held = false;
            }
            // A carriage return is followed by the line feed: that is awaited on the device.
            if (lineBytes > 0 && lineBytes <= lineFloor - 2 && chunk[n - 1] != '\r') {
                // The line cannot end before lineFloor - lineBytes more byte times. Wake half a
                // byte before that (this read came a little after the last byte), and earlier
                // still by what a timer may be late: the line end is then awaited on the
                // device, not slept through. A nap shorter than a byte saves no wake-up.
                const int64_t byteNs = ByteTimeNs(baudRate_.load(std::memory_order_relaxed));
                napNs = (lineFloor - lineBytes) * byteNs - byteNs / 2 - kNapLateNs;
                if (napNs < byteNs) napNs = 0;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;  // EIO: the device is gone
        if (napped && n < 0) continue;  // the bytes are late: wait for them on the device
        // Readable yet nothing to read: a hang-up, or end-of-file that would repeat forever.
        if ((ev & (POLLHUP | POLLERR)) || ++emptyReads >= kEmptyReadLimit) break;
    }
    receiving_.store(false, std::memory_order_release);
    SignalData();  // wake a waiting consumer so it sees the end at once
}

}  // namespace zz
