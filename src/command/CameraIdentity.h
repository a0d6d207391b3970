#pragma once
#include <string>

#include "command/CameraModels.h"
#include "command/Command.h"
#include "transport/Timeouts.h"

namespace zz {

class CameraIdentity {
public:
    static constexpr int kIdentifyTimeoutMs = timeouts::kIdentifyMs;

    CameraIdentity(Command& command, MessageSink& sink) : command_(command), sink_(sink) {}
    // MD? with the model query's time-out of 1000 ms.
    bool IdentifyModel() { return IdentifyModel(kIdentifyTimeoutMs); }
    // The same with another time-out (the command-line tool's --timeout).
    bool IdentifyModel(int timeoutMs);
    int Model() const { return model_; }
    // The name as the camera sent it (the model is found from its normalised form).
    const std::string& ModelName() const { return modelName_; }
    // The identified model's row of the model table (the unsupported row before any answer).
    const CameraModelInfo& Info() const { return CameraModels::Of(model_); }
    int SensorWidth() const { return Info().sensorWidth; }
    int SensorHeight() const { return Info().sensorHeight; }
    bool IsSupportedModel() const { return Info().IsSupported(); }
    bool IsModel1() const { return model_ == kModel240; }
    // For tests and the simulated start: set without asking the camera.
    void SetModel(int model, const std::string& name) {
        model_ = model;
        modelName_ = name;
        identified_ = true;
    }

private:
    Command& command_;
    MessageSink& sink_;
    int model_ = kModelUnsupported;
    std::string modelName_;
    bool identified_ = false;  // a model name has been taken since construction
};

}  // namespace zz
