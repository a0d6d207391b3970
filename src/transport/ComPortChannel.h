#pragma once
// Communication mode 0: one serial device. A receive thread moves every received byte into a
// 1024-byte ring and wakes a waiting UI thread once a line end arrives (a partial line at most a
// few milliseconds after its first byte); the UI thread takes bytes out without ever blocking and
// writes with at most 1000 ms per byte. The thread sleeps in poll() on the device and a wake-up
// eventfd, and ends on its own when the device hangs up (an unplugged USB adapter), after which
// the channel reports itself as not receiving.
//
// A UART without a receive FIFO (and the simulated camera) delivers one byte per wake-up. When
// the caller has announced the least length of the next line (ExpectLine) and naps are on, the
// thread sleeps through the bytes that cannot end it instead of waking for each; the line end
// itself is still awaited on the device, so a reply of the announced length or longer is not
// delayed unless the nap's timer ends very late.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/MessageSink.h"
#include "platform/UniqueFd.h"
#include "transport/PortChannel.h"
#include "transport/ReceiveRing.h"

namespace zz {

class ComPortChannel : public PortChannel {
public:
    static constexpr int kWriteByteTimeoutMs = 1000;

    // store: where the device behind each COM name is looked up (ComPortNames); without one,
    // only the device override or a path opens.
    explicit ComPortChannel(MessageSink& sink, const SettingsStore* store = nullptr);
    ~ComPortChannel() override;
    ComPortChannel(const ComPortChannel&) = delete;
    ComPortChannel& operator=(const ComPortChannel&) = delete;

    // portName ("COM3", or the path itself when a path was given) names the port in messages;
    // devicePath is what is opened ("" when the name maps to no device). Applies the baud rate,
    // 8N1, raw mode, no RTS/CTS or XON/XOFF flow control, RTS off, DTR on. Shows a warning and
    // returns false on failure, leaving the channel closed.
    bool Open(const std::string& portName, const std::string& devicePath, int baudRate);
    // "COM<index + 1>" on the device behind it (or on the device override).
    bool Open(int index, int baudRate) override;
    // Always joins the receive thread; a closed channel stays as it is.
    void Close() override;

    // 32 names, "COM1" .. "COM32".
    int PortCount() override;
    std::string PortName(int index) const override;
    // A device given as a path rather than a COM name (the CLI's --port /dev/ttyUSB0, the
    // simulator's pseudo-terminal): while set, every open by index uses this device and messages
    // name the path. "" switches it off.
    void SetDeviceOverride(std::string devicePath) { deviceOverride_ = std::move(devicePath); }
    const std::string& DeviceOverride() const { return deviceOverride_; }
    // The device behind COM(index + 1): the override when set, else the settings' entry or the
    // default order of the devices present; "" when there is none.
    std::string DeviceFor(int index) const;
    bool IsConnected() const override { return IsOpen() && IsReceiving(); }
    bool HungUp() const override { return IsOpen() && !IsReceiving(); }
    // Applies the rate to the open device.
    bool SetBaudRate(int rate) override;

    bool IsOpen() const { return fd_.Valid(); }
    // Open and the receive thread still running (false after a hang-up).
    bool IsReceiving() const { return receiving_.load(std::memory_order_acquire); }
    const std::string& DevicePath() const { return devicePath_; }

    // Never block.
    int Available() const;
    int Read(char* buffer, int maxBytes) override;
    // False when closed, hung up or count < 1. A byte that cannot be written within
    // kWriteByteTimeoutMs is dropped.
    bool Write(const char* bytes, int count) override;
    // Sleeps until bytes are in the ring or timeoutMs passes (no spinning); true when data is
    // there. Returns false at once when the channel is not receiving. With timeoutMs <= 0 it
    // only looks, without a system call.
    bool WaitForData(int timeoutMs) override;
    // The next line to begin is at least minBytes long, its line end included (0: unknown).
    // A line shorter than announced reaches the ring at most kMaxLineFloor - 2 byte times late.
    void ExpectLine(int minBytes) override;
    static constexpr int kMaxLineFloor = 16;
    // Whether the thread may sleep through the bytes of an announced line (on at first). The
    // naps save wake-ups where many ports share the processor; with one camera, waking for every
    // byte takes each reply a little sooner (a nap's timer may end late).
    void SetNaps(bool on) { naps_.store(on, std::memory_order_relaxed); }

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
    // Wakes the consumer if it waits; one that does not will find the bytes when it looks.
    void HandOver();

    MessageSink& sink_;
    const SettingsStore* store_;
    std::string deviceOverride_;
    UniqueFd fd_;
    UniqueFd stopFd_;  // written by Close to wake the receive thread
    UniqueFd dataFd_;  // written by the receive thread after it published new bytes
    std::string devicePath_;
    std::atomic<int> baudRate_{9600};  // for the receive thread's byte time
    std::atomic<int> lineFloor_{0};    // ExpectLine's announcement, taken by the next line
    std::atomic<bool> naps_{true};
    std::atomic<bool> consumerWaits_{false};
    ReceiveRing ring_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> receiving_{false};
};

}  // namespace zz
