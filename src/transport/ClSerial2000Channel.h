#pragma once
// Communication mode 1: the Camera Link serial interface of the 2000 edition, one library per
// grabber vendor. The choices are the vendor library files in the Camera Link folder (clser*.so
// or libclser*.so, any letter case, sorted by name; the 2001 edition's own file is not one of
// them); a choice's position is also the serial index handed to clSerialInit. Only 9600 bit/s.
#include <string>
#include <utility>

#include "transport/ClSerialChannel.h"

namespace zz {

class ClSerial2000Channel : public ClSerialChannel {
public:
    // excludedName: the 2001 edition's library file, which matches the vendor pattern too.
    ClSerial2000Channel(MessageSink& sink, std::string folder,
                        std::string excludedName = "libclserial.so");

    void ApplySettings(const SettingsStore& store) override;
    int Enumerate() override;
    bool Init(int index) override;
    bool SetBaudRate(int rate) override;

    static bool IsVendorLibraryName(const std::string& fileName);
    void SetExcludedName(std::string name) { excludedName_ = std::move(name); }

private:
    std::string excludedName_;
};

}  // namespace zz
