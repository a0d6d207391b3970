#include "transport/SerialChannel.h"

#include <chrono>
#include <thread>

#include "transport/ClSerial11Channel.h"
#include "transport/ClSerial2000Channel.h"
#include "transport/ClSerial2001Channel.h"
#include "transport/ComPortChannel.h"
#include "transport/ComPortNames.h"

namespace zz {

namespace {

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

SerialChannel::SerialChannel(SettingsStore& store, MessageSink& sink)
    : store_(store),
      sink_(sink),
      mode_(store.ReadNumberOr(kSetCommMode, 0)),
      baudRate_(store.ReadNumberOr(kSetBaudrate, 9600)),
      comPortIndex_(store.ReadNumberOr(kSetComPortNo, 0)),
      cl2000Index_(store.ReadNumberOr(kSetCl2000Index, 0)),
      cl2001Index_(store.ReadNumberOr(kSetCl2001Index, 0)),
      cl11Index_(store.ReadNumberOr(kSetCl11Index, 0)),
      com_(std::make_unique<ComPortChannel>(sink)),
      cl2000_(std::make_unique<ClSerial2000Channel>(sink, store.CameraLinkFolder(),
                                                    store.CameraLink2001Library())),
      cl2001_(std::make_unique<ClSerial2001Channel>(sink, store.CameraLinkFolder(),
                                                    store.CameraLink2001Library())),
      cl11_(std::make_unique<ClSerial11Channel>(sink, store.CameraLinkFolder(),
                                                store.CameraLink11Library())) {}

SerialChannel::~SerialChannel() {
    Close();
    store_.WriteNumber(kSetCommMode, mode_);
    store_.WriteNumber(kSetBaudrate, baudRate_);
    store_.WriteNumber(kSetComPortNo, comPortIndex_);
    store_.WriteNumber(kSetCl2000Index, cl2000Index_);
    store_.WriteNumber(kSetCl2001Index, cl2001Index_);
    store_.WriteNumber(kSetCl11Index, cl11Index_);
}

ClSerialChannel* SerialChannel::ClFor(int mode) {
    switch (mode) {
        case kModeCl2000: return cl2000_.get();
        case kModeCl2001: return cl2001_.get();
        case kModeCl11: return cl11_.get();
        default: return nullptr;
    }
}

void SerialChannel::RefreshLibraryLocations() {
    const std::string folder = store_.CameraLinkFolder();
    cl2000_->SetFolder(folder);
    cl2001_->SetFolder(folder);
    cl11_->SetFolder(folder);
    const std::string cl2001Library = store_.CameraLink2001Library();
    cl2000_->SetExcludedName(cl2001Library);
    cl2001_->SetLibraryName(cl2001Library);
    cl11_->SetLibraryName(store_.CameraLink11Library());
}

bool SerialChannel::Open(int mode, int baudRate, int portIndex) {
    Close();
    mode_ = mode;
    baudRate_ = baudRate;
    switch (mode) {
        case kModeCom: comPortIndex_ = portIndex; break;
        case kModeCl2000: cl2000Index_ = portIndex; break;
        case kModeCl2001: cl2001Index_ = portIndex; break;
        case kModeCl11: cl11Index_ = portIndex; break;
        default: return false;
    }
    if (mode == kModeCom) {
        if (!deviceOverride_.empty()) return com_->Open(deviceOverride_, deviceOverride_, baudRate);
        return com_->Open(ComPortNames::Name(portIndex), PortDevice(portIndex), baudRate);
    }
    ClSerialChannel* cl = ClFor(mode);
    RefreshLibraryLocations();
    // Their Init works on the last enumeration's list; a start in these modes has none yet.
    if (mode != kModeCl11 && cl->ChoiceCount() == 0) cl->Enumerate();
    if (!cl->Init(portIndex)) return false;
    // A refused rate leaves the port initialised and usable; the open still reports failure.
    return cl->SetBaudRate(baudRate);
}

bool SerialChannel::OpenPath(const std::string& devicePath, int baudRate) {
    SetDeviceOverride(devicePath);
    return Open(kModeCom, baudRate, comPortIndex_);
}

bool SerialChannel::SelectPort(int portIndex) { return Open(mode_, baudRate_, portIndex); }

bool SerialChannel::SelectBaudRate(int baudRate) {
    return Open(mode_, baudRate, CurrentPortIndex());
}

bool SerialChannel::SelectMode(int mode) {
    const int saved = mode_;
    mode_ = mode;
    const int index = CurrentPortIndex();
    mode_ = saved;
    return Open(mode, baudRate_, index);
}

bool SerialChannel::Reopen() { return Open(mode_, baudRate_, CurrentPortIndex()); }

void SerialChannel::Close() {
    com_->Close();
    cl2000_->Close();
    cl2001_->Close();
    cl11_->Close();
}

bool SerialChannel::IsOpen() const {
    switch (mode_) {
        case kModeCom: return com_->IsOpen() && com_->IsReceiving();
        case kModeCl2000: return cl2000_->IsInitialised();
        case kModeCl2001: return cl2001_->IsInitialised();
        case kModeCl11: return cl11_->IsInitialised();
        default: return false;
    }
}

int SerialChannel::CurrentPortIndex() const {
    switch (mode_) {
        case kModeCom: return comPortIndex_;
        case kModeCl2000: return cl2000Index_;
        case kModeCl2001: return cl2001Index_;
        case kModeCl11: return cl11Index_;
        default: return 0;
    }
}

int SerialChannel::PortCount() {
    if (mode_ == kModeCom) return ComPortNames::kCount;
    ClSerialChannel* cl = ClFor(mode_);
    if (!cl) return 0;
    RefreshLibraryLocations();
    return cl->Enumerate();
}

std::string SerialChannel::PortName(int index) {
    if (mode_ == kModeCom) {
        return index >= 0 && index < ComPortNames::kCount ? ComPortNames::Name(index) : "";
    }
    // The entry of the last enumeration (PortCount enumerates); nothing is loaded here.
    ClSerialChannel* cl = ClFor(mode_);
    return cl ? cl->Choice(index) : std::string();
}

std::string SerialChannel::PortDevice(int index) {
    if (!deviceOverride_.empty()) return deviceOverride_;
    return ComPortNames::DeviceFor(store_, index);
}

bool SerialChannel::SendLine(const std::string& text) {
    bool valid = true;
    const int count = static_cast<int>(text.size());
    if (mode_ == kModeCom) {
        com_->Write(text.data(), count);
    } else if (ClSerialChannel* cl = ClFor(mode_)) {
        cl->Write(text.data(), count, ClSerialChannel::kWriteTimeoutMs);
    } else {
        valid = false;
    }
    if (log_) {
        const std::string line = WithoutLineEnd(text);
        log_->AppendTerminalLine("Tx: " + line);
        log_->AppendMessage(line);
    }
    return valid;
}

int SerialChannel::ReadOne(char* byte) {
    if (mode_ == kModeCom) return com_->Read(byte, 1);
    if (ClSerialChannel* cl = ClFor(mode_)) {
        return cl->Read(byte, 1, ClSerialChannel::kReadTimeoutMs);
    }
    return 0;
}

void SerialChannel::SleepMs(int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int SerialChannel::Read(char* buffer, int maxBytes, int timeoutMs) {
    if (maxBytes < 1) return 0;
    const int64_t start = NowMs();
    int count = 0;
    for (;;) {
        const int64_t attemptStart = NowMs();
        const int got = ReadOne(buffer + count);
        count += got;
        if (count >= maxBytes) break;
        const int64_t left = timeoutMs - (NowMs() - start);
        if (left <= 0) break;
        if (got == 0) {
            // Wait for the next byte instead of retrying in a tight loop: the receive thread
            // signals each arrival, a Camera Link read has already waited inside the library.
            if (mode_ == kModeCom) {
                WaitForData(static_cast<int>(left));
            } else if (!IsOpen()) {
                SleepMs(left);
            } else if (NowMs() - attemptStart < 1) {
                SleepMs(1);  // a library that does not wait must not make us spin
            }
        }
    }
    return count;
}

bool SerialChannel::WaitForData(int timeoutMs) {
    const int64_t deadline = NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
    if (mode_ == kModeCom) {
        if (com_->WaitForData(timeoutMs)) return true;
    } else if (ClSerialChannel* cl = ClFor(mode_); cl && cl->IsInitialised()) {
        if (cl->WaitForByte(timeoutMs)) return true;
    }
    // Nothing can arrive (no open channel, or the device hung up) or the time is over.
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
