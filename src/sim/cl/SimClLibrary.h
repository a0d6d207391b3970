#pragma once
// The state behind one simulated Camera Link serial library: its ports (from ZADIZAVU_SIMCL),
// one simulated camera per port, and the calls of every library generation. Each library file
// holds one instance; the entry points of its generation forward to it.
//
// Bytes written to a port are split into lines at LF and handed to the port's camera
// (Camera::Exchange). Its reply waits in the port with the time it becomes readable: at once, or
// after the delay of a delay fault, and never before the reply to an earlier line (the camera
// answers one line after another). A hang-up (disconnect fault) takes the line down when the
// reply before it is due: the camera hears nothing more, reads fail once that reply has been
// read, and writes fail with kErrLineDown, until the port is closed and opened again. The
// port's configured faults are armed afresh at every clSerialInit. Calls are recorded, one line
// each, in the file named by ZADIZAVU_SIMCL_TRACE when that is set:
// "<library> <call> <arguments> = <result>".
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/Camera.h"
#include "sim/cl/SimClConfig.h"
#include "transport/ClSerialApi.h"

namespace zz::sim::cl {

using zz::cl::CLINT32;
using zz::cl::CLINT8;
using zz::cl::CLUINT32;

// The line to the camera is down (after a simulated hang-up); not one of the interface's own
// codes, as a vendor's library has its own for a lost camera.
constexpr CLINT32 kErrLineDown = -20001;

class SimClLibrary {
public:
    // name: the library's name in the trace. vendor: "" to serve every port (1.1 and 2001),
    // else only that manufacturer's ports, compared without regard to letter case (2000).
    SimClLibrary(std::string name, std::string vendor);
    ~SimClLibrary();
    SimClLibrary(const SimClLibrary&) = delete;
    SimClLibrary& operator=(const SimClLibrary&) = delete;

    // Version 1.1 listing.
    CLINT32 GetNumPorts(CLUINT32* count);
    CLINT32 GetPortInfo(CLUINT32 index, CLINT8* manufacturer, CLUINT32* manufacturerSize,
                        CLINT8* portId, CLUINT32* portIdSize, CLUINT32* version);
    // 2001 edition listing and selection.
    CLINT32 GetNumManufacturers(CLUINT32* count);
    CLINT32 GetManufacturer(CLUINT32 index, CLINT8* name, CLUINT32* nameSize, CLUINT32* version);
    CLINT32 SelectManufacturer(const CLINT8* name);
    CLINT32 GetNumSerialPorts(CLUINT32* count);
    CLINT32 GetSerialPortIdentifier(CLUINT32 index, CLINT8* identifier, CLUINT32* size);

    // Every generation. serialIndex counts the ports this library offers (for the 2001
    // edition: the selected manufacturer's ports).
    CLINT32 SerialInit(CLUINT32 serialIndex, void** serialRef);
    void SerialClose(void* serialRef);
    CLINT32 SerialRead(void* serialRef, CLINT8* buffer, CLUINT32* numBytes, CLUINT32 timeoutMs);
    CLINT32 SerialWrite(void* serialRef, CLINT8* buffer, CLUINT32* numBytes, CLUINT32 timeoutMs);
    CLINT32 GetSupportedBaudRates(void* serialRef, CLUINT32* mask);
    CLINT32 SetBaudRate(void* serialRef, CLUINT32 baudBit);
    CLINT32 FlushPort(void* serialRef);
    CLINT32 GetNumBytesAvail(void* serialRef, CLUINT32* numBytes);
    CLINT32 GetErrorText(CLINT32 errorCode, CLINT8* text, CLUINT32* textSize);

private:
    using Clock = std::chrono::steady_clock;

    // Bytes of one reply, readable from due on; hangUp: the line goes down at due.
    struct Pending {
        Clock::time_point due;
        std::string bytes;
        bool hangUp = false;
    };

    struct Port {
        PortConfig config;
        std::unique_ptr<Camera> camera;
        std::string input;            // the request line being received
        std::deque<char> output;      // reply bytes readable now
        std::deque<Pending> pending;  // replies not yet due, in order
        Clock::time_point lastDue{};  // when the latest queued reply is due
        bool listening = true;        // false from a hang-up on: lines are lost
        bool lineDown = false;        // the hang-up is due
        CLUINT32 baudBit = zz::cl::kBaud9600;
        bool open = false;
    };

    // Re-reads the configuration when it changed and no port is open.
    void RefreshLocked();
    std::vector<Port*> ViewLocked();
    std::vector<std::string> ManufacturersLocked();
    Port* FindLocked(void* serialRef);
    // Moves the replies that are due into the port's output; takes the line down when due.
    static void PromoteLocked(Port& port);
    // Nothing buffered, the line up again.
    static void ClearLineLocked(Port& port);
    // Cuts written bytes into lines for the camera and queues its replies.
    static void ReceiveLocked(Port& port, const CLINT8* bytes, CLUINT32 count);
    void Trace(const std::string& call, const std::string& args, CLINT32 result);

    const std::string name_;
    const std::string vendor_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string configText_;
    bool configured_ = false;
    std::vector<std::unique_ptr<Port>> ports_;
    std::string selected_;  // 2001 edition: the selected manufacturer
};

}  // namespace zz::sim::cl
