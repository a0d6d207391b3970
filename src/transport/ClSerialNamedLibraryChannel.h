#pragma once
// What the 2001 edition and version 1.1 share: one library, found by a name the settings can
// change, that serves every port; its own short load for each enumeration; and the baud-rate
// step that asks the library's supported-rates mask.
#include <initializer_list>
#include <string>

#include "transport/ClSerialChannel.h"

namespace zz {

class ClSerialNamedLibraryChannel : public ClSerialChannel {
public:
    void SetLibraryName(std::string name) { libraryName_ = std::move(name); }
    const std::string& LibraryName() const { return libraryName_; }

protected:
    // libraryName: loaded from the folder when it is there, else through the loader's search.
    ClSerialNamedLibraryChannel(MessageSink& sink, std::string folder, std::string libraryName);

    // Text buffers handed to the enumeration calls, and their size on entry.
    static constexpr cl::CLUINT32 kTextBufferSize = 128;
    // The text a library wrote into such a buffer (it need not end in a zero).
    static std::string BufferText(const char* buffer);

    // A load of the library into lib, for an enumeration: released with lib, so an initialised
    // port keeps its own. False unless the library has every entry point in required.
    bool OpenForEnumeration(SharedLibrary& lib, std::initializer_list<const char*> required) const;
    // Loads the library for a port (LoadLibrary) and resolves the baud-rate calls, which both
    // generations require; false, with nothing loaded, on any failure.
    bool LoadForPort(std::initializer_list<const char*> required);
    // False at once without a port; true after clSetBaudRate when the mask holds the rate's bit
    // (its answer is not needed); otherwise shows refusal with a warning icon and returns false.
    // The port stays initialised either way.
    bool SetBaudRateFromMask(int rate, const std::string& refusal);

private:
    std::string libraryName_;
    cl::GetSupportedBaudRatesFn getSupportedBaudRates_ = nullptr;
    cl::SetBaudRateFn setBaudRate_ = nullptr;
};

}  // namespace zz
