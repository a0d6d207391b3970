/*
 * Gives the 2001 and 1.1 channels their common loading and baud-rate steps. An enumeration opens
 * the named library into a separate SharedLibrary passed in by the caller, while a port load goes
 * into library_ and also resolves the two baud-rate calls. SetBaudRateFromMask checks the rate's
 * bit against the library's mask before setting the rate.
 */
#include "transport/ClSerialNamedLibraryChannel.h"

#include <cstring>

namespace zz {

ClSerialNamedLibraryChannel::ClSerialNamedLibraryChannel(MessageSink& sink, std::string folder,
                                                         std::string libraryName)
    : ClSerialChannel(sink, std::move(folder)), libraryName_(std::move(libraryName)) {}

std::string ClSerialNamedLibraryChannel::BufferText(const char* buffer) {
    // strnlen caps the length at 128, so a buffer filled without a terminating zero is never read
    // past its end.
    return std::string(buffer, strnlen(buffer, kTextBufferSize));
}

bool ClSerialNamedLibraryChannel::OpenForEnumeration(
    SharedLibrary& lib, std::initializer_list<const char*> required) const {
    return OpenComplete(lib, LibraryPath(libraryName_), required);
}

bool ClSerialNamedLibraryChannel::LoadForPort(std::initializer_list<const char*> required) {
    if (!LoadLibrary(LibraryPath(libraryName_), required) ||
        !library_.Resolve("clGetSupportedBaudRates", getSupportedBaudRates_) ||
        !library_.Resolve("clSetBaudRate", setBaudRate_)) {
        library_.Close();
        return false;
    }
    return true;
}

bool ClSerialNamedLibraryChannel::SetBaudRateFromMask(int rate, const std::string& refusal) {
    if (!IsInitialised()) return false;
    // Example: 19200 gives bit 2; a mask of 5 (9600 and 38400) lacks it, so the warning is shown.
    // A rate BaudBit does not know gives 0 and is refused without any library call.
    const cl::CLUINT32 bit = cl::BaudBit(rate);
    cl::CLUINT32 mask = 0;
    if (bit != 0 && getSupportedBaudRates_(serialRef_, &mask) == cl::kNoError &&
        (mask & bit) != 0) {
        (void)setBaudRate_(serialRef_, bit);  // the library's answer is not needed
        return true;
    }
    sink_.Show(refusal, "", MsgIcon::Warning);
    return false;
}

}  // namespace zz
