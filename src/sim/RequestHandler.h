#pragma once
// Carries out one request line on the simulated camera: reads the mnemonic, the operator and the
// argument, and queries or sets the value, the indexed table entry, the sequencer field or the
// text it names, with the camera's checks and side effects. No faults, no transcript.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sim/CameraFunctions.h"

namespace zz::sim {

class FlashMemory;
class GammaStream;
class ParameterStore;

// What the camera reports about itself and the unlock it asks for; set by the host, not stored.
struct DeviceInfo {
    std::string firmware = "2.1.0.3";
    std::string fpga = "1.2.0.7";
    int32_t unlockNumber = 0;
    int32_t supportedRates = 0;
    int32_t xmlVersion = 100;
    int32_t temperature = 5184;  // 40.5 degrees
    bool unlocked = false;       // ULCK accepted; allows one ID write
};

class RequestHandler {
public:
    // powerOn carries out CRS00 (it reaches beyond the parameters).
    RequestHandler(ParameterStore& params, FlashMemory& flash, GammaStream& stream,
                   DeviceInfo& device, std::function<void()> powerOn);

    // nullopt: no reply (an empty line).
    std::optional<std::string> Execute(std::string_view raw);

    // The value of a plain integer command; nullopt for the indexed table commands.
    std::optional<int32_t> PlainValue(int id) const;
    std::string TextOf(int id) const;

private:
    std::string SequencerRequest(int field, int entry, char op, const std::string& arg);
    std::string TextQuery(int id, const std::string& mn, const std::string& arg) const;
    std::string TextSet(int id, const std::string& text);
    std::string Query(int id, const std::string& mn, const std::string& arg);
    std::string Set(int id, const std::string& arg);
    std::string SetPlain(int id, int32_t v);

    ParameterStore& params_;
    FlashMemory& flash_;
    GammaStream& stream_;
    DeviceInfo& device_;
    CameraFunctions functions_;
    std::function<void()> powerOn_;
};

}  // namespace zz::sim
