// Entry points of the simulated version 1.1 library (libclallserial.so): every port of every
// configured manufacturer.
#include "sim/cl/SimClLibrary.h"

using namespace zz::sim::cl;

namespace {

// A function-local static, built on the first call of any entry point and shared by every later
// call. Its construction is thread-safe in C++ and it lives until the process exits.
SimClLibrary& Lib() {
    static SimClLibrary lib("clallserial", "");
    return lib;
}

}  // namespace

extern "C" {

// Each entry point passes its arguments unchanged to the library method of the same name and
// returns that result. This layer adds no checks of its own, and serialRef is only ever the value
// SerialInit handed out.
CLINT32 clSerialInit(CLUINT32 serialIndex, void** serialRef) {
    return Lib().SerialInit(serialIndex, serialRef);
}
void clSerialClose(void* serialRef) { Lib().SerialClose(serialRef); }
CLINT32 clSetBaudRate(void* serialRef, CLUINT32 baudRate) {
    return Lib().SetBaudRate(serialRef, baudRate);
}
CLINT32 clSerialRead(void* serialRef, CLINT8* buffer, CLUINT32* numBytes, CLUINT32 timeoutMs) {
    return Lib().SerialRead(serialRef, buffer, numBytes, timeoutMs);
}
CLINT32 clSerialWrite(void* serialRef, CLINT8* buffer, CLUINT32* numBytes, CLUINT32 timeoutMs) {
    return Lib().SerialWrite(serialRef, buffer, numBytes, timeoutMs);
}
CLINT32 clFlushPort(void* serialRef) { return Lib().FlushPort(serialRef); }
CLINT32 clGetErrorText(CLINT32 errorCode, CLINT8* text, CLUINT32* textSize) {
    return Lib().GetErrorText(errorCode, text, textSize);
}
CLINT32 clGetNumPorts(CLUINT32* count) { return Lib().GetNumPorts(count); }
CLINT32 clGetNumBytesAvail(void* serialRef, CLUINT32* numBytes) {
    return Lib().GetNumBytesAvail(serialRef, numBytes);
}
CLINT32 clGetPortInfo(CLUINT32 index, CLINT8* manufacturer, CLUINT32* manufacturerSize,
                      CLINT8* portId, CLUINT32* portIdSize, CLUINT32* version) {
    return Lib().GetPortInfo(index, manufacturer, manufacturerSize, portId, portIdSize, version);
}
CLINT32 clGetSupportedBaudRates(void* serialRef, CLUINT32* mask) {
    return Lib().GetSupportedBaudRates(serialRef, mask);
}

}  // extern "C"
