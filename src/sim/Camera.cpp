/*
 * A simulated camera that answers request lines. State holds the parameter store, flash, gamma
 * stream, device facts, request handler, fault injector and transcript, and every public method
 * reaches it under mutex_. Exchange sends a line through the fault injector, which logs to the
 * transcript and calls RequestHandler::Execute. Evaluate calls Execute directly, with neither
 * faults nor transcript. Both collect a pending flash-change handler while holding the lock and
 * call it only after releasing it, so the handler runs without the camera's lock held.
 */
#include "sim/Camera.h"

#include <algorithm>
#include <sstream>

#include "command/CameraModels.h"
#include "command/CommandTable.h"
#include "settings/AtomicFileWriter.h"
#include "settings/InputFile.h"
#include "sim/CommandIds.h"
#include "sim/FlashMemory.h"
#include "sim/GammaStream.h"
#include "sim/ParameterStore.h"
#include "sim/RequestHandler.h"
#include "sim/RequestText.h"

namespace zz::sim {

// The camera's parts, all under the camera's lock.
struct Camera::State {
    ParameterStore params;
    FlashMemory flash;
    GammaStream stream;
    DeviceInfo device{.unlockNumber = kDefaultUnlockNumber,
                      .supportedRates = kDefaultSupportedRates};
    // Declared after params, flash, stream and device so that those members exist before the
    // handler takes references to them; its power-on callback runs State::PowerOn.
    RequestHandler requests{params, flash, stream, device, [this] { PowerOn(); }};
    FaultInjector faults;
    TranscriptLog transcript;
    int baudPace = 0;
    std::function<void()> flashHandler;

    explicit State(int model) : params(model) {}

    // Power-on reloads the parameters from flash area 0, locks the device again, resets the gamma
    // stream and drops late lines held by the fault injector.
    void PowerOn() {
        params.PowerOn(flash.Area(0));
        device.unlocked = false;
        stream.Reset();
        faults.DropLateLines();
    }

    // The answer named as another mnemonic, with that mnemonic's own value when the answer
    // carries none.
    std::string ValueNamed(const std::string& other, const std::string& answer) const {
        // An answer with '=' keeps its own value under the other name, e.g. other "X" and answer
        // "Y=5" give "X=5". Otherwise the other mnemonic's own text or value is used, and 0 when
        // it is unknown or has no value.
        const size_t eq = answer.find('=');
        if (eq != std::string::npos) return other + answer.substr(eq);
        const int id = CommandTable::FindByMnemonic(other);
        std::optional<int32_t> value;
        if (id >= 0 && !IsTextCommand(id)) value = requests.PlainValue(id);
        if (id >= 0 && IsTextCommand(id)) return other + "=" + requests.TextOf(id);
        return other + "=" + std::to_string(value.value_or(0));
    }

    Reply Exchange(const std::string& line) {
        return faults.Exchange(
            line, transcript, [this](const std::string& text) { return requests.Execute(text); },
            [this](const std::string& other, const std::string& answer) {
                return ValueNamed(other, answer);
            });
    }

    // The flash handler to call once the lock is released, if the flash changed.
    std::function<void()> TakeFlashChange() {
        // Clears the flag, so each flash change calls the handler once; gives an empty function
        // when nothing changed.
        if (!flash.changed) return {};
        flash.changed = false;
        return flashHandler;
    }
};

// ---- Camera ------------------------------------------------------------------------------------

std::string Camera::DefaultModelName(int model) { return std::string(CameraModels::Of(model).name); }

int Camera::ModelOfName(const std::string& name) { return CameraModels::OfName(name); }

Camera::Camera(int model) : state_(std::make_unique<State>(model)) {}
Camera::~Camera() = default;

std::vector<std::string> Camera::HandleLine(const std::string& line) {
    return Exchange(line).lines;
}

Reply Camera::Exchange(const std::string& line) {
    Reply reply;
    std::function<void()> flash;
    {
        std::lock_guard lock(mutex_);
        reply = state_->Exchange(line);
        flash = state_->TakeFlashChange();
    }
    if (flash) flash();
    return reply;
}

std::string Camera::Evaluate(const std::string& line) {
    std::function<void()> flash;
    std::optional<std::string> answer;
    {
        std::lock_guard lock(mutex_);
        answer = state_->requests.Execute(line);
        flash = state_->TakeFlashChange();
    }
    if (flash) flash();
    // Gives an empty string when Execute produced no answer.
    return answer.value_or(std::string());
}

void Camera::SetModelName(const std::string& name) {
    std::lock_guard lock(mutex_);
    state_->params.ApplyModelName(name);
}

std::string Camera::ModelName() const {
    std::lock_guard lock(mutex_);
    return state_->params.ModelName();
}

int Camera::Model() const {
    std::lock_guard lock(mutex_);
    return state_->params.Model();
}

int Camera::SensorWidth() const {
    std::lock_guard lock(mutex_);
    return state_->params.Sensor().width;
}

int Camera::SensorHeight() const {
    std::lock_guard lock(mutex_);
    return state_->params.Sensor().height;
}

std::optional<int32_t> Camera::Value(const std::string& mnemonic) const {
    // Normalised before the lock; sequencer entry names are read straight from the current
    // parameters, a bad entry gives nullopt, and so do text and unknown commands.
    const std::string mn = Normalise(mnemonic);
    std::lock_guard lock(mutex_);
    const int id = CommandTable::FindByMnemonic(mn);
    int field = -1;
    int32_t entry = 0;
    switch (ParseSequencerName(mn, id, field, entry)) {
        case SequencerName::kBadEntry: return std::nullopt;
        case SequencerName::kEntry: return state_->params.Current().Sequencer(entry, field);
        case SequencerName::kNone: break;
    }
    if (id < 0 || IsTextCommand(id)) return std::nullopt;
    return state_->requests.PlainValue(id);
}

std::optional<std::string> Camera::Text(const std::string& mnemonic) const {
    // The lookup uses CommandTable only, so the lock is taken just for reading the text.
    const int id = CommandTable::FindByMnemonic(Normalise(mnemonic));
    if (id < 0 || !IsTextCommand(id)) return std::nullopt;
    std::lock_guard lock(mutex_);
    return state_->requests.TextOf(id);
}

void Camera::SetUnlockNumber(int32_t number) {
    std::lock_guard lock(mutex_);
    state_->device.unlockNumber = number;
}

int32_t Camera::UnlockNumber() const {
    std::lock_guard lock(mutex_);
    return state_->device.unlockNumber;
}

void Camera::SetSupportedRates(int32_t mask) {
    std::lock_guard lock(mutex_);
    state_->device.supportedRates = mask;
}

void Camera::SetXmlVersion(int32_t version) {
    std::lock_guard lock(mutex_);
    state_->device.xmlVersion = version;
}

void Camera::SetFirmwareVersion(const std::string& text) {
    std::lock_guard lock(mutex_);
    state_->device.firmware = StripLineEnd(text);
}

void Camera::SetFpgaVersion(const std::string& text) {
    std::lock_guard lock(mutex_);
    state_->device.fpga = StripLineEnd(text);
}

void Camera::SetTemperature(int32_t raw) {
    std::lock_guard lock(mutex_);
    state_->device.temperature = raw;
}

void Camera::PowerOn() {
    std::lock_guard lock(mutex_);
    state_->PowerOn();
}

bool Camera::SaveState(const std::string& path, std::string& error) const {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        // Only the text is made under the lock; the file is written after the lock is released.
        text = state_->flash.StateText(state_->params.Defaults());
    }
    // By the rules of every file the tools write: whole or not at all, no planted link followed.
    AtomicFileWriter file(path);
    if (!file.IsOpen() || !file.Write(text) || !file.Commit()) {
        // The writer's problem is added after the path when it gives one.
        error = "cannot write " + path + (file.Problem().empty() ? "" : ": " + file.Problem());
        return false;
    }
    return true;
}

bool Camera::LoadState(const std::string& path, std::string& error) {
    // Four user sets and three IDs: a state file is a few kilobytes.
    static constexpr InputFile::Kind kStateFile{"a simulator state file", 1024u * 1024u};
    std::string text, reason;
    if (InputFile::Read(path, kStateFile, text, reason) != InputFile::Outcome::kOk) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    std::istringstream in(text);
    // The lock is held from applying the text through power-on, so the parameters reload from the
    // flash just loaded.
    std::lock_guard lock(mutex_);
    if (!state_->flash.ApplyStateText(in, state_->params.Defaults(), error)) {
        // The path is put before the flash text's own error.
        error = path + ": " + error;
        return false;
    }
    state_->PowerOn();
    return true;
}

void Camera::SetFlashChangedHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    state_->flashHandler = std::move(handler);
}

void Camera::SetFault(const Fault& fault) {
    std::lock_guard lock(mutex_);
    state_->faults.Set(fault);
}

void Camera::ClearFault(FaultKind kind, const std::string& mnemonic) {
    std::lock_guard lock(mutex_);
    state_->faults.Clear(kind, mnemonic);
}

void Camera::ClearFaults() {
    std::lock_guard lock(mutex_);
    state_->faults.ClearAll();
}

std::vector<Fault> Camera::Faults() const {
    std::lock_guard lock(mutex_);
    return state_->faults.Faults();
}

void Camera::SetBaudPace(int baud) {
    std::lock_guard lock(mutex_);
    // Negative values are stored as 0.
    state_->baudPace = std::max(0, baud);
}

int Camera::BaudPace() const {
    std::lock_guard lock(mutex_);
    return state_->baudPace;
}

std::vector<TranscriptLine> Camera::Transcript() const {
    std::lock_guard lock(mutex_);
    return state_->transcript.Lines();
}

std::string Camera::TranscriptText(bool withTimes) const {
    std::lock_guard lock(mutex_);
    return state_->transcript.Text(withTimes);
}

void Camera::ClearTranscript() {
    std::lock_guard lock(mutex_);
    state_->transcript.Clear();
}

std::vector<std::string> Camera::ReceivedLines() const {
    std::lock_guard lock(mutex_);
    return state_->transcript.ReceivedLines();
}

void Camera::SetTranscriptSink(std::function<void(const TranscriptLine&)> sink) {
    std::lock_guard lock(mutex_);
    state_->transcript.SetSink(std::move(sink));
}

void Camera::SetTranscriptLimit(size_t lines) {
    std::lock_guard lock(mutex_);
    state_->transcript.SetLimit(lines);
}

}  // namespace zz::sim
