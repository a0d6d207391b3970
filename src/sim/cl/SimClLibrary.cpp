/*
 * Simulates a Camera Link serial library: every public call takes mutex_, and the listing calls
 * and SerialInit first run RefreshLocked to rebuild the Port list from the environment. The
 * serialRef that SerialInit hands out is the Port's own address. Each per-port call looks it up
 * again with FindLocked, so a closed or replaced port gives kErrInvalidReference. Writes go
 * through ReceiveLocked, which cuts lines for the camera and queues timed replies in pending.
 * PromoteLocked moves due replies into output, and SerialRead waits on arrived_ until enough bytes
 * are there or its deadline passes. The 1.1 calls see all ports; the 2001 calls see ViewLocked,
 * narrowed by selected_.
 */
#include "sim/cl/SimClLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zz::sim::cl {

namespace {

using namespace zz::cl;

// A request line longer than this without a line feed is dropped, as a camera's buffer would.
constexpr size_t kMaxRequestLine = 4096;

// Letter case is ignored byte by byte, so "acme" matches "Acme". Sizes are compared first, so
// std::equal never reads past the end of b.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Copies text with its terminating zero; reports the size needed when the buffer is too small.
CLINT32 CopyText(const std::string& text, CLINT8* buffer, CLUINT32* size) {
    // Without a size pointer the caller cannot even learn the needed size.
    if (!size) return kErrBufferTooSmall;
    // The count includes the terminating zero, so "Acme" needs 5.
    const CLUINT32 needed = static_cast<CLUINT32>(text.size() + 1);
    // A null buffer works as a size query: the caller gets the needed size with the error and can
    // call again with a buffer that large.
    if (!buffer || *size < needed) {
        *size = needed;
        return kErrBufferTooSmall;
    }
    // Copying needed bytes from c_str() brings the terminating zero along.
    std::memcpy(buffer, text.c_str(), needed);
    *size = needed;
    return kNoError;
}

// Used in the trace when a reference is not one of the open ports, so the bad pointer still shows
// up.
std::string RefText(void* ref) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", ref);
    return buf;
}

// Written bytes as one trace line can show them: CR, LF and other control bytes escaped.
std::string Escaped(const CLINT8* bytes, CLUINT32 count) {
    // For example "MD?\r\n" becomes MD?\r\n written with literal backslashes. A real backslash is
    // doubled, so an escape in the trace can always be told apart from written text.
    std::string out;
    for (CLUINT32 i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// Nothing is read here: configured_ starts false, so the first call that refreshes parses the
// configuration.
SimClLibrary::SimClLibrary(std::string name, std::string vendor)
    : name_(std::move(name)), vendor_(std::move(vendor)) {}

SimClLibrary::~SimClLibrary() = default;

void SimClLibrary::RefreshLocked() {
    // While any port is open, its serialRef is a live Port pointer, and swapping ports_ would free
    // it, so the list stays as it is.
    if (std::any_of(ports_.begin(), ports_.end(), [](const auto& p) { return p->open; })) return;
    const char* env = std::getenv(kConfigEnv);
    // Unset uses kDefaultConfig; a set but empty variable gives empty text and so no ports.
    const std::string text = env ? env : kDefaultConfig;
    // Unchanged configuration: the cameras keep their state, as powered cameras do.
    if (configured_ && text == configText_) return;
    configText_ = text;
    configured_ = true;
    // The old ports stay alive in old until the function returns, so their cameras can be moved
    // into the new ports.
    std::vector<std::unique_ptr<Port>> old;
    old.swap(ports_);
    // The selected manufacturer may be gone from the new list, so the selection starts over.
    selected_.clear();
    std::vector<std::string> skipped;
    for (PortConfig& config : ParseConfig(text, skipped)) {
        // A vendor-bound library keeps only its manufacturer's entries; an empty vendor_ keeps
        // every entry.
        if (!vendor_.empty() && !SameName(config.manufacturer, vendor_)) continue;
        auto port = std::make_unique<Port>();
        // A port that is still there with the same camera keeps it (only its faults or rates
        // changed), as a powered camera keeps its settings while the cable is re-plugged.
        for (auto& o : old) {
            // A match needs the same manufacturer, port id and model. Cameras that have already
            // been moved leave null behind, so if the same port is listed twice, only the first
            // entry inherits the camera.
            if (o && o->camera && o->config.manufacturer == config.manufacturer &&
                o->config.portId == config.portId && o->config.model == config.model) {
                port->camera = std::move(o->camera);
                break;
            }
        }
        // No earlier port matched, so the camera starts fresh with the configured model.
        if (!port->camera) port->camera = std::make_unique<Camera>(config.model);
        // config is moved only now, because the search above still read its fields.
        port->config = std::move(config);
        ports_.push_back(std::move(port));
    }
    // Without a word a mistyped entry would just be a missing port.
    for (const std::string& s : skipped) {
        // Reported only when the text changes, because unchanged text returns early, so a bad
        // entry is not repeated on every call.
        std::fprintf(stderr, "%s: %s entry skipped: %s\n", name_.c_str(), kConfigEnv, s.c_str());
    }
}

// With nothing selected the view holds every port, so 2001 calls made before clSelectManufacturer
// see them all. The order follows ports_, and a serialIndex counts positions in this view.
std::vector<SimClLibrary::Port*> SimClLibrary::ViewLocked() {
    std::vector<Port*> view;
    for (auto& p : ports_) {
        if (selected_.empty() || p->config.manufacturer == selected_) view.push_back(p.get());
    }
    return view;
}

// Distinct names in the order they first appear, compared exactly. The default configuration gives
// Acme, then Zenit.
std::vector<std::string> SimClLibrary::ManufacturersLocked() {
    std::vector<std::string> names;
    for (auto& p : ports_) {
        if (std::find(names.begin(), names.end(), p->config.manufacturer) == names.end())
            names.push_back(p->config.manufacturer);
    }
    return names;
}

// serialRef is compared as an address and never dereferenced, so a stale or foreign pointer is
// rejected without being read; a closed port is not found.
SimClLibrary::Port* SimClLibrary::FindLocked(void* serialRef) {
    for (auto& p : ports_) {
        if (p.get() == serialRef && p->open) return p.get();
    }
    return nullptr;
}

void SimClLibrary::Trace(const std::string& call, const std::string& args, CLINT32 result) {
    const char* path = std::getenv(kTraceEnv);
    if (!path || !*path) return;
    // The file is opened in append mode for each line, so several libraries and runs can share one
    // trace file.
    std::ofstream out(path, std::ios::app);
    out << name_ << ' ' << call << (args.empty() ? "" : " ") << args << " = " << result << '\n';
}

// The 1.1 count ignores selected_ and counts every port this library keeps.
CLINT32 SimClLibrary::GetNumPorts(CLUINT32* count) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    if (!count) return kErrBufferTooSmall;
    *count = static_cast<CLUINT32>(ports_.size());
    return kNoError;
}

CLINT32 SimClLibrary::GetPortInfo(CLUINT32 index, CLINT8* manufacturer, CLUINT32* manufacturerSize,
                                  CLINT8* portId, CLUINT32* portIdSize, CLUINT32* version) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    if (index >= ports_.size()) return kErrInvalidIndex;
    const Port& p = *ports_[index];
    if (version) *version = 3;
    // Both copies are attempted so that both sizes are reported in one call; the first error
    // decides the result.
    const CLINT32 a = CopyText(p.config.manufacturer, manufacturer, manufacturerSize);
    const CLINT32 b = CopyText(p.config.portId, portId, portIdSize);
    return a != kNoError ? a : b;
}

CLINT32 SimClLibrary::GetNumManufacturers(CLUINT32* count) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    if (!count) return kErrBufferTooSmall;
    *count = static_cast<CLUINT32>(ManufacturersLocked().size());
    return kNoError;
}

CLINT32 SimClLibrary::GetManufacturer(CLUINT32 index, CLINT8* name, CLUINT32* nameSize,
                                      CLUINT32* version) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    const std::vector<std::string> names = ManufacturersLocked();
    if (index >= names.size()) return kErrInvalidIndex;
    if (version) *version = 2;
    return CopyText(names[index], name, nameSize);
}

CLINT32 SimClLibrary::SelectManufacturer(const CLINT8* name) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    // A null name becomes empty text. A failed selection leaves the earlier selection in place.
    const std::string wanted = name ? name : "";
    const std::vector<std::string> names = ManufacturersLocked();
    CLINT32 result = kErrManufacturerDoesNotExist;
    if (std::find(names.begin(), names.end(), wanted) != names.end()) {
        selected_ = wanted;
        result = kNoError;
    }
    Trace("clSelectManufacturer", wanted, result);
    return result;
}

CLINT32 SimClLibrary::GetNumSerialPorts(CLUINT32* count) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    if (!count) return kErrBufferTooSmall;
    *count = static_cast<CLUINT32>(ViewLocked().size());
    return kNoError;
}

CLINT32 SimClLibrary::GetSerialPortIdentifier(CLUINT32 index, CLINT8* identifier, CLUINT32* size) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    const std::vector<Port*> view = ViewLocked();
    if (index >= view.size()) return kErrInvalidIndex;
    return CopyText(view[index]->config.portId, identifier, size);
}

CLINT32 SimClLibrary::SerialInit(CLUINT32 serialIndex, void** serialRef) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    const std::vector<Port*> view = ViewLocked();
    CLINT32 result = kNoError;
    if (!serialRef) {
        result = kErrInvalidReference;
    } else if (serialIndex >= view.size()) {
        result = kErrInvalidIndex;
    } else if (view[serialIndex]->open) {
        result = kErrPortInUse;
    } else {
        Port* p = view[serialIndex];
        p->open = true;
        // Bytes and replies left from the previous session must not reach the new one, and a line
        // downed by a hang-up comes back up.
        ClearLineLocked(*p);
        // Every session meets the configured faults, one-shot ones (disconnect) included.
        p->camera->ClearFaults();
        for (const Fault& fault : p->config.faults) p->camera->SetFault(fault);
        *serialRef = p;
    }
    // The trace shows the index, and on success also which port it opened, for example "0
    // Acme:p0".
    std::string args = std::to_string(serialIndex);
    if (result == kNoError) {
        // *serialRef was set only on success, so it is read only then.
        const Port* p = static_cast<Port*>(*serialRef);
        args += " " + p->config.manufacturer + ":" + p->config.portId;
    }
    Trace("clSerialInit", args, result);
    return result;
}

void SimClLibrary::SerialClose(void* serialRef) {
    std::lock_guard lock(mutex_);
    if (Port* p = FindLocked(serialRef)) {
        p->open = false;
        ClearLineLocked(*p);
        // Readers blocked on this port wake up, find the reference gone through FindLocked and
        // return kErrInvalidReference.
        arrived_.notify_all();
        Trace("clSerialClose", p->config.manufacturer + ":" + p->config.portId, kNoError);
    } else {
        Trace("clSerialClose", RefText(serialRef), kErrInvalidReference);
    }
}

void SimClLibrary::ClearLineLocked(Port& port) {
    port.input.clear();
    port.output.clear();
    port.pending.clear();
    // Resetting lastDue lets the first reply of a new session count its delay from now rather than
    // from an old reply.
    port.lastDue = {};
    port.listening = true;
    port.lineDown = false;
}

void SimClLibrary::PromoteLocked(Port& port) {
    const auto now = Clock::now();
    // pending is in due order, because each due is at least lastDue, so stopping at the first
    // reply not yet due leaves no due reply behind.
    while (!port.pending.empty() && port.pending.front().due <= now) {
        Pending& reply = port.pending.front();
        port.output.insert(port.output.end(), reply.bytes.begin(), reply.bytes.end());
        // The line goes down only once the hang-up reply's own bytes are in output, so they can
        // still be read.
        if (reply.hangUp) port.lineDown = true;
        port.pending.pop_front();
    }
}

CLINT32 SimClLibrary::SerialRead(void* serialRef, CLINT8* buffer, CLUINT32* numBytes,
                                 CLUINT32 timeoutMs) {
    std::unique_lock lock(mutex_);
    // The reference is checked before the buffer, so a bad port reports kErrInvalidReference even
    // when the buffer is null.
    if (!FindLocked(serialRef)) return kErrInvalidReference;
    if (!numBytes || !buffer) return kErrBufferTooSmall;
    const CLUINT32 wanted = *numBytes;
    // A zero time-out makes the deadline now: bytes already there are returned, otherwise the call
    // times out after a single check.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Like a grabber's serial port: all requested bytes within the time, or a time-out that
    // leaves the bytes that did arrive for the next read. A line that is down waits out the
    // time as well, so that no caller spins on it.
    for (;;) {
        // The lock is released while waiting, so the port may have been closed; it is looked up
        // again on each round.
        Port* p = FindLocked(serialRef);
        if (!p) return kErrInvalidReference;  // closed meanwhile
        PromoteLocked(*p);
        // All or nothing: if 10 bytes are wanted and 4 are there, the call waits. At the deadline
        // it reports zero bytes, and the 4 bytes stay for the next read.
        if (p->output.size() >= wanted) {
            for (CLUINT32 i = 0; i < wanted; ++i) {
                buffer[i] = p->output.front();
                p->output.pop_front();
            }
            return kNoError;
        }
        if (Clock::now() >= deadline) {
            *numBytes = 0;
            // Enough bytes are returned even when the line is down; only a short read reports
            // kErrLineDown instead of a time-out.
            return p->lineDown ? kErrLineDown : kErrTimeout;
        }
        auto wake = deadline;
        // Nothing notifies when a pending reply comes due, so the wait ends at the earlier of its
        // due time and the deadline; writes and closes notify.
        if (!p->pending.empty() && p->pending.front().due < wake) wake = p->pending.front().due;
        arrived_.wait_until(lock, wake);
    }
}

void SimClLibrary::ReceiveLocked(Port& port, const CLINT8* bytes, CLUINT32 count) {
    // Once a hang-up has been queued, the rest of the written bytes are not looked at.
    for (CLUINT32 i = 0; i < count && port.listening; ++i) {
        const char c = bytes[i];
        if (c != '\n') {
            // The buffer is cleared before it would grow past kMaxRequestLine, so it never holds
            // more than that many bytes.
            if (port.input.size() >= kMaxRequestLine) port.input.clear();
            port.input.push_back(c);
            continue;
        }
        std::string line;
        line.swap(port.input);
        // A CR before the LF is dropped, so "MD?\r\n" and "MD?\n" both reach the camera as "MD?".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Reply reply = port.camera->Exchange(line);
        std::string answer;
        for (const std::string& l : reply.lines) answer += l;
        // A line with no answer and no hang-up queues nothing, and lastDue stays as it was.
        if (answer.empty() && !reply.hangUp) continue;
        // The camera answers one line after another: a reply is due its delay after the later
        // of now and the previous reply.
        const Clock::time_point due = std::max(Clock::now(), port.lastDue) +
                                      std::chrono::milliseconds(std::max(reply.delayMs, 0));
        port.lastDue = due;
        port.pending.push_back({due, std::move(answer), reply.hangUp});
        // After a hang-up the camera hears nothing more; the rest of the bytes are lost.
        if (reply.hangUp) port.listening = false;
    }
    // A partial line that followed the hang-up is discarded too.
    if (!port.listening) port.input.clear();
    // Replies without delay become readable before the write returns.
    PromoteLocked(port);
}

// Writes never block, so the time-out is not used.
CLINT32 SimClLibrary::SerialWrite(void* serialRef, CLINT8* buffer, CLUINT32* numBytes,
                                  CLUINT32 /*timeoutMs*/) {
    std::lock_guard lock(mutex_);
    Port* p = FindLocked(serialRef);
    CLINT32 result = kNoError;
    if (!p) {
        result = kErrInvalidReference;
    } else if (!numBytes || (!buffer && *numBytes > 0)) {
        result = kErrBufferTooSmall;
    } else {
        // Promoting first lets a hang-up that is already due reject this write with kErrLineDown.
        PromoteLocked(*p);
        if (p->lineDown) {
            result = kErrLineDown;
        } else {
            ReceiveLocked(*p, buffer, *numBytes);
            arrived_.notify_all();
        }
    }
    // Checking the variable first avoids building the escaped text when tracing is off.
    if (std::getenv(kTraceEnv)) {
        Trace("clSerialWrite", numBytes && buffer ? Escaped(buffer, *numBytes) : "", result);
    }
    // On failure the count is zeroed. On success it is left as passed, so every byte counts as
    // accepted, including bytes lost after a hang-up.
    if (result != kNoError && numBytes) *numBytes = 0;
    return result;
}

CLINT32 SimClLibrary::GetSupportedBaudRates(void* serialRef, CLUINT32* mask) {
    std::lock_guard lock(mutex_);
    Port* p = FindLocked(serialRef);
    if (!p) return kErrInvalidReference;
    if (!mask) return kErrBufferTooSmall;
    *mask = p->config.bauds;
    return kNoError;
}

CLINT32 SimClLibrary::SetBaudRate(void* serialRef, CLUINT32 baudBit) {
    std::lock_guard lock(mutex_);
    Port* p = FindLocked(serialRef);
    CLINT32 result = kNoError;
    if (!p) {
        result = kErrInvalidReference;
    } else if ((p->config.bauds & baudBit) == 0 || (baudBit & (baudBit - 1)) != 0) {
        result = kErrBaudRateNotSupported;
    } else {
        p->baudBit = baudBit;
    }
    Trace("clSetBaudRate", std::to_string(baudBit), result);
    return result;
}

CLINT32 SimClLibrary::FlushPort(void* serialRef) {
    std::lock_guard lock(mutex_);
    Port* p = FindLocked(serialRef);
    if (!p) return kErrInvalidReference;
    // What has arrived goes; replies still on their way arrive later, as on a real line.
    PromoteLocked(*p);
    p->output.clear();
    return kNoError;
}

CLINT32 SimClLibrary::GetNumBytesAvail(void* serialRef, CLUINT32* numBytes) {
    std::lock_guard lock(mutex_);
    Port* p = FindLocked(serialRef);
    if (!p) return kErrInvalidReference;
    if (!numBytes) return kErrBufferTooSmall;
    // The count includes replies that have become due since the last call.
    PromoteLocked(*p);
    *numBytes = static_cast<CLUINT32>(p->output.size());
    return kNoError;
}

// No port state is involved, so no lock is taken.
CLINT32 SimClLibrary::GetErrorText(CLINT32 errorCode, CLINT8* text, CLUINT32* textSize) {
    const char* message = nullptr;
    switch (errorCode) {
        case kNoError: message = "No error"; break;
        case kErrBufferTooSmall: message = "Buffer too small"; break;
        case kErrManufacturerDoesNotExist: message = "Manufacturer does not exist"; break;
        case kErrPortInUse: message = "Port in use"; break;
        case kErrTimeout: message = "Time-out"; break;
        case kErrInvalidIndex: message = "Invalid index"; break;
        case kErrInvalidReference: message = "Invalid reference"; break;
        case kErrBaudRateNotSupported: message = "Baud rate not supported"; break;
        case kErrLineDown: message = "Line to the camera is down"; break;
        // An unknown code leaves text and textSize untouched.
        default: return kErrErrorNotFound;
    }
    return CopyText(message, text, textSize);
}

}  // namespace zz::sim::cl
