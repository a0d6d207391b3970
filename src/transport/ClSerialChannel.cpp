/*
 * Implements the calls the Camera Link serial generations share, on one loaded library and one
 * port reference. A generation's Init loads library_ through LoadLibrary, which checks the
 * required entry points with OpenComplete and resolves the four common calls, and then calls
 * InitPort. The channel counts as initialised only after InitPort succeeds, and Read, Write and
 * WaitForByte check that first. A byte caught by WaitForByte is kept and handed out at the start
 * of the next Read, and Close releases the port before the library that holds its functions.
 */
#include "transport/ClSerialChannel.h"

#include <filesystem>
#include <system_error>

namespace zz {

ClSerialChannel::ClSerialChannel(MessageSink& sink, std::string folder)
    : sink_(sink), folder_(std::move(folder)) {}

// Destruction releases the port and the library; copying is deleted, so two objects never close
// the same reference.
ClSerialChannel::~ClSerialChannel() { Close(); }

bool ClSerialChannel::Open(int index, int baudRate) {
    // Init works on the last enumeration's list; a start in these modes has none yet.
    if (InitNeedsChoices() && ChoiceCount() == 0) Enumerate();
    if (!Init(index)) return false;
    return SetBaudRate(baudRate);
}

std::string ClSerialChannel::Choice(int index) const {
    if (index < 0 || index >= ChoiceCount()) return {};
    return choices_[static_cast<size_t>(index)];
}

bool ClSerialChannel::OpenComplete(SharedLibrary& lib, const std::string& pathOrName,
                                   std::initializer_list<const char*> required) {
    if (!lib.Open(pathOrName)) return false;
    for (const char* name : required) {
        // One missing entry point unloads lib, so a partly usable library is never left loaded.
        if (!lib.Symbol(name)) {
            lib.Close();
            return false;
        }
    }
    return true;
}

bool ClSerialChannel::LoadLibrary(const std::string& pathOrName,
                                  std::initializer_list<const char*> required) {
    if (!OpenComplete(library_, pathOrName, required) ||
        !library_.Resolve("clSerialInit", serialInit_) ||
        !library_.Resolve("clSerialClose", serialClose_) ||
        !library_.Resolve("clSerialRead", serialRead_) ||
        !library_.Resolve("clSerialWrite", serialWrite_)) {
        library_.Close();
        return false;
    }
    return true;
}

bool ClSerialChannel::InitPort(int serialIndex) {
    cl::SerialRef ref = nullptr;
    // Checks for a loaded library before calling serialInit_, and rejects negative indexes before
    // the unsigned cast, which would turn -1 into 4294967295.
    if (!library_.IsLoaded() || !serialInit_ || serialIndex < 0 ||
        serialInit_(static_cast<cl::CLUINT32>(serialIndex), &ref) != cl::kNoError) {
        library_.Close();
        return false;
    }
    // The reference is stored only on success; initialised_ is what Read, Write and Close test.
    serialRef_ = ref;
    initialised_ = true;
    return true;
}

std::string ClSerialChannel::LibraryPath(const std::string& fileName) const {
    // A name containing a slash is used as a path as given; otherwise a folder "drivers" and
    // "libclserial.so" give "drivers/libclserial.so" when that regular file exists, and the bare
    // name for the loader's search when it does not.
    if (fileName.find('/') != std::string::npos) return fileName;
    if (!folder_.empty()) {
        const std::filesystem::path p = std::filesystem::path(folder_) / fileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return fileName;
}

int ClSerialChannel::Read(char* buffer, int count, int timeoutMs) {
    if (!initialised_ || count < 1) return 0;
    int got = 0;
    // The kept byte goes first; with count 1 it alone fills the read and the library is not
    // called.
    if (hasLookahead_) {
        buffer[got++] = lookahead_;
        hasLookahead_ = false;
        if (got == count) return got;
    }
    // Example: count 4 with a kept byte asks the library for 3 bytes at buffer+1; if it reports 2,
    // Read returns 3.
    cl::CLUINT32 n = static_cast<cl::CLUINT32>(count - got);
    // A negative time-out becomes 0, and a failed call still returns the kept byte that was
    // already placed.
    if (serialRead_(serialRef_, buffer + got, &n,
                    static_cast<cl::CLUINT32>(timeoutMs < 0 ? 0 : timeoutMs)) == cl::kNoError) {
        // A reported count larger than the request is clamped, so the result never exceeds count.
        if (n > static_cast<cl::CLUINT32>(count - got)) n = static_cast<cl::CLUINT32>(count - got);
        got += static_cast<int>(n);
    }
    return got;
}

bool ClSerialChannel::Write(const char* bytes, int count, int timeoutMs) {
    if (!initialised_ || count < 1) return false;
    // The interface takes a mutable buffer; the caller's bytes stay untouched.
    std::vector<char> copy(bytes, bytes + count);
    cl::CLUINT32 n = static_cast<cl::CLUINT32>(count);
    // Success means the call returned 0; the byte count the library writes back into n is not
    // examined.
    return serialWrite_(serialRef_, copy.data(), &n,
                        static_cast<cl::CLUINT32>(timeoutMs < 0 ? 0 : timeoutMs)) == cl::kNoError;
}

bool ClSerialChannel::WaitForByte(int timeoutMs) {
    if (!initialised_) return false;
    // A byte that is already kept returns true without reading, so repeated waits never overwrite
    // it.
    if (hasLookahead_) return true;
    cl::CLUINT32 n = 1;
    char byte = 0;
    // Never 0: a vendor library built on serial time-outs may take 0 as "wait forever".
    if (serialRead_(serialRef_, &byte, &n,
                    static_cast<cl::CLUINT32>(timeoutMs < 1 ? 1 : timeoutMs)) == cl::kNoError &&
        n == 1) {
        lookahead_ = byte;
        hasLookahead_ = true;
    }
    return hasLookahead_;
}

void ClSerialChannel::Close() {
    // serialClose_ lives in the library, so it runs before library_.Close, and only when InitPort
    // has succeeded.
    if (initialised_ && serialClose_) serialClose_(serialRef_);
    initialised_ = false;
    serialRef_ = nullptr;
    // A kept byte belongs to the old port and is dropped, so it cannot appear in the next port's
    // first Read.
    hasLookahead_ = false;
    library_.Close();
}

}  // namespace zz
