#pragma once
// The process's one way to the camera: COM port, one of the three Camera Link serial library
// generations or a network port (RFC 2217 or raw TCP), chosen by the communication mode. Owns one PortChannel per mode and talks to the
// current one through that interface only; at most one is open.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "settings/SettingsStore.h"
#include "platform/MessageSink.h"
#include "transport/TrafficLog.h"

namespace zz {

// kModeNetwork is this tool's own addition; a build without it reads the stored 4 as no mode.
enum CommMode : int32_t {
    kModeCom = 0,
    kModeCl2000 = 1,
    kModeCl2001 = 2,
    kModeCl11 = 3,
    kModeNetwork = 4
};
constexpr int kModeCount = 5;

class PortChannel;
class ComPortChannel;
class ClSerial2000Channel;
class ClSerial2001Channel;
class ClSerial11Channel;
class ClSerialChannel;
class NetworkPortChannel;

class SerialChannel {
public:
    // Reads the six communication settings and the network port from store.
    SerialChannel(SettingsStore& store, MessageSink& sink);
    // Closes the channel and writes the six settings back, in table order, then the network
    // port when one is set.
    ~SerialChannel();
    SerialChannel(const SerialChannel&) = delete;
    SerialChannel& operator=(const SerialChannel&) = delete;

    void SetTrafficLog(TrafficLog* log) { log_ = log; }
    TrafficLog* Log() const { return log_; }

    // Closes the current channel, stores mode, rate and the mode's port index, then opens the
    // concrete channel: mode 0 the device behind "COM<portIndex + 1>" (or the device override),
    // modes 1..3 the Camera Link port of that choice followed by its baud-rate step. The Camera
    // Link 2000 / 2001 choices are enumerated first when no enumeration has run yet.
    bool Open(int mode, int baudRate, int portIndex);
    bool SelectPort(int portIndex);
    bool SelectBaudRate(int baudRate);
    bool SelectMode(int mode);
    bool Reopen();
    void Close();
    // A channel is open and usable (a COM device that hung up no longer counts).
    bool IsOpen() const;

    // A port given as a device path rather than a COM name (the CLI's --port /dev/ttyUSB0 or
    // --port /tmp/cam, the GUI's --simulate with the simulator's pseudo-terminal). While set,
    // every mode-0 open uses this device whatever COM index is chosen, and messages name the
    // path; the remembered COM index is left alone, so the user's stored choice survives.
    // "" switches it off.
    void SetDeviceOverride(std::string devicePath);
    const std::string& DeviceOverride() const;
    // Mode 0 on the given device: SetDeviceOverride(devicePath), then Open(0, baudRate, the
    // remembered COM index). Note that the mode becomes 0, which is what the settings receive.
    bool OpenPath(const std::string& devicePath, int baudRate);

    // The network mode's one port: "host:port" (RFC 2217), "rfc2217://host:port" or
    // "tcp://host:port"; remembered in the settings under its own name.
    void SetNetworkAddress(std::string address);
    const std::string& NetworkAddress() const;
    // The network mode on the given address: SetNetworkAddress, then Open(4, baudRate, 0).
    bool OpenNetwork(const std::string& address, int baudRate);

    int Mode() const { return mode_; }
    int BaudRate() const { return baudRate_; }
    int CurrentPortIndex() const;
    // Sets the mode without opening (the communication dialog's crash fallback).
    void SetModeOnly(int mode) { mode_ = mode; }

    // Mode 0: 32. The Camera Link modes enumerate afresh on every call.
    int PortCount();
    // Mode 0: "COM1" .. "COM32". The Camera Link modes: the entry of the last enumeration, ""
    // outside it (call PortCount first).
    std::string PortName(int index);
    // The device behind COM(index + 1): the device override when set, else the settings' entry
    // or the default order of the devices present (see ComPortNames.h); "" when there is none.
    std::string PortDevice(int index);

    bool SendLine(const std::string& text);
    // The least length of the next line the camera sends, line end included (0: unknown); the
    // COM port's receive thread then wakes fewer times for it. Call before sending the request.
    void ExpectLine(int minBytes);
    // Takes bytes one at a time until maxBytes or timeoutMs has passed (at least one attempt).
    int Read(char* buffer, int maxBytes, int timeoutMs);
    // Blocks without spinning until a byte can be read or timeoutMs passes; true when data is
    // there. With no open channel it sleeps the whole time, so a caller's wait loop never spins;
    // after a hang-up it returns false at once (callers look at IsOpen). A Camera Link byte taken while waiting is kept for the next Read.
    bool WaitForData(int timeoutMs);

    static int BaudIndexToRate(int index);
    static int RateToBaudIndex(int rate);

    // The concrete channels (the communication dialog's extras and tests).
    ComPortChannel& ComPort() { return *com_; }
    ClSerial2000Channel& Cl2000() { return *cl2000_; }
    ClSerial2001Channel& Cl2001() { return *cl2001_; }
    ClSerial11Channel& Cl11() { return *cl11_; }
    NetworkPortChannel& Network() { return *network_; }

private:
    // The channel of a mode, or nullptr for a mode this build does not know.
    PortChannel* ChannelFor(int mode) const;
    PortChannel* Current() const { return ChannelFor(mode_); }
    // Sleeps until the deadline: nothing can arrive, but callers pace their loops on the wait.
    static void SleepMs(int64_t ms);

    SettingsStore& store_;
    MessageSink& sink_;
    TrafficLog* log_ = nullptr;
    int mode_ = 0;
    int baudRate_ = 9600;
    // The remembered port choice of each mode.
    std::array<int, kModeCount> portIndex_{};
    std::unique_ptr<ComPortChannel> com_;
    std::unique_ptr<ClSerial2000Channel> cl2000_;
    std::unique_ptr<ClSerial2001Channel> cl2001_;
    std::unique_ptr<ClSerial11Channel> cl11_;
    std::unique_ptr<NetworkPortChannel> network_;
    std::array<PortChannel*, kModeCount> channels_{};
};

}  // namespace zz
