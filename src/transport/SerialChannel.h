#pragma once
// The process's one way to the camera: COM port or one of the three Camera Link serial library
// generations, chosen by the communication mode. Owns the concrete channels; at most one is open.
#include <cstdint>
#include <memory>
#include <string>

#include "persistence/SettingsStore.h"
#include "platform/MessageSink.h"
#include "transport/TrafficLog.h"

namespace zz {

enum CommMode : int32_t { kModeCom = 0, kModeCl2000 = 1, kModeCl2001 = 2, kModeCl11 = 3 };

class ComPortChannel;
class ClSerial2000Channel;
class ClSerial2001Channel;
class ClSerial11Channel;

class SerialChannel {
public:
    // Reads the six communication settings from store.
    SerialChannel(SettingsStore& store, MessageSink& sink);
    // Closes the channel and writes the six settings back, in table order.
    ~SerialChannel();
    SerialChannel(const SerialChannel&) = delete;
    SerialChannel& operator=(const SerialChannel&) = delete;

    void SetTrafficLog(TrafficLog* log) { log_ = log; }
    TrafficLog* Log() const { return log_; }

    bool Open(int mode, int baudRate, int portIndex);
    bool SelectPort(int portIndex);
    bool SelectBaudRate(int baudRate);
    bool SelectMode(int mode);
    bool Reopen();
    void Close();
    bool IsOpen() const;

    int Mode() const { return mode_; }
    int BaudRate() const { return baudRate_; }
    int CurrentPortIndex() const;
    // Sets the mode without opening (the communication dialog's crash fallback).
    void SetModeOnly(int mode) { mode_ = mode; }

    int PortCount();
    std::string PortName(int index);
    // For COM names: the device path behind the name (settings map or default order); else "".
    std::string PortDevice(int index);

    bool SendLine(const std::string& text);
    // Takes bytes one at a time until maxBytes or timeoutMs has passed (at least one attempt).
    int Read(char* buffer, int maxBytes, int timeoutMs);
    // Blocks without spinning until a byte can be read or timeoutMs passes; true when data is there.
    bool WaitForData(int timeoutMs);

    static int BaudIndexToRate(int index);
    static int RateToBaudIndex(int rate);

private:
    SettingsStore& store_;
    MessageSink& sink_;
    TrafficLog* log_ = nullptr;
    int mode_ = 0;
    int baudRate_ = 9600;
    int comPortIndex_ = 0;
    int cl2000Index_ = 0;
    int cl2001Index_ = 0;
    int cl11Index_ = 0;
    std::unique_ptr<ComPortChannel> com_;
    std::unique_ptr<ClSerial2000Channel> cl2000_;
    std::unique_ptr<ClSerial2001Channel> cl2001_;
    std::unique_ptr<ClSerial11Channel> cl11_;
};

}  // namespace zz
