// Entry points of a simulated 2000-edition vendor library (libclser<vendor>.so): the ports of
// one manufacturer, named at build time by ZZ_SIMCL_VENDOR.
#include "sim/cl/SimClLibrary.h"

#ifndef ZZ_SIMCL_VENDOR
#error "ZZ_SIMCL_VENDOR names the manufacturer whose ports this library serves"
#endif
#ifndef ZZ_SIMCL_NAME
#error "ZZ_SIMCL_NAME names the library in the call trace"
#endif

using namespace zz::sim::cl;

namespace {

SimClLibrary& Lib() {
    static SimClLibrary lib(ZZ_SIMCL_NAME, ZZ_SIMCL_VENDOR);
    return lib;
}

}  // namespace

extern "C" {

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

}  // extern "C"
