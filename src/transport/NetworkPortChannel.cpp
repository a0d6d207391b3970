#include "transport/NetworkPortChannel.h"

#include <gensio/gensio.h>
#include <gensio/gensio_unix.h>
#include <gensio/selector.h>
#include <gensio/sergensio.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/UniqueFd.h"

namespace zz {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bytes the UI thread may queue while the connection cannot take them; more is dropped, as a
// serial port drops a byte it cannot write in time.
constexpr size_t kMaxQueuedBytes = 64 * 1024;
// While the ring is full the thread looks again at this pace; the bytes wait in gensio.
constexpr int kFullRingRetryMs = 10;
// How long the thread lets gensio finish a close before it frees everything.
constexpr int kCloseWaitMs = 500;

// The first use of gensio registers its protocols process-wide; each channel's own selector
// cannot make that safe between two threads opening at once, this lock does.
std::mutex gGensioSetup;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Signal(int fd) {
    const uint64_t one = 1;
    ssize_t r;
    do {
        r = ::write(fd, &one, sizeof one);
    } while (r < 0 && errno == EINTR);
}

void Drain(int fd) {
    uint64_t value;
    while (::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
    }
}

std::string ErrorText(int err) { return gensio_err_to_str(err); }

}  // namespace

class NetworkPortChannel::Link {
public:
    explicit Link(ReceiveRing& ring) : ring_(ring) {}
    ~Link() { Stop(); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Prepares the connection described by spec and starts the thread, which connects.
    bool Start(const std::string& spec, std::string* error) {
        wake_.Reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        data_.Reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        if (!wake_ || !data_) {
            *error = std::string("cannot create an event descriptor: ") + std::strerror(errno);
            return false;
        }
        std::lock_guard<std::mutex> setup(gGensioSetup);
        int rv = sel_alloc_selector_nothread(&sel_);
        if (rv == 0) rv = gensio_unix_funcs_alloc(sel_, 0, &o_);
        if (rv == 0) {
            rv = sel_set_fd_handlers(sel_, wake_.Get(), this, &Link::OnWake, nullptr, nullptr,
                                     nullptr);
        }
        if (rv == 0) {
            wakeRegistered_ = true;
            sel_set_fd_read_handler(sel_, wake_.Get(), SEL_FD_HANDLER_ENABLED);
            rv = str_to_gensio(spec.c_str(), o_, &Link::OnEvent, this, &io_);
        }
        if (rv != 0) {
            *error = ErrorText(rv);
            FreeAll();
            return false;
        }
        sio_ = gensio_to_sergensio(io_);
        receiving_.store(true, std::memory_order_release);
        try {
            thread_ = std::thread(&Link::Run, this);
        } catch (const std::system_error& e) {
            receiving_.store(false);
            *error = e.what();
            FreeAll();
            return false;
        }
        return true;
    }

    // 0 when connected, else the gensio error (GE_TIMEDOUT after timeoutMs).
    int WaitConnected(int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_);
        if (!cv_.wait_for(lock, milliseconds(timeoutMs), [&] { return openDone_; })) {
            return GE_TIMEDOUT;
        }
        return openErr_;
    }

    // Asks the far port for rate, 8 data bits, no parity, one stop bit, no flow control; the
    // rate the port reports back, or 0 with the reason.
    unsigned SetLine(int rate, int timeoutMs, std::string* error) {
        std::unique_lock<std::mutex> lock(m_);
        lineRequest_ = rate;
        lineDone_ = false;
        lineErr_ = 0;
        lineRate_ = 0;
        lock.unlock();
        Signal(wake_.Get());
        lock.lock();
        if (!cv_.wait_for(lock, milliseconds(timeoutMs), [&] { return lineDone_ || stopped_ || !Receiving(); })) {
            lineRequest_ = 0;
            *error = "the far port did not confirm the line settings within " +
                     std::to_string(timeoutMs) + " ms";
            return 0;
        }
        if (!lineDone_) {
            *error = hangUpReason_;
            return 0;
        }
        if (lineErr_ != 0) {
            *error = ErrorText(lineErr_);
            return 0;
        }
        return lineRate_;
    }

    // Queues bytes for the thread; false when the connection is gone.
    bool Send(const char* bytes, int count) {
        if (!receiving_.load(std::memory_order_acquire)) return false;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (outbox_.size() + static_cast<size_t>(count) > kMaxQueuedBytes) return true;
            outbox_.append(bytes, static_cast<size_t>(count));
        }
        Signal(wake_.Get());
        return true;
    }

    bool Receiving() const { return receiving_.load(std::memory_order_acquire); }
    std::string HangUpReason() {
        std::lock_guard<std::mutex> lock(m_);
        return hangUpReason_;
    }

    bool WaitForData(int timeoutMs) {
        const int64_t deadline = NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
        for (;;) {
            // Drain before looking: the thread publishes bytes before it signals, so a signal
            // after this drain is never missed by the poll below.
            Drain(data_.Get());
            if (ring_.Available() > 0) return true;
            if (!Receiving()) return false;
            const int64_t left = deadline - NowMs();
            if (left <= 0) return false;
            pollfd p{data_.Get(), POLLIN, 0};
            (void)::poll(&p, 1, static_cast<int>(left));
        }
    }

    void Stop() {
        if (thread_.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_);
                stop_ = true;
            }
            Signal(wake_.Get());
            thread_.join();
        }
        FreeAll();
    }

private:
    void Run() {
        // A write to a connection the far end has reset must fail, not end the process: the
        // signal goes to the writing thread, which is this one.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        const int rv = gensio_open(io_, &Link::OnOpenDone, this);
        if (rv != 0) Finish(&openDone_, rv);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_);
                if (stop_) break;
            }
            if (readPaused_ && ring_.Free() > 0) {
                readPaused_ = false;
                gensio_set_read_callback_enable(io_, true);
            }
            gensio_time timeout{readPaused_ ? 0 : 1, readPaused_ ? kFullRingRetryMs * 1000000 : 0};
            gensio_os_funcs_service(o_, &timeout);
        }
        CloseConnection();
        receiving_.store(false, std::memory_order_release);
        {
            std::lock_guard<std::mutex> lock(m_);
            stopped_ = true;
        }
        cv_.notify_all();
        Signal(data_.Get());
    }

    void CloseConnection() {
        if (!io_) return;
        if (opened_) {
            closed_ = false;
            if (gensio_close(io_, &Link::OnClosed, this) == 0) {
                const int64_t deadline = NowMs() + kCloseWaitMs;
                while (!closed_ && NowMs() < deadline) {
                    gensio_time t{0, 10 * 1000000};
                    gensio_os_funcs_service(o_, &t);
                }
            }
        }
        gensio_free(io_);
        io_ = nullptr;
        sio_ = nullptr;
        RunDeferred();
    }

    // Lets gensio and the selector finish what they free in deferred steps.
    void RunDeferred() {
        if (!o_) return;
        for (int i = 0; i < 20; ++i) {
            gensio_time t{0, 0};
            gensio_os_funcs_service(o_, &t);
        }
    }

    void FreeAll() {
        if (io_) {
            gensio_free(io_);
            io_ = nullptr;
            sio_ = nullptr;
            RunDeferred();
        }
        if (sel_ && wakeRegistered_) {
            sel_clear_fd_handlers(sel_, wake_.Get());
            RunDeferred();
        }
        wakeRegistered_ = false;
        if (o_) gensio_os_funcs_free(o_);
        o_ = nullptr;
        if (sel_) sel_free_selector(sel_);
        sel_ = nullptr;
    }

    // Sets *flag (with err) under the lock and wakes the waiting UI thread.
    void Finish(bool* flag, int err) {
        {
            std::lock_guard<std::mutex> lock(m_);
            *flag = true;
            if (flag == &openDone_) openErr_ = err;
        }
        cv_.notify_all();
    }

    void HangUp(int err) {
        if (!receiving_.exchange(false, std::memory_order_acq_rel)) return;
        {
            std::lock_guard<std::mutex> lock(m_);
            hangUpReason_ = ErrorText(err);
        }
        cv_.notify_all();
        gensio_set_read_callback_enable(io_, false);
        gensio_set_write_callback_enable(io_, false);
        Signal(data_.Get());  // a waiting consumer sees the end at once
    }

    void FlushOut() {
        while (!pending_.empty()) {
            gensiods n = 0;
            const int rv = gensio_write(io_, &n, pending_.data(), pending_.size(), nullptr);
            if (rv != 0) {
                pending_.clear();
                HangUp(rv);
                return;
            }
            if (n == 0) break;
            pending_.erase(0, n);
        }
        gensio_set_write_callback_enable(io_, !pending_.empty());
    }

    void StartLineSettings(int rate) {
        linePending_ = 0;
        lineFirstErr_ = 0;
        const auto ask = [&](int rv) {
            if (rv == 0) {
                ++linePending_;
            } else if (lineFirstErr_ == 0) {
                lineFirstErr_ = rv;
            }
        };
        if (!sio_) {
            ask(GE_NOTSUP);
        } else {
            ask(sergensio_baud(sio_, static_cast<unsigned>(rate), &Link::OnBaud, this));
            ask(sergensio_datasize(sio_, 8, &Link::OnLineStep, this));
            ask(sergensio_parity(sio_, SERGENSIO_PARITY_NONE, &Link::OnLineStep, this));
            ask(sergensio_stopbits(sio_, 1, &Link::OnLineStep, this));
            ask(sergensio_flowcontrol(sio_, SERGENSIO_FLOWCONTROL_NONE, &Link::OnLineStep, this));
        }
        if (linePending_ == 0) LineStepDone(lineFirstErr_);
    }

    void LineStepDone(int err) {
        if (err != 0 && lineFirstErr_ == 0) lineFirstErr_ = err;
        if (linePending_ > 0) --linePending_;
        if (linePending_ > 0) return;
        {
            std::lock_guard<std::mutex> lock(m_);
            lineDone_ = true;
            lineErr_ = lineFirstErr_;
            lineRate_ = reportedRate_;
        }
        cv_.notify_all();
    }

    void OnWakeUp() {
        Drain(wake_.Get());
        int lineRequest = 0;
        {
            std::lock_guard<std::mutex> lock(m_);
            pending_.append(outbox_);
            outbox_.clear();
            std::swap(lineRequest, lineRequest_);
        }
        if (!opened_) return;  // queued until the connection stands
        if (!pending_.empty() && Receiving()) FlushOut();
        if (lineRequest != 0) StartLineSettings(lineRequest);
    }

    int OnGensioEvent(int event, int err, unsigned char* buf, gensiods* buflen) {
        switch (event) {
            case GENSIO_EVENT_READ: {
                if (err != 0) {
                    HangUp(err);
                    return 0;
                }
                const uint32_t stored =
                    ring_.Push(reinterpret_cast<const char*>(buf), static_cast<uint32_t>(*buflen));
                if (stored < *buflen) {
                    // The rest stays with gensio until the consumer has made room.
                    readPaused_ = true;
                    gensio_set_read_callback_enable(io_, false);
                }
                *buflen = stored;
                if (stored > 0) Signal(data_.Get());
                return 0;
            }
            case GENSIO_EVENT_WRITE_READY:
                FlushOut();
                return 0;
            default:
                return GE_NOTSUP;  // modem and line state reports of the far port
        }
    }

    static int OnEvent(gensio*, void* self, int event, int err, unsigned char* buf,
                       gensiods* buflen, const char* const*) {
        return static_cast<Link*>(self)->OnGensioEvent(event, err, buf, buflen);
    }
    static void OnOpenDone(gensio*, int err, void* data) {
        Link* self = static_cast<Link*>(data);
        if (err == 0) {
            self->opened_ = true;
            gensio_set_read_callback_enable(self->io_, true);
            self->OnWakeUp();  // what was queued meanwhile
        } else {
            self->receiving_.store(false, std::memory_order_release);
        }
        self->Finish(&self->openDone_, err);
    }
    static void OnClosed(gensio*, void* data) { static_cast<Link*>(data)->closed_ = true; }
    static void OnWake(int, void* data) { static_cast<Link*>(data)->OnWakeUp(); }
    static void OnBaud(sergensio*, int err, unsigned value, void* data) {
        Link* self = static_cast<Link*>(data);
        self->reportedRate_ = value;
        self->LineStepDone(err);
    }
    static void OnLineStep(sergensio*, int err, unsigned, void* data) {
        static_cast<Link*>(data)->LineStepDone(err);
    }

    ReceiveRing& ring_;
    UniqueFd wake_;  // the UI thread has handed something over, or asks to stop
    UniqueFd data_;  // new bytes in the ring, or the end of the connection

    // Shared with the UI thread, under m_.
    std::mutex m_;
    std::condition_variable cv_;
    std::string outbox_;
    bool stop_ = false;
    bool stopped_ = false;
    bool openDone_ = false;
    int openErr_ = 0;
    int lineRequest_ = 0;
    bool lineDone_ = false;
    int lineErr_ = 0;
    unsigned lineRate_ = 0;
    std::string hangUpReason_;
    std::atomic<bool> receiving_{false};

    // The thread's own (and the UI thread's before the thread starts and after it ended).
    selector_s* sel_ = nullptr;
    gensio_os_funcs* o_ = nullptr;
    gensio* io_ = nullptr;
    sergensio* sio_ = nullptr;
    bool wakeRegistered_ = false;
    bool opened_ = false;
    bool closed_ = false;
    bool readPaused_ = false;
    std::string pending_;
    int linePending_ = 0;
    int lineFirstErr_ = 0;
    unsigned reportedRate_ = 0;
    std::thread thread_;
};

NetworkPortChannel::NetworkPortChannel(MessageSink& sink) : sink_(sink) {}

NetworkPortChannel::~NetworkPortChannel() { Close(); }

void NetworkPortChannel::Fail(const std::string& name, const char* step,
                              const std::string& detail) {
    lastError_ = detail;
    link_.reset();
    openUrl_.clear();
    sink_.Show("Failed to initialize " + name + " port!\nError in " + step + "()\n" + detail, "",
               MsgIcon::Warning);
}

bool NetworkPortChannel::Open(int index, int baudRate) {
    if (index != 0 || address_.empty()) {
        Close();
        Fail(address_.empty() ? std::string("network") : address_, "connect",
             "No network port is set (HOST:PORT, rfc2217://HOST:PORT or tcp://HOST:PORT).");
        return false;
    }
    return OpenAddress(address_, baudRate);
}

bool NetworkPortChannel::OpenAddress(const std::string& text, int baudRate) {
    Close();
    lastError_.clear();
    std::string error;
    const std::optional<NetworkAddress> address = NetworkAddress::Parse(text, &error);
    if (!address) {
        Fail(text, "connect", error);
        return false;
    }
    const std::string url = address->Url();
    auto link = std::make_unique<Link>(ring_);
    if (!link->Start(address->GensioSpec(), &error)) {
        Fail(url, "connect", address->HostPort() + ": " + error);
        return false;
    }
    link_ = std::move(link);
    const int rv = link_->WaitConnected(kConnectTimeoutMs);
    if (rv == GE_TIMEDOUT) {
        Fail(url, "connect",
             address->HostPort() + ": no connection within " + std::to_string(kConnectTimeoutMs) +
                 " ms (the address does not answer).");
        return false;
    }
    if (rv != 0) {
        Fail(url, "connect", address->HostPort() + ": " + ErrorText(rv) + ".");
        return false;
    }
    openUrl_ = url;
    rfc2217_ = address->protocol == NetworkAddress::Protocol::Rfc2217;
    return SetBaudRate(baudRate);
}

void NetworkPortChannel::Close() {
    link_.reset();
    ring_.Reset();
    openUrl_.clear();
}

bool NetworkPortChannel::IsConnected() const { return link_ && link_->Receiving(); }

bool NetworkPortChannel::HungUp() const { return link_ && !link_->Receiving(); }

bool NetworkPortChannel::SetBaudRate(int rate) {
    if (!IsConnected()) return false;
    if (!rfc2217_) return true;  // raw TCP: the rate is the server's
    std::string error;
    const unsigned reported = link_->SetLine(rate, kConnectTimeoutMs, &error);
    if (reported == static_cast<unsigned>(rate)) return true;
    if (error.empty()) {
        error = "the far port runs at " + std::to_string(reported) + " bit/s, not " +
                std::to_string(rate) + " bit/s";
    }
    lastError_ = error;
    // The connection stays: the camera may still answer at the rate the port has.
    sink_.Show("Failed to initialize " + openUrl_ + " port!\nError in SetCommState()\n" +
                   openUrl_ + ": " + error + ".",
               "", MsgIcon::Warning);
    return false;
}

bool NetworkPortChannel::Write(const char* bytes, int count) {
    if (!link_ || count < 1) return false;
    return link_->Send(bytes, count);
}

int NetworkPortChannel::Read(char* buffer, int maxBytes) {
    if (!link_ || maxBytes < 1) return 0;
    return static_cast<int>(ring_.Pop(buffer, static_cast<uint32_t>(maxBytes)));
}

bool NetworkPortChannel::WaitForData(int timeoutMs) {
    return link_ && link_->WaitForData(timeoutMs);
}

}  // namespace zz
