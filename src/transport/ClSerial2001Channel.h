#pragma once
// Communication mode 2: the Camera Link serial interface of the 2001 edition, one library
// (libclserial.so) that serves several grabber manufacturers. The choices are the manufacturer
// names; a choice's position is also the serial index handed to clSerialInit.
#include <string>

#include "transport/ClSerialNamedLibraryChannel.h"

namespace zz {

class ClSerial2001Channel : public ClSerialNamedLibraryChannel {
public:
    // libraryName: loaded from the folder when it is there, else through the loader's search.
    ClSerial2001Channel(MessageSink& sink, std::string folder,
                        std::string libraryName = "libclserial.so");

    void ApplySettings(const SettingsStore& store) override;
    int Enumerate() override;
    bool Init(int index) override;
    bool SetBaudRate(int rate) override;
};

}  // namespace zz
