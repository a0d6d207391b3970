#pragma once
// Communication mode 3: the Camera Link serial interface version 1.1, one library
// (libclallserial.so) that lists every port of every installed grabber. The choices are
// "<manufacturer> - <port identifier>"; a choice's position is the serial index.
#include <string>

#include "transport/ClSerialNamedLibraryChannel.h"

namespace zz {

class ClSerial11Channel : public ClSerialNamedLibraryChannel {
public:
    // libraryName: loaded from the folder when it is there, else through the loader's search.
    ClSerial11Channel(MessageSink& sink, std::string folder,
                      std::string libraryName = "libclallserial.so");

    void ApplySettings(const SettingsStore& store) override;
    int Enumerate() override;
    bool Init(int index) override;
    bool SetBaudRate(int rate) override;

protected:
    // Every port of every vendor has its index without a list.
    bool InitNeedsChoices() const override { return false; }

private:
    std::string portText_;  // names the port in the baud-rate message
};

}  // namespace zz
