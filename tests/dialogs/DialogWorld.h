#pragma once
// A fresh tool core per test with a simulated camera behind a real pseudo-terminal and a
// recording message sink: the headless side of the About, ID and flash-area windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "binding/Core.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"
#include "support/TempDir.h"

namespace zz::test {

class DialogWorld : public ::testing::Test {
protected:
    void SetUp() override {
        core = std::make_unique<Core>(dir.File("zadizavu.conf"), sink, pump);
        camera = std::make_unique<sim::SimulatedPort>(0);
        ASSERT_TRUE(camera->IsReady()) << camera->LastError();
        ASSERT_TRUE(core->channel.OpenPath(camera->DevicePath(), 115200));
    }
    void TearDown() override {
        core.reset();
        camera.reset();
    }

    sim::Camera& Cam() { return camera->Camera(); }
    std::vector<std::string> Received() const { return camera->Camera().ReceivedLines(); }
    // Forgets what was sent and shown so far.
    void Reset() {
        Cam().ClearTranscript();
        sink.Clear();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : sink.messages) texts.push_back(m.text);
        return texts;
    }
    static sim::Fault MakeFault(sim::FaultKind kind, const std::string& mnemonic,
                                const std::string& text = "") {
        sim::Fault fault;
        fault.kind = kind;
        fault.mnemonic = mnemonic;
        fault.text = text;
        return fault;
    }

    TempDir dir{"zz-dialogs"};
    RecordingMessageSink sink;
    NullEventPump pump;
    std::unique_ptr<sim::SimulatedPort> camera;
    std::unique_ptr<Core> core;
};

}  // namespace zz::test
