// Entry points of the simulated 2001-edition library (libclserial.so): the configured
// manufacturers, one selected at a time.
#include "sim/cl/SimClLibrary.h"

using namespace zz::sim::cl;

namespace {

// One library object for the whole process, built on the first entry-point call (thread-safe as a
// function-local static) and shared by all later calls.
SimClLibrary& Lib() {
    static SimClLibrary lib("clserial", "");
    return lib;
}

}  // namespace

extern "C" {

// Every call goes to that same object, so whatever SelectManufacturer records is seen by all
// callers in the process. Each function forwards its arguments unchanged and returns the library's
// result.
CLINT32 clGetManufacturer(CLUINT32 index, CLINT8* name, CLUINT32* nameSize, CLUINT32* version) {
    return Lib().GetManufacturer(index, name, nameSize, version);
}
CLINT32 clGetNumManufacturers(CLUINT32* count) { return Lib().GetNumManufacturers(count); }
CLINT32 clSelectManufacturer(const CLINT8* name) { return Lib().SelectManufacturer(name); }
CLINT32 clGetNumSerialPorts(CLUINT32* count) { return Lib().GetNumSerialPorts(count); }
CLINT32 clGetSerialPortIdentifier(CLUINT32 index, CLINT8* identifier, CLUINT32* size) {
    return Lib().GetSerialPortIdentifier(index, identifier, size);
}
CLINT32 clSerialInit(CLUINT32 serialIndex, void** serialRef) {
    return Lib().SerialInit(serialIndex, serialRef);
}
void clSerialClose(void* serialRef) { Lib().SerialClose(serialRef); }
CLINT32 clSerialRead(void* serialRef, CLINT8* buffer, CLUINT32* numBytes, CLUINT32 timeoutMs) {
    return Lib().SerialRead(serialRef, buffer, numBytes, timeoutMs);
}
CLINT32 clSerialWrite(void* serialRef, CLINT8* buffer, CLUINT32* numBytes, CLUINT32 timeoutMs) {
    return Lib().SerialWrite(serialRef, buffer, numBytes, timeoutMs);
}
CLINT32 clGetSupportedBaudRates(void* serialRef, CLUINT32* mask) {
    return Lib().GetSupportedBaudRates(serialRef, mask);
}
CLINT32 clSetBaudRate(void* serialRef, CLUINT32 baudRate) {
    return Lib().SetBaudRate(serialRef, baudRate);
}
CLINT32 clGetErrorText(CLINT32 errorCode, CLINT8* text, CLUINT32* textSize) {
    return Lib().GetErrorText(errorCode, text, textSize);
}

}  // extern "C"
