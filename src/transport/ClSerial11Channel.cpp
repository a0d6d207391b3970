/*
 * Drives a version 1.1 library, which itself lists every port of every installed grabber.
 * Enumerate loads its own short-lived copy of the library to read the port count and each port's
 * manufacturer and identifier. Init loads the library for the port through the base classes and
 * opens the chosen position directly as the serial index. The baud rate is checked against the
 * library's supported-rates mask, and a refusal names the port.
 */
#include "transport/ClSerial11Channel.h"

#include "settings/SettingsStore.h"

namespace zz {

namespace {

// A library is used only when it has every entry point of its generation.
constexpr std::initializer_list<const char*> kRequired = {
    "clSerialInit",       "clSerialClose", "clSetBaudRate",          "clSerialRead",
    "clSerialWrite",      "clFlushPort",   "clGetErrorText",         "clGetNumPorts",
    "clGetNumBytesAvail", "clGetPortInfo", "clGetSupportedBaudRates"};

}  // namespace

ClSerial11Channel::ClSerial11Channel(MessageSink& sink, std::string folder, std::string libraryName)
    : ClSerialNamedLibraryChannel(sink, std::move(folder), std::move(libraryName)) {}

void ClSerial11Channel::ApplySettings(const SettingsStore& store) {
    SetFolder(store.CameraLinkFolder());
    SetLibraryName(store.CameraLink11Library());
}

int ClSerial11Channel::Enumerate() {
    choices_.clear();
    SharedLibrary lib;
    // A library lacking any of the eleven entry points yields no choices; the local lib is
    // released on return, so a port that is already open keeps its own load.
    if (!OpenForEnumeration(lib, kRequired)) return 0;
    cl::GetNumPortsFn getNumPorts = nullptr;
    cl::GetPortInfoFn getPortInfo = nullptr;
    lib.Resolve("clGetNumPorts", getNumPorts);
    lib.Resolve("clGetPortInfo", getPortInfo);
    cl::CLUINT32 count = 0;
    if (getNumPorts(&count) != cl::kNoError) return 0;
    for (cl::CLUINT32 i = 0; i < count; ++i) {
        // Each port gets fresh zeroed buffers whose sizes are reset to 128, so a port the library
        // leaves undescribed gives " - " rather than the previous port's text.
        char manufacturer[kTextBufferSize] = {};
        char portId[kTextBufferSize] = {};
        cl::CLUINT32 manufacturerSize = kTextBufferSize;
        cl::CLUINT32 portIdSize = kTextBufferSize;
        cl::CLUINT32 version = 0;
        (void)getPortInfo(i, manufacturer, &manufacturerSize, portId, &portIdSize, &version);
        choices_.push_back(BufferText(manufacturer) + " - " + BufferText(portId));
    }
    return ChoiceCount();
}

bool ClSerial11Channel::Init(int index) {
    Close();
    // There is no range check against the choices here, so any index reaches clSerialInit; a
    // negative one fails inside InitPort.
    if (!LoadForPort(kRequired) || !InitPort(index)) return false;
    portText_ = Choice(index);
    // Without an earlier enumeration Choice returns an empty string, so the refusal message names
    // the library file instead.
    if (portText_.empty()) portText_ = LibraryName();
    return true;
}

bool ClSerial11Channel::SetBaudRate(int rate) {
    return SetBaudRateFromMask(rate, "Selected baud rate is not supported in " + portText_ + ".");
}

}  // namespace zz
