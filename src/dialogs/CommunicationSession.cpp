#include "dialogs/CommunicationSession.h"

#include <algorithm>
#include <filesystem>

#include "command/CommandTable.h"
#include "transport/NetworkAddress.h"
#include "transport/SerialChannel.h"

namespace zz {

namespace {

constexpr const char* kSkippedNotice = "Auto: no device behind ";

// "Auto: no device behind COM1, COM2, COM4, COM6-COM32": runs of neighbours are shortened, as
// the usual case is one or two devices among 32 names.
std::string SkippedNotice(const std::vector<CommunicationPort>& ports,
                          const std::vector<int>& skipped) {
    std::string names;
    for (size_t k = 0; k < skipped.size();) {
        size_t end = k;
        while (end + 1 < skipped.size() && skipped[end + 1] == skipped[end] + 1) ++end;
        if (!names.empty()) names += ", ";
        names += ports[skipped[k]].name;
        if (end > k) names += (end == k + 1 ? ", " : "-") + ports[skipped[end]].name;
        k = end + 1;
    }
    return kSkippedNotice + names + " (not searched)";
}

// "Failed to initialize!" with where the library was looked for and how to look elsewhere.
std::string CameraLinkFailure(const SettingsStore& settings, int mode) {
    const std::string library = mode == kModeCl2000   ? std::string("clser*.so or libclser*.so")
                                : mode == kModeCl2001 ? settings.CameraLink2001Library()
                                                      : settings.CameraLink11Library();
    return std::string(CommunicationSession::kFailedToInitialize) + "\nLooked for " + library +
           " in " + settings.CameraLinkFolder() + ".\nThe setting \"" +
           SettingsStore::kCameraLinkFolderName + "\" (or $" + SettingsStore::kCameraLinkFolderEnv +
           ") names that folder.";
}

}  // namespace

void CommunicationSession::FallBackAfterCrash(Core& core) {
    if (!core.settings.PreviousRunEndedNormally()) core.channel.SetModeOnly(kModeCom);
}

CommunicationSession::CommunicationSession(Core& core, MainWindowState& state,
                                           SettingsReloader& reloader, CProgressBarDialog& progress,
                                           ProgressOwner& progressOwner)
    : core_(core),
      state_(state),
      reloader_(reloader),
      progress_(progress),
      progressOwner_(progressOwner) {
    FallBackAfterCrash(core_);
    category_ = core_.channel.Mode();
    baudIndex_ = SerialChannel::RateToBaudIndex(core_.channel.BaudRate());
}

void CommunicationSession::Initialize() {
    category_ = core_.channel.Mode();
    FillPortList();
    baudIndex_ = SerialChannel::RateToBaudIndex(core_.channel.BaudRate());
    userSet_ = kInitialUserSet;
    Changed();
}

void CommunicationSession::Changed() {
    if (changed_) changed_();
}

bool CommunicationSession::BaudShown() const { return core_.factoryMode.IsOn(); }

void CommunicationSession::FillPortList() {
    SerialChannel& channel = core_.channel;
    ports_.clear();
    const int count = channel.PortCount();
    ports_.resize(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) ports_[i].name = channel.PortName(i);
    FindDevices();
    int index = channel.CurrentPortIndex();
    // With no port at all there is nothing to open: a second failure message would say no more.
    if ((index < 0 || index >= count) && count > 0) {
        channel.SelectPort(0);
        index = 0;
    }
    portSelection_ = index < count ? index : -1;
}

void CommunicationSession::FindDevices() {
    if (core_.channel.Mode() != kModeCom) return;
    for (size_t i = 0; i < ports_.size(); ++i) {
        CommunicationPort& port = ports_[i];
        port.device = core_.channel.PortDevice(static_cast<int>(i));
        std::error_code ec;
        port.present = !port.device.empty() && std::filesystem::exists(port.device, ec);
    }
}

void CommunicationSession::SyncPortSelection() {
    const int index = core_.channel.CurrentPortIndex();
    portSelection_ = index >= 0 && index < static_cast<int>(ports_.size()) ? index : -1;
}

PortDeviceLine CommunicationSession::DeviceLine() const {
    PortDeviceLine line;
    if (core_.channel.Mode() == kModeNetwork) {
        const std::optional<zz::NetworkAddress> address =
            zz::NetworkAddress::Parse(core_.channel.NetworkAddress(), nullptr);
        line.shown = true;
        if (!address) {
            line.text = "Address: HOST:PORT of ser2net or a serial device server";
        } else if (address->protocol == zz::NetworkAddress::Protocol::Tcp) {
            line.text = "Raw TCP: the baud rate is the server's";
            line.tip = "tcp:// carries bytes only; set the rate on the server.";
        } else {
            line.text = "RFC 2217: the baud rate is set on the far port";
        }
        return line;
    }
    if (core_.channel.Mode() != kModeCom) return line;
    line.shown = true;
    const bool chosen = portSelection_ >= 0 && portSelection_ < static_cast<int>(ports_.size());
    const std::string device = chosen ? core_.channel.PortDevice(portSelection_) : std::string();
    if (!core_.channel.DeviceOverride().empty()) {
        line.text = "Device: " + device + " (every COM name)";
        line.tip = "The device was given on the command line; every COM name opens it.";
    } else if (device.empty()) {
        line.text = "Device: none";
        line.tip =
            "No serial device is mapped to this name or present; map one in the settings file.";
    } else {
        line.text = "Device: " + device;
    }
    return line;
}

void CommunicationSession::MarkConnected() {
    state_.connected = true;
    state_.changedDuringStartUp = true;
}

void CommunicationSession::ApplyControlMode() {
    if (applyControlMode_) applyControlMode_();
}

void CommunicationSession::Reload() {
    reloader_.ReloadAll();
    reloader_.ReconnectRefresh();
    if (reloaded_) reloaded_();
}

void CommunicationSession::IdentifyAndReload() {
    if (core_.identity.IdentifyModel()) Reload();
}

void CommunicationSession::ChooseCategory(int mode) {
    if (mode == kModeNetwork && core_.channel.NetworkAddress().empty()) {
        // Nothing to open yet: the user types the address next.
        core_.channel.Close();
        core_.channel.SetModeOnly(mode);
        category_ = mode;
        FillPortList();
        ApplyControlMode();
        Changed();
        return;
    }
    if (core_.channel.SelectMode(mode))
        MarkConnected();
    else if (mode == kModeCom || mode == kModeNetwork)
        core_.Sink().Show(kFailedToInitialize, "", MsgIcon::Warning);
    else
        // Where the tool looked, and how to make it look elsewhere.
        core_.Sink().Show(CameraLinkFailure(core_.settings, mode), "", MsgIcon::Warning);
    ApplyControlMode();
    category_ = core_.channel.Mode();
    FillPortList();
    Changed();
    IdentifyAndReload();
}

void CommunicationSession::ChoosePort(int index) {
    if (core_.channel.SelectPort(index))
        MarkConnected();
    else
        core_.Sink().Show(kFailedComPort, "", MsgIcon::Warning);
    portSelection_ = index;
    FindDevices();  // the settings may map the names anew at any time
    Changed();
    ApplyControlMode();
    IdentifyAndReload();
}

std::string CommunicationSession::NetworkAddress() const {
    return core_.channel.NetworkAddress();
}

bool CommunicationSession::ChooseNetworkAddress(const std::string& text) {
    std::string error;
    if (!zz::NetworkAddress::Parse(text, &error)) {
        core_.Sink().Show(error, "", MsgIcon::Warning);
        return false;
    }
    core_.channel.SetNetworkAddress(text);
    // The channel has shown why an open failed, with the address and the reason.
    const bool opened = core_.channel.Open(kModeNetwork, core_.channel.BaudRate(), 0);
    if (opened) MarkConnected();
    category_ = core_.channel.Mode();
    FillPortList();
    Changed();
    ApplyControlMode();
    IdentifyAndReload();
    return opened;
}

void CommunicationSession::ChooseBaud(int index) {
    // The channel reports its own failures; the switch goes on either way.
    core_.channel.SelectBaudRate(SerialChannel::BaudIndexToRate(index));
    baudIndex_ = index;
    Changed();
    IdentifyAndReload();
}

void CommunicationSession::ChooseUserSet(int index) {
    userSet_ = index;
    Changed();
}

bool CommunicationSession::LoadUserSet() {
    if (userSet_ < 0) return false;
    if (!core_.command.SetValue(CommandTable::kLD, userSet_, kLoadTimeoutMs)) return false;
    Reload();
    return true;
}

bool CommunicationSession::StoreUserSet() {
    if (!StoreEnabled()) return false;
    progress_.Open(progressOwner_, kStoreProgressText);
    const bool stored = core_.command.SetValue(CommandTable::kSA, userSet_, kStoreTimeoutMs);
    if (stored) core_.Sink().Show(kStoreCompleted, "", MsgIcon::Information);
    progress_.Close();
    return stored;
}

bool CommunicationSession::AutoSearch() {
    SerialChannel& channel = core_.channel;
    // Only the ports the list offers: a Camera Link mode has fewer than 32, and opening one
    // beyond them can only fail.
    const int count = std::min(kAutoSearchPorts, static_cast<int>(ports_.size()));
    // On Linux a COM name without a device is no port at all (a Windows port that exists may
    // still fail to open): only names with a device are searched, and the list says which
    // were not, instead of a failure box for each.
    FindDevices();
    std::vector<int> skipped;
    for (int i = 0; i < count; ++i)
        if (!ports_[i].present) skipped.push_back(i);
    if (!skipped.empty()) messages_.Append(SkippedNotice(ports_, skipped));

    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (!ports_[i].present) continue;
        // A device that fails to open has shown its own message.
        if (!channel.SelectPort(i)) continue;
        if (core_.identity.IdentifyModel()) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        core_.Sink().Show(kNoAnswer, kNoAnswerCaption, MsgIcon::Warning);
        core_.notifier.SetOffline();
        // The channel stays on the last port tried; the list says so.
        SyncPortSelection();
        Changed();
        return false;
    }
    core_.notifier.SetOnline();
    portSelection_ = found;
    Changed();
    MarkConnected();
    Reload();
    return true;
}

bool CommunicationSession::SaveMessages(FileChooser& chooser) {
    return messages_.Save(chooser, core_.settings, core_.Sink());
}

}  // namespace zz
