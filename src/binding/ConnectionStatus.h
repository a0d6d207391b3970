#pragma once
// The main window's status text: the port, the camera's model and ID, online or offline, and the
// last request that failed. Built from the core on every online-state report, so it is cheap:
// the port's description is worked out again only when the port choice changes.
#include <string>

#include "binding/Core.h"

namespace zz {

class ConnectionStatus {
public:
    static constexpr int kIdTimeoutMs = 1000;
    static constexpr size_t kCameraIdLength = 10;

    explicit ConnectionStatus(Core& core) : core_(core) {}

    // Asks the camera for its ID (one request); kept for the port and model it was read on.
    void ReadCameraId();
    // "COM1 (/dev/ttyUSB0)  |  QR-880X-SLK  |  ID 0000001234  |  Online  |  Last error: ..."
    std::string Text();
    // The port part alone.
    std::string PortText();
    // The ID read on the current port and model, "" when none was.
    std::string CameraId();

private:
    Core& core_;
    std::string portKey_;
    std::string portText_;
    std::string cameraId_;
    std::string idReadOn_;  // port and model the ID belongs to
};

}  // namespace zz
