#pragma once
#include <string>

#include "command/Command.h"

namespace zz {

enum CameraModel : int { kModel880 = 0, kModel240 = 1, kModel460 = 2, kModelUnsupported = 3 };

class CameraIdentity {
public:
    static constexpr int kIdentifyTimeoutMs = 1000;

    CameraIdentity(Command& command, MessageSink& sink) : command_(command), sink_(sink) {}
    // MD? with the model query's time-out of 1000 ms.
    bool IdentifyModel() { return IdentifyModel(kIdentifyTimeoutMs); }
    // The same with another time-out (the command-line tool's --timeout).
    bool IdentifyModel(int timeoutMs);
    int Model() const { return model_; }
    // The name as the camera sent it (the model is found from its normalised form).
    const std::string& ModelName() const { return modelName_; }
    int SensorWidth() const;
    int SensorHeight() const;
    bool IsSupportedModel() const { return model_ >= 0 && model_ <= 2; }
    bool IsModel1() const { return model_ == 1; }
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
