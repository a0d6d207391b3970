#include "transport/ClSerial11Channel.h"

#include <cstring>

namespace zz {

namespace {

constexpr cl::CLUINT32 kTextBufferSize = 128;

}  // namespace

ClSerial11Channel::ClSerial11Channel(MessageSink& sink, std::string folder,
                                     std::string libraryName)
    : ClSerialChannel(sink, std::move(folder)), libraryName_(std::move(libraryName)) {}

bool ClSerial11Channel::Complete(const SharedLibrary& lib) {
    return HasAll(lib, {"clSerialInit", "clSerialClose", "clSetBaudRate", "clSerialRead",
                        "clSerialWrite", "clFlushPort", "clGetErrorText", "clGetNumPorts",
                        "clGetNumBytesAvail", "clGetPortInfo", "clGetSupportedBaudRates"});
}

int ClSerial11Channel::Enumerate() {
    choices_.clear();
    // A load of its own, released at the end; an initialised port keeps its own.
    SharedLibrary lib;
    if (!lib.Open(LibraryPath(libraryName_)) || !Complete(lib)) return 0;
    cl::GetNumPortsFn getNumPorts = nullptr;
    cl::GetPortInfoFn getPortInfo = nullptr;
    lib.Resolve("clGetNumPorts", getNumPorts);
    lib.Resolve("clGetPortInfo", getPortInfo);
    cl::CLUINT32 count = 0;
    if (getNumPorts(&count) != cl::kNoError) return 0;
    for (cl::CLUINT32 i = 0; i < count; ++i) {
        char manufacturer[kTextBufferSize] = {};
        char portId[kTextBufferSize] = {};
        cl::CLUINT32 manufacturerSize = kTextBufferSize;
        cl::CLUINT32 portIdSize = kTextBufferSize;
        cl::CLUINT32 version = 0;
        (void)getPortInfo(i, manufacturer, &manufacturerSize, portId, &portIdSize, &version);
        choices_.push_back(std::string(manufacturer, strnlen(manufacturer, kTextBufferSize)) +
                           " - " + std::string(portId, strnlen(portId, kTextBufferSize)));
    }
    return ChoiceCount();
}

bool ClSerial11Channel::Init(int index) {
    Close();
    if (!library_.Open(LibraryPath(libraryName_)) || !Complete(library_) ||
        !ResolveCommon(library_)) {
        library_.Close();
        return false;
    }
    library_.Resolve("clGetSupportedBaudRates", getSupportedBaudRates_);
    library_.Resolve("clSetBaudRate", setBaudRate_);
    if (!InitPort(index)) {
        library_.Close();
        return false;
    }
    portText_ = Choice(index);
    if (portText_.empty()) portText_ = libraryName_;
    return true;
}

bool ClSerial11Channel::SetBaudRate(int rate) {
    if (!IsInitialised()) return false;
    const cl::CLUINT32 bit = cl::BaudBit(rate);
    cl::CLUINT32 mask = 0;
    if (bit != 0 && getSupportedBaudRates_(serialRef_, &mask) == cl::kNoError &&
        (mask & bit) != 0) {
        (void)setBaudRate_(serialRef_, bit);  // the library's answer is not needed
        return true;
    }
    sink_.Show("Selected baud rate is not supported in " + portText_ + ".", "", MsgIcon::Warning);
    return false;
}

}  // namespace zz
