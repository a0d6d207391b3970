#pragma once
// The Camera Link serial communication interface as this tool calls it: entry-point types of the
// three library generations, declared from the published calling conventions. Results are 0 for
// success and negative error codes otherwise; the port reference is an opaque pointer.
#include <cstdint>

namespace zz::cl {

using CLINT8 = char;
using CLINT32 = int32_t;
using CLUINT32 = uint32_t;
using SerialRef = void*;

// Error codes of the interface (a library may return others; only 0 means success).
constexpr CLINT32 kNoError = 0;
constexpr CLINT32 kErrBufferTooSmall = -10001;
constexpr CLINT32 kErrManufacturerDoesNotExist = -10002;
constexpr CLINT32 kErrPortInUse = -10003;
constexpr CLINT32 kErrTimeout = -10004;
constexpr CLINT32 kErrInvalidIndex = -10005;
constexpr CLINT32 kErrInvalidReference = -10006;
constexpr CLINT32 kErrErrorNotFound = -10007;
constexpr CLINT32 kErrBaudRateNotSupported = -10008;
constexpr CLINT32 kErrOutOfMemory = -10009;

// Baud-rate bits of clGetSupportedBaudRates / clSetBaudRate.
constexpr CLUINT32 kBaud9600 = 1;
constexpr CLUINT32 kBaud19200 = 2;
constexpr CLUINT32 kBaud38400 = 4;
constexpr CLUINT32 kBaud57600 = 8;
constexpr CLUINT32 kBaud115200 = 16;
constexpr CLUINT32 kBaud230400 = 32;
constexpr CLUINT32 kBaud460800 = 64;
constexpr CLUINT32 kBaud921600 = 128;

// The bit of a rate, 0 for a rate the interface does not know.
constexpr CLUINT32 BaudBit(int rate) {
    switch (rate) {
        case 9600: return kBaud9600;
        case 19200: return kBaud19200;
        case 38400: return kBaud38400;
        case 57600: return kBaud57600;
        case 115200: return kBaud115200;
        case 230400: return kBaud230400;
        case 460800: return kBaud460800;
        case 921600: return kBaud921600;
        default: return 0;
    }
}

extern "C" {
// Every generation.
using SerialInitFn = CLINT32 (*)(CLUINT32 serialIndex, SerialRef* serialRef);
using SerialCloseFn = void (*)(SerialRef serialRef);
using SerialReadFn = CLINT32 (*)(SerialRef serialRef, CLINT8* buffer, CLUINT32* numBytes,
                                 CLUINT32 timeoutMs);
using SerialWriteFn = CLINT32 (*)(SerialRef serialRef, CLINT8* buffer, CLUINT32* numBytes,
                                  CLUINT32 timeoutMs);
// 2001 edition and version 1.1.
using GetSupportedBaudRatesFn = CLINT32 (*)(SerialRef serialRef, CLUINT32* baudRates);
using SetBaudRateFn = CLINT32 (*)(SerialRef serialRef, CLUINT32 baudRate);
using GetErrorTextFn = CLINT32 (*)(CLINT32 errorCode, CLINT8* errorText, CLUINT32* textSize);
// 2001 edition.
using GetNumManufacturersFn = CLINT32 (*)(CLUINT32* count);
using GetManufacturerFn = CLINT32 (*)(CLUINT32 index, CLINT8* name, CLUINT32* nameSize,
                                      CLUINT32* version);
using SelectManufacturerFn = CLINT32 (*)(const CLINT8* name);
using GetNumSerialPortsFn = CLINT32 (*)(CLUINT32* count);
using GetSerialPortIdentifierFn = CLINT32 (*)(CLUINT32 index, CLINT8* identifier,
                                              CLUINT32* identifierSize);
// Version 1.1.
using FlushPortFn = CLINT32 (*)(SerialRef serialRef);
using GetNumPortsFn = CLINT32 (*)(CLUINT32* count);
using GetNumBytesAvailFn = CLINT32 (*)(SerialRef serialRef, CLUINT32* numBytes);
using GetPortInfoFn = CLINT32 (*)(CLUINT32 index, CLINT8* manufacturer, CLUINT32* manufacturerSize,
                                  CLINT8* portId, CLUINT32* portIdSize, CLUINT32* version);
}

}  // namespace zz::cl
