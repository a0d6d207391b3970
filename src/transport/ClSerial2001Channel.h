#pragma once
// Communication mode 2: the Camera Link serial interface of the 2001 edition, one library
// (libclserial.so) that serves several grabber manufacturers. The choices are the manufacturer
// names; a choice's position is also the serial index handed to clSerialInit.
#include <string>

#include "transport/ClSerialChannel.h"

namespace zz {

class ClSerial2001Channel : public ClSerialChannel {
public:
    // libraryName: loaded from the folder when it is there, else through the loader's search.
    ClSerial2001Channel(MessageSink& sink, std::string folder,
                        std::string libraryName = "libclserial.so");

    void SetLibraryName(std::string name) { libraryName_ = std::move(name); }
    int Enumerate() override;
    bool Init(int index) override;
    bool SetBaudRate(int rate) override;

private:
    // A library is used only when it has every entry point of its generation.
    static bool Complete(const SharedLibrary& lib);

    std::string libraryName_;
    cl::SelectManufacturerFn selectManufacturer_ = nullptr;
    cl::GetSupportedBaudRatesFn getSupportedBaudRates_ = nullptr;
    cl::SetBaudRateFn setBaudRate_ = nullptr;
};

}  // namespace zz
