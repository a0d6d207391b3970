/*
 * Builds the status line from the serial channel, the camera identity, the notifier and the
 * command layer. PortText caches its description under a key made of mode, port index, device
 * override and network address, and works it out again only when that key changes. The camera ID
 * is stored together with the port text and model name it was read under. CameraId returns it only
 * while both still match, so changing port or camera hides a stale ID.
 */
#include "binding/ConnectionStatus.h"

#include "command/CommandTable.h"

namespace zz {

namespace {

const char* const kSeparator = "  |  ";

// Names only the three Camera Link modes; any other mode that reaches PortText's last branch reads
// as plain "port".
std::string ModeName(int mode) {
    switch (mode) {
        case kModeCl2000: return "Camera Link 2000";
        case kModeCl2001: return "Camera Link 2001";
        case kModeCl11: return "Camera Link 1.1";
        default: return "port";
    }
}

}  // namespace

std::string ConnectionStatus::PortText() {
    SerialChannel& channel = core_.channel;
    const int mode = channel.Mode();
    const int index = channel.CurrentPortIndex();
    const std::string key = std::to_string(mode) + '/' + std::to_string(index) + '/' +
                            channel.DeviceOverride() + '/' + channel.NetworkAddress();
    if (key == portKey_) return portText_;
    portKey_ = key;
    if (mode == kModeCom) {
        if (!channel.DeviceOverride().empty()) {
            portText_ = channel.DeviceOverride();
        } else {
            // Ports are shown counting from 1, so index 0 reads COM1, followed by the device name
            // in brackets when the channel reports one.
            portText_ = "COM" + std::to_string(index + 1);
            const std::string device = channel.PortDevice(index);
            if (!device.empty()) portText_ += " (" + device + ")";
        }
    } else if (mode == kModeNetwork) {
        portText_ =
            channel.NetworkAddress().empty() ? "no network address" : channel.NetworkAddress();
    } else {
        portText_ = ModeName(mode) + " port " + std::to_string(index + 1);
    }
    return portText_;
}

void ConnectionStatus::ReadCameraId() {
    std::string id;
    if (!core_.command.QueryStringValue(CommandTable::kID, kIdTimeoutMs, id)) return;
    // Keeps at most the first ten characters. A failed query returns early and leaves any earlier
    // ID and its key unchanged.
    cameraId_ = id.substr(0, kCameraIdLength);
    idReadOn_ = PortText() + '/' + core_.identity.ModelName();
}

std::string ConnectionStatus::CameraId() {
    return idReadOn_ == PortText() + '/' + core_.identity.ModelName() ? cameraId_ : std::string();
}

std::string ConnectionStatus::Text() {
    std::string text = PortText();
    const std::string& model = core_.identity.ModelName();
    text += kSeparator + (model.empty() ? std::string("no camera identified") : model);
    const std::string id = CameraId();
    if (!id.empty()) text += kSeparator + ("ID " + id);
    const bool online = core_.notifier.IsOnline() && core_.channel.IsOpen();
    text += kSeparator + std::string(online ? "Online" : "Offline");
    const std::string& error = core_.command.LastError();
    if (!error.empty()) text += kSeparator + ("Last error: " + error);
    return text;
}

}  // namespace zz
