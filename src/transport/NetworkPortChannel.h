#pragma once
// The network mode: a camera whose serial line ends at a serial device server or a PC running
// ser2net, reached by rfc2217://HOST:PORT (the rate and 8N1 are set on the far port through
// Telnet COM Port Control) or tcp://HOST:PORT (raw bytes; the rate is the server's).
//
// gensio speaks Telnet and RFC 2217. Every gensio call runs on the channel's own receive thread,
// on a selector of its own with no wake-up signal, so the library's event loop, locks and
// signals stay inside this class. That thread puts received bytes into the same 1024-byte ring
// as the COM port and signals each arrival; writes and line settings are handed to it. Only
// outbound connections: nothing listens.
#include <atomic>
#include <memory>
#include <string>

#include "platform/MessageSink.h"
#include "transport/NetworkAddress.h"
#include "transport/PortChannel.h"
#include "transport/ReceiveRing.h"
#include "transport/Timeouts.h"

namespace zz {

class NetworkPortChannel : public PortChannel {
public:
    // The longest wait for the connection and for the far port's line settings: the request
    // time-out, so a black-holed address costs no more than an unanswered request.
    static constexpr int kConnectTimeoutMs = timeouts::kRequestMs;

    explicit NetworkPortChannel(MessageSink& sink);
    ~NetworkPortChannel() override;
    NetworkPortChannel(const NetworkPortChannel&) = delete;
    NetworkPortChannel& operator=(const NetworkPortChannel&) = delete;

    // The remembered address (the mode's one port): "rfc2217://…", "tcp://…" or "host:port".
    void SetAddress(std::string address) { address_ = std::move(address); }
    const std::string& Address() const { return address_; }

    // One port, the remembered address; none while it is empty.
    int PortCount() override { return address_.empty() ? 0 : 1; }
    std::string PortName(int index) const override { return index == 0 ? address_ : ""; }

    // Opens the remembered address (the index is always 0).
    bool Open(int index, int baudRate) override;
    // Connects within kConnectTimeoutMs and, for RFC 2217, sets the far port's rate, 8 data
    // bits, no parity, one stop bit and no flow control. Shows "Failed to initialize <address>
    // port!" with the reason and returns false on failure, leaving the channel closed; a far
    // port that refuses the rate stays connected and usable.
    bool OpenAddress(const std::string& address, int baudRate);
    void Close() override;
    bool IsConnected() const override;
    bool HungUp() const override;
    // RFC 2217: asks the far port for the rate and the line format; true when it reports the
    // rate back. Raw TCP: nothing to set, true while connected.
    bool SetBaudRate(int rate) override;

    bool Write(const char* bytes, int count) override;
    int Read(char* buffer, int maxBytes) override;
    bool WaitForData(int timeoutMs) override;

    // The reason of the last failure (open, line settings or hang-up), for messages and tests.
    const std::string& LastError() const { return lastError_; }
    // The open connection's address, as written; "" when closed.
    const std::string& OpenUrl() const { return openUrl_; }

    class Link;  // the receive thread and everything gensio

private:
    void Fail(const std::string& name, const char* step, const std::string& detail);

    MessageSink& sink_;
    std::string address_;
    std::string openUrl_;
    std::string lastError_;
    bool rfc2217_ = false;
    ReceiveRing ring_;
    std::unique_ptr<Link> link_;
};

}  // namespace zz
