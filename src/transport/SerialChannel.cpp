/*
 * Routes serial traffic to one of five port channels, one per communication mode, and keeps each
 * mode's port choice, the rate and the network address in the settings store. The constructor
 * reads those settings, and the destructor closes everything and writes them back. Every open goes
 * through Open, which closes all channels, records mode, rate and index, hands the channel its
 * settings and opens it; the Select and Reopen calls reuse the remembered values. Read and
 * WaitForData build timed waits on top of each channel's own WaitForData.
 */
#include "transport/SerialChannel.h"

#include <chrono>
#include <thread>

#include "transport/ClSerial11Channel.h"
#include "transport/ClSerial2000Channel.h"
#include "transport/ClSerial2001Channel.h"
#include "transport/ComPortChannel.h"
#include "transport/NetworkPortChannel.h"

namespace zz {

namespace {

// Position is the baud index: an index outside 0..4 gives 9600, and a rate not listed gives index
// 0.
constexpr int kBaudRates[] = {9600, 19200, 38400, 57600, 115200};

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The line as the logs show it: without its trailing carriage returns and line feeds.
std::string WithoutLineEnd(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
    return text.substr(0, end);
}

}  // namespace

namespace {

// The setting that remembers each mode's port choice, in the order they are written back; the
// network mode has one port, its address, kept under a name of its own.
constexpr int kNoSetting = -1;
// Indexed by mode in the same order as channels_; the network slot holds kNoSetting, so the
// constructor and destructor loops skip it.
constexpr int kPortIndexSetting[kModeCount] = {kSetComPortNo, kSetCl2000Index, kSetCl2001Index,
                                               kSetCl11Index, kNoSetting};

}  // namespace

SerialChannel::SerialChannel(SettingsStore& store, MessageSink& sink)
    : store_(store),
      sink_(sink),
      mode_(store.ReadNumberOr(kSetCommMode, 0)),
      baudRate_(store.ReadNumberOr(kSetBaudrate, 9600)),
      com_(std::make_unique<ComPortChannel>(sink, &store)),
      cl2000_(std::make_unique<ClSerial2000Channel>(sink, store.CameraLinkFolder(),
                                                    store.CameraLink2001Library())),
      cl2001_(std::make_unique<ClSerial2001Channel>(sink, store.CameraLinkFolder(),
                                                    store.CameraLink2001Library())),
      cl11_(std::make_unique<ClSerial11Channel>(sink, store.CameraLinkFolder(),
                                                store.CameraLink11Library())),
      network_(std::make_unique<NetworkPortChannel>(sink)),
      channels_{com_.get(), cl2000_.get(), cl2001_.get(), cl11_.get(), network_.get()} {
    for (int m = 0; m < kModeCount; ++m) {
        if (kPortIndexSetting[m] != kNoSetting) {
            portIndex_[m] = store.ReadNumberOr(kPortIndexSetting[m], 0);
        }
    }
    // An empty string when the key was never written, which leaves the network mode with no port.
    network_->SetAddress(store.ReadExtra(SettingsStore::kNetworkPortName, ""));
}

// Every channel is closed before the settings are written back.
SerialChannel::~SerialChannel() {
    Close();
    store_.WriteNumber(kSetCommMode, mode_);
    store_.WriteNumber(kSetBaudrate, baudRate_);
    for (int m = 0; m < kModeCount; ++m) {
        if (kPortIndexSetting[m] != kNoSetting) store_.WriteNumber(kPortIndexSetting[m], portIndex_[m]);
    }
    // Only a file that has used the network mode gets the key.
    if (!network_->Address().empty()) {
        store_.WriteExtra(SettingsStore::kNetworkPortName, network_->Address());
    }
}

PortChannel* SerialChannel::ChannelFor(int mode) const {
    // A mode outside 0..kModeCount-1 yields nullptr, which callers treat as having no channel.
    return mode >= 0 && mode < kModeCount ? channels_[static_cast<size_t>(mode)] : nullptr;
}

void SerialChannel::SetDeviceOverride(std::string devicePath) {
    com_->SetDeviceOverride(std::move(devicePath));
}

const std::string& SerialChannel::DeviceOverride() const { return com_->DeviceOverride(); }

bool SerialChannel::Open(int mode, int baudRate, int portIndex) {
    // Closing every channel, not only the current one, leaves at most one port open after a mode
    // change.
    Close();
    mode_ = mode;
    baudRate_ = baudRate;
    PortChannel* channel = Current();
    if (!channel) return false;
    // Stored before the open, so a failed open still remembers the choice for Reopen and the
    // destructor.
    portIndex_[static_cast<size_t>(mode)] = portIndex;
    channel->ApplySettings(store_);
    return channel->Open(portIndex, baudRate);
}

void SerialChannel::SetNetworkAddress(std::string address) {
    network_->SetAddress(std::move(address));
}

const std::string& SerialChannel::NetworkAddress() const { return network_->Address(); }

bool SerialChannel::OpenNetwork(const std::string& address, int baudRate) {
    // The address is set first because the network channel's Open takes its port from it, always
    // with index 0.
    SetNetworkAddress(address);
    return Open(kModeNetwork, baudRate, 0);
}

bool SerialChannel::OpenPath(const std::string& devicePath, int baudRate) {
    SetDeviceOverride(devicePath);
    // Only the device changes; the remembered COM index goes along unchanged.
    return Open(kModeCom, baudRate, portIndex_[kModeCom]);
}

bool SerialChannel::SelectPort(int portIndex) { return Open(mode_, baudRate_, portIndex); }

bool SerialChannel::SelectBaudRate(int baudRate) {
    return Open(mode_, baudRate, CurrentPortIndex());
}

bool SerialChannel::SelectMode(int mode) {
    // mode_ is switched briefly only to read the new mode's remembered index; Open then sets it
    // for good.
    const int saved = mode_;
    mode_ = mode;
    const int index = CurrentPortIndex();
    mode_ = saved;
    return Open(mode, baudRate_, index);
}

bool SerialChannel::Reopen() { return Open(mode_, baudRate_, CurrentPortIndex()); }

void SerialChannel::Close() {
    for (PortChannel* channel : channels_) channel->Close();
}

bool SerialChannel::IsOpen() const {
    const PortChannel* channel = Current();
    return channel && channel->IsConnected();
}

int SerialChannel::CurrentPortIndex() const {
    return mode_ >= 0 && mode_ < kModeCount ? portIndex_[static_cast<size_t>(mode_)] : 0;
}

int SerialChannel::PortCount() {
    PortChannel* channel = Current();
    if (!channel) return 0;
    channel->ApplySettings(store_);
    return channel->PortCount();
}

std::string SerialChannel::PortName(int index) {
    // The entry of the last listing (PortCount enumerates); nothing is loaded here.
    const PortChannel* channel = Current();
    return channel ? channel->PortName(index) : std::string();
}

std::string SerialChannel::PortDevice(int index) { return com_->DeviceFor(index); }

// The write's result is ignored: true only says a channel exists. The log drops the line end, so
// "AT\r\n" appears as "Tx: AT".
bool SerialChannel::SendLine(const std::string& text) {
    PortChannel* channel = Current();
    if (channel) channel->Write(text.data(), static_cast<int>(text.size()));
    if (log_) {
        const std::string line = WithoutLineEnd(text);
        log_->AppendTerminalLine("Tx: " + line);
        log_->AppendMessage(line);
    }
    return channel != nullptr;
}

void SerialChannel::ExpectLine(int minBytes) {
    if (PortChannel* channel = Current()) channel->ExpectLine(minBytes);
}

void SerialChannel::SleepMs(int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Takes one byte per attempt until maxBytes arrive or timeoutMs passes since start, whichever is
// first; a full buffer ends the loop before the time check.
int SerialChannel::Read(char* buffer, int maxBytes, int timeoutMs) {
    if (maxBytes < 1) return 0;
    PortChannel* channel = Current();
    const int64_t start = NowMs();
    int count = 0;
    for (;;) {
        const int64_t attemptStart = NowMs();
        const int got = channel ? channel->Read(buffer + count, 1) : 0;
        count += got;
        if (count >= maxBytes) break;
        const int64_t left = timeoutMs - (NowMs() - start);
        if (left <= 0) break;
        if (got == 0) {
            // Wait for the next byte instead of retrying in a tight loop: a receive thread
            // signals each arrival, a library waits inside itself.
            if (!channel || !channel->IsConnected()) {
                // With no channel or a closed one nothing can arrive, so the rest of the time is
                // slept away and the loop then ends.
                SleepMs(left);
            } else if (!channel->WaitForData(static_cast<int>(left)) &&
                       NowMs() - attemptStart < 1) {
                // Reached when the channel reported no data within 1 ms of the attempt's start.
                SleepMs(1);  // a library that does not wait must not make us spin
            }
        }
    }
    return count;
}

bool SerialChannel::WaitForData(int timeoutMs) {
    // The deadline is fixed before the channel waits, so the sleep below covers only the time that
    // is left.
    const int64_t deadline = NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
    PortChannel* channel = Current();
    if (channel && channel->WaitForData(timeoutMs)) return true;
    // A hang-up is news for the caller now, not after its time-out: a verb or pass ends at once.
    if (channel && channel->HungUp()) return false;
    // Nothing can arrive (no open channel) or the time is over.
    SleepMs(deadline - NowMs());
    return false;
}

int SerialChannel::BaudIndexToRate(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kBaudRates))) return 9600;
    return kBaudRates[index];
}

int SerialChannel::RateToBaudIndex(int rate) {
    for (int i = 0; i < static_cast<int>(std::size(kBaudRates)); ++i) {
        if (kBaudRates[i] == rate) return i;
    }
    return 0;
}

}  // namespace zz
