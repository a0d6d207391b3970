#pragma once
// What the communication dialog does, apart from its widgets: the category, port and baud-rate
// switches (each followed by identifying the camera and, when it answers, reading it again), the
// automatic port search, the user-set load and store, the message list and its save, and the
// fall-back to the COM port after a run that did not end normally. The window shows the state
// kept here and forwards the user's choices; it is told to redraw after every change.
#include <functional>
#include <string>
#include <vector>

#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "binding/SettingsReloader.h"
#include "dialogs/MessageLog.h"
#include "platform/CProgressBarDialog.h"
#include "platform/FileChooser.h"

namespace zz {

// One entry of the port list.
struct CommunicationPort {
    std::string name;     // "COM3", or a Camera Link port's name
    std::string device;   // COM names: the device path behind the name; "" when none is mapped
    bool present = true;  // COM names: a device exists at that path
};

// The line under the port list that names the device behind the chosen COM name, or in the
// network category what becomes of the baud rate.
struct PortDeviceLine {
    bool shown = false;  // only in the COM port and network categories
    std::string text;
    std::string tip;
};

class CommunicationSession {
public:
    static constexpr int kLoadTimeoutMs = 10000;
    static constexpr int kStoreTimeoutMs = 40000;
    static constexpr int kAutoSearchPorts = 32;
    static constexpr int kInitialUserSet = 1;
    static constexpr const char* kStoreProgressText = "Now, Storing camera data.";
    static constexpr const char* kFailedToInitialize = "Failed to initialize!";
    static constexpr const char* kFailedComPort = "Failed to Com Port!";
    static constexpr const char* kStoreCompleted = "Completed to store current setting data!";
    static constexpr const char* kNoAnswer =
        "No answer from Camera! (Timeout error)\nCheck power on Camera or serial cable "
        "connection.";
    static constexpr const char* kNoAnswerCaption = "Communication Error";

    // The start-after-a-crash rule: a run that did not end normally may have left a Camera Link
    // mode whose library hangs or is gone, so the channel starts on the COM port. Must run before
    // anything opens the channel; the constructor runs it.
    static void FallBackAfterCrash(Core& core);

    // progressOwner owns the progress window of the store.
    CommunicationSession(Core& core, MainWindowState& state, SettingsReloader& reloader,
                         CProgressBarDialog& progress, ProgressOwner& progressOwner);

    // The main window's control-mode rule, run after a category or port switch.
    void SetControlModeHook(std::function<void()> hook) { applyControlMode_ = std::move(hook); }
    // Told after every change of the state below.
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // Runs after every reload of the pages this dialog starts.
    void SetReloadedHook(std::function<void()> hook) { reloaded_ = std::move(hook); }

    // The window's initialisation: category of the channel's mode, the port list (choosing port 0
    // when the channel's port is not in it), the baud rate, the user set "UserSet1".
    void Initialize();

    // ---- State the window shows ----
    int Category() const { return category_; }
    const std::vector<CommunicationPort>& Ports() const { return ports_; }
    int PortSelection() const { return portSelection_; }  // -1: none
    PortDeviceLine DeviceLine() const;
    int BaudIndex() const { return baudIndex_; }
    bool BaudShown() const;  // the baud rate only in the factory control mode
    int UserSet() const { return userSet_; }
    bool StoreEnabled() const { return userSet_ > 0; }  // "Default" cannot be stored to
    MessageLog& Messages() { return messages_; }
    const MessageLog& Messages() const { return messages_; }

    // ---- The user's choices ----
    void ChooseCategory(int mode);
    void ChoosePort(int index);
    // The network category's entry: "host:port" (RFC 2217), "rfc2217://host:port" or
    // "tcp://host:port". A text that is no address is refused with a message and changes nothing;
    // otherwise it is remembered and opened like a chosen port.
    bool ChooseNetworkAddress(const std::string& address);
    // The network category's remembered address ("" before the first one).
    std::string NetworkAddress() const;
    bool NetworkCategory() const { return category_ == kModeNetwork; }
    void ChooseBaud(int index);
    void ChooseUserSet(int index);
    // True when the camera took the user set (it is then read again).
    bool LoadUserSet();
    // True when the camera stored the settings (the completion notice is shown).
    bool StoreUserSet();
    // Searches the category's ports for one whose camera answers; true when one did.
    bool AutoSearch();
    bool SaveMessages(FileChooser& chooser);
    void ClearMessages() { messages_.Clear(); }
    // The control mode changed: the baud rate shows or hides.
    void FactoryModeChanged() { Changed(); }

private:
    // Refills the port list from the channel; an out-of-range port becomes port 0.
    void FillPortList();
    // The device behind each COM name, as the settings and the machine have it now.
    void FindDevices();
    void SyncPortSelection();
    // The main window counts as connected (also when the start-up is still running).
    void MarkConnected();
    void ApplyControlMode();
    // After every switch: identify the camera and, when it answers, read everything again.
    void IdentifyAndReload();
    void Reload();
    void Changed();

    Core& core_;
    MainWindowState& state_;
    SettingsReloader& reloader_;
    CProgressBarDialog& progress_;
    ProgressOwner& progressOwner_;
    std::function<void()> applyControlMode_;
    std::function<void()> changed_;
    std::function<void()> reloaded_;
    MessageLog messages_;
    int category_ = 0;
    std::vector<CommunicationPort> ports_;
    int portSelection_ = -1;
    int baudIndex_ = 0;
    int userSet_ = 0;
};

}  // namespace zz
