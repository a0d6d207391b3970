#pragma once
// Communication mode 3: the Camera Link serial interface version 1.1, one library
// (libclallserial.so) that lists every port of every installed grabber. The choices are
// "<manufacturer> - <port identifier>"; a choice's position is the serial index.
#include <string>

#include "transport/ClSerialChannel.h"

namespace zz {

class ClSerial11Channel : public ClSerialChannel {
public:
    // libraryName: loaded from the folder when it is there, else through the loader's search.
    ClSerial11Channel(MessageSink& sink, std::string folder,
                      std::string libraryName = "libclallserial.so");

    void SetLibraryName(std::string name) { libraryName_ = std::move(name); }
    int Enumerate() override;
    bool Init(int index) override;
    bool SetBaudRate(int rate) override;

private:
    static bool Complete(const SharedLibrary& lib);

    std::string libraryName_;
    std::string portText_;  // names the port in the baud-rate message
    cl::GetSupportedBaudRatesFn getSupportedBaudRates_ = nullptr;
    cl::SetBaudRateFn setBaudRate_ = nullptr;
};

}  // namespace zz
