#pragma once
// One way of reaching the camera's command line: a serial device, a Camera Link serial library
// generation or a network port. SerialChannel holds one per communication mode and talks to the
// current one only through this table of operations, so a new kind of port is one new class.
#include <string>

namespace zz {

class SettingsStore;

class PortChannel {
public:
    virtual ~PortChannel() = default;

    // Takes the settings this kind reads at every use (library folder and names); called before
    // each listing and each open.
    virtual void ApplySettings(const SettingsStore& store) { (void)store; }

    // The ports this kind offers now (the Camera Link kinds enumerate afresh on every call).
    virtual int PortCount() = 0;
    // A port of the last listing by position; "" outside it.
    virtual std::string PortName(int index) const = 0;

    // Closes what was open, opens the port at index and sets the rate. False when the port could
    // not be opened or refused the rate; a port that refused only the rate may still be usable
    // (IsConnected says so). Failures have been shown through the message sink.
    virtual bool Open(int index, int baudRate) = 0;
    // Releases everything; a closed channel stays as it is.
    virtual void Close() = 0;
    // Open and able to carry bytes; false after a hang-up.
    virtual bool IsConnected() const = 0;
    // The far end went away while the port was open (unplugged adapter, server gone, connection
    // reset): nothing more can arrive until the port is opened again.
    virtual bool HungUp() const = 0;
    // The rate of the open port; false when it is refused.
    virtual bool SetBaudRate(int rate) = 0;

    // All bytes, in order; false when nothing could be sent (closed, hung up, count < 1).
    virtual bool Write(const char* bytes, int count) = 0;
    // One attempt to take up to maxBytes: at once from a receive ring, or one short library
    // read; 0 when nothing is there.
    virtual int Read(char* buffer, int maxBytes) = 0;
    // Blocks without spinning until a byte can be read or timeoutMs passes; true when data is
    // there. May return false early when nothing can arrive.
    virtual bool WaitForData(int timeoutMs) = 0;
    // The next line to arrive is at least minBytes long, its line end included: a channel that
    // wakes per received byte may sleep through the bytes before it. Only a hint; 0 = unknown.
    virtual void ExpectLine(int minBytes) { (void)minBytes; }
};

}  // namespace zz
