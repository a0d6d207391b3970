/*
 * Owns a simulated camera and a PtyServer bound to it, starts serving in the constructor, and
 * forwards status, path and Restart to the server. A failed start throws nothing; IsReady and
 * LastError report it.
 */
#include "sim/SimulatedPort.h"

namespace zz::sim {

SimulatedPort::SimulatedPort(int model)
    : camera_(std::make_unique<sim::Camera>(model)),
      server_(std::make_unique<sim::PtyServer>(*camera_)) {
    server_->Start();
}

SimulatedPort::SimulatedPort(const std::string& modelName)
    : camera_(std::make_unique<sim::Camera>(sim::Camera::ModelOfName(modelName))),
      server_(std::make_unique<sim::PtyServer>(*camera_)) {
    // The name is set after the camera is built from the model the name implies, and before
    // serving starts.
    camera_->SetModelName(modelName);
    server_->Start();
}

// The server goes first: its thread uses the camera.
SimulatedPort::~SimulatedPort() { server_.reset(); }

bool SimulatedPort::IsReady() const { return server_->IsRunning(); }

std::string SimulatedPort::LastError() const { return server_->LastError(); }

std::string SimulatedPort::DevicePath() const { return server_->SlavePath(); }

bool SimulatedPort::Restart() { return server_->Restart(); }

}  // namespace zz::sim
