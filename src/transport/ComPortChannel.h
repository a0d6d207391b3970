#pragma once
// Communication mode 0: one serial device. A receive thread moves every received byte into a
// 1024-byte ring and wakes the UI thread once a line end arrives (a partial line at most a few
// milliseconds after its first byte); the UI thread takes bytes out without ever blocking and
// writes with at most 1000 ms per byte. The thread sleeps in poll() on the device and a wake-up eventfd,
// and ends on its own when the device hangs up (an unplugged USB adapter), after which the
// channel reports itself as not receiving.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/MessageSink.h"
#include "transport/ReceiveRing.h"
#include "transport/UniqueFd.h"

namespace zz {

class ComPortChannel {
public:
    static constexpr int kWriteByteTimeoutMs = 1000;

    explicit ComPortChannel(MessageSink& sink);
    ~ComPortChannel();
    ComPortChannel(const ComPortChannel&) = delete;
    ComPortChannel& operator=(const ComPortChannel&) = delete;

    // portName ("COM3", or the path itself when a path was given) names the port in messages;
    // devicePath is what is opened ("" when the name maps to no device). Applies the baud rate,
    // 8N1, raw mode, no RTS/CTS or XON/XOFF flow control, RTS off, DTR on. Shows a warning and
    // returns false on failure, leaving the channel closed.
    bool Open(const std::string& portName, const std::string& devicePath, int baudRate);
    // Always joins the receive thread; a closed channel stays as it is.
    void Close();

    bool IsOpen() const { return fd_.Valid(); }
    // Open and the receive thread still running (false after a hang-up).
    bool IsReceiving() const { return receiving_.load(std::memory_order_acquire); }
    const std::string& DevicePath() const { return devicePath_; }

    // Never block.
    int Available() const;
    int Read(char* buffer, int maxBytes);
    // False when closed, hung up or count < 1. A byte that cannot be written within
    // kWriteByteTimeoutMs is dropped.
    bool Write(const char* bytes, int count);
    // Sleeps until bytes are in the ring or timeoutMs passes (no spinning); true when data is
    // there. Returns false at once when the channel is not receiving.
    bool WaitForData(int timeoutMs);

    // The termios speed constant for a rate, or 0 when the rate is not a standard one.
    static unsigned SpeedFor(int baudRate);
    // The last line of an open failure: the device and the system's reason, with a hint on how
    // to get access when permission was refused.
    static std::string FailureDetail(const std::string& devicePath, int error);
    // "<device>: the port is in use by another program."
    static std::string InUseDetail(const std::string& devicePath);

    // Test hooks.
    ReceiveRing& RingForTest() { return ring_; }

private:
    void Fail(const std::string& portName, const char* step, const std::string& detail);
    void ReceiveLoop();
    void SignalData();

    MessageSink& sink_;
    UniqueFd fd_;
    UniqueFd stopFd_;  // written by Close to wake the receive thread
    UniqueFd dataFd_;  // written by the receive thread after it published new bytes
    std::string devicePath_;
    ReceiveRing ring_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> receiving_{false};
};

}  // namespace zz
