/*
 * Gives each test a fresh model-0 simulated camera on a pseudo-terminal with a raw client open on
 * its device, and Ask sends one line and returns one reply line.
 */
#pragma once
// A simulated camera on its own pseudo-terminal with a plain termios client attached.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/SimulatedPort.h"
#include "support/PtyClient.h"

namespace zz::sim::test {

class SimPortTest : public ::testing::Test {
protected:
    // Replaces the camera and client with another model's; a failed assertion here returns only
    // from Attach, not from the calling test.
    void Attach(int model = 0) {
        port_ = std::make_unique<SimulatedPort>(model);
        ASSERT_TRUE(port_->IsReady()) << port_->LastError();
        ASSERT_TRUE(client_.Open(port_->DevicePath())) << port_->DevicePath();
    }
    void SetUp() override { Attach(0); }

    sim::Camera& Cam() { return port_->Camera(); }
    std::string Ask(const std::string& line, int timeoutMs = 2000) {
        return client_.Request(line, timeoutMs);
    }

    std::unique_ptr<SimulatedPort> port_;
    zz::test::PtyClient client_;
};

}  // namespace zz::sim::test
