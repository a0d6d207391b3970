#pragma once
// Serves a simulated camera on a pseudo-terminal: the tool opens SlavePath() like any serial
// device. One thread reads request bytes from the master side, cuts lines at LF (dropping CR),
// lets the camera answer and writes the reply, honouring the camera's byte pacing and timing
// faults. A simulated disconnect hangs the line up (the slave then sees HUP / EIO); Restart
// serves again on a new pseudo-terminal.
#include <termios.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/UniqueFd.h"
#include "sim/Camera.h"

namespace zz::sim {

class PtyServer {
public:
    explicit PtyServer(Camera& camera);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal and starts serving. True when serving (also when it already
    // was); false with LastError() set.
    bool Start();
    // Stops at once (also in the middle of a delay or a paced reply) and releases every
    // descriptor and the thread.
    void Stop();
    bool Restart();

    bool IsRunning() const;         // started and not hung up
    bool IsHungUp() const;          // the line was hung up by a disconnect fault
    std::string SlavePath() const;  // empty when not started
    // The rate the client set on the line (termios of the slave side), as a serial device
    // would see it; 0 when not started or not a standard rate.
    int LineRate() const;
    std::string LastError() const;
    // Called on the server thread right after a simulated disconnect hung the line up. It must
    // not call Stop, Start or Restart itself (hand the work to another thread).
    void SetHangUpHandler(std::function<void()> handler);

private:
    using Clock = std::chrono::steady_clock;

    void StopLocked();
    void Run();
    bool Serve(const std::string& line, Clock::time_point due);
    bool Send(const std::string& bytes);
    bool WriteAll(const char* data, size_t size);
    bool WaitUntil(Clock::time_point deadline);
    void HandleNotifications();
    void HangUp();

    Camera& camera_;
    mutable std::mutex control_;  // Start / Stop / Restart
    mutable std::mutex info_;  // slavePath_, lastError_, hangUpHandler_
    std::string slavePath_;
    std::string lastError_;
    std::function<void()> hangUpHandler_;

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> running_{false};
    UniqueFd master_;
    UniqueFd keeper_;  // our own slave descriptor: the master never sees the client's close
    UniqueFd wake_;    // eventfd that makes Stop immediate
    UniqueFd notify_;  // inotify on the slave path: client opens and closes
    termios initialTermios_{};
    int openClients_ = 0;
    Clock::time_point outClock_{};
};

}  // namespace zz::sim
