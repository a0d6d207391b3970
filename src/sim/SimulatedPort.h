#pragma once
// A simulated camera served on its own pseudo-terminal, ready to be opened like a serial device:
//   SimulatedPort port(1);
//   open(port.DevicePath()) ...; port.Camera().SetFault(...);
// Used by tests and by the programs' --simulate.
#include <memory>
#include <string>

#include "sim/Camera.h"
#include "sim/PtyServer.h"

namespace zz::sim {

class SimulatedPort {
public:
    // model 0..3 as in Camera.
    explicit SimulatedPort(int model = 0);
    // Any model name; the model follows the name (see Camera::ModelOfName).
    explicit SimulatedPort(const std::string& modelName);
    ~SimulatedPort();
    SimulatedPort(const SimulatedPort&) = delete;
    SimulatedPort& operator=(const SimulatedPort&) = delete;

    // False when the pseudo-terminal could not be created (LastError says why).
    bool IsReady() const;
    std::string LastError() const;
    // The slave path to open ("/dev/pts/N"); it changes after Restart.
    std::string DevicePath() const;

    sim::Camera& Camera() { return *camera_; }
    sim::PtyServer& Server() { return *server_; }
    // Serves again on a new pseudo-terminal (after a simulated disconnect, for example).
    bool Restart();

private:
    std::unique_ptr<sim::Camera> camera_;
    std::unique_ptr<sim::PtyServer> server_;
};

}  // namespace zz::sim
