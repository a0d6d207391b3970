#pragma once
// The communication dialog's window: how the camera is reached (category, port, baud rate),
// whether it answers, the automatic port search, the user sets, the camera set-up file buttons
// and the message list of all traffic. One modeless window for the whole run; closing it only
// hides it. What the choices and buttons do lives in CommunicationSession; this class shows its
// state and forwards the clicks.
//
// Lifetime: construct it after the main window (its construction makes the crash fallback to
// the COM port, so before the channel is first opened) and destroy it before the main window.
#include <QDialog>
#include <QStringList>
#include <memory>
#include <string>

#include "command/COnlineStatusUpdater.h"
#include "command/WindowLockList.h"
#include "dialogs/CommunicationSession.h"
#include "dialogs/MessageLog.h"
#include "gui/CommunicationDialogLink.h"
#include "gui/WidgetProgressOwner.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zz {

class StatusStripLabel;

class CZadiZavuDlg;
class CameraFileActions;
class Core;
class FileChooser;
class TrafficList;
class TrafficLogHub;

class CCommunicationDialog : public QDialog,
                             public CommunicationDialogLink,
                             public COnlineStatusUpdater,
                             public LockableWindow,
                             public MessageLogView {
    Q_OBJECT
public:
    // Control ids of the dialog (template 102).
    enum ControlId : int {
        kCategoryId = 1011,
        kPortId = 1005,
        kBaudId = 1030,
        kBaudLabelId = 1018,
        kAutoId = 1243,
        kLineIconId = 1163,
        kLineTextId = 1155,
        kStripId = 1158,
        kWriteCameraFileId = 1164,
        kReadCameraFileId = 1165,
        kUserSetId = 1029,
        kStoreId = 1168,
        kLoadId = 1169,
        kMessageListId = 1170,
        kSaveMessagesId = 1171,
        kClearId = 1172,
        kGetAreaId = 1166,
        kAreaLabelId = 1167,
        // Not in the template: the device behind the chosen COM name, for a Linux user.
        kPortDeviceId = 1005 + 100000,
        // Not in the template: the network category's HOST:PORT entry, in the port list's place.
        kNetworkAddressId = 1005 + 200000,
    };
    static constexpr int kMaxMessages = static_cast<int>(MessageLog::kMaxEntries);
    static constexpr const char* kStoreProgressText = CommunicationSession::kStoreProgressText;

    // files: the set-up file buttons go there; null sends them through the main window's File
    // menu. chooser: the save dialog of the message list; null uses the Qt file dialog (else it
    // must outlive this object).
    explicit CCommunicationDialog(CZadiZavuDlg& window, CameraFileActions* files = nullptr,
                                  FileChooser* chooser = nullptr);
    ~CCommunicationDialog() override;

    // CommunicationDialogLink
    void CreateWindow() override;
    void ShowWindow() override;
    void UpdateFactoryControls() override;

    // COnlineStatusUpdater (and LockableWindow's WindowExists)
    void OnOnlineStatusChanged(bool online) override;
    void SetStripPicture(int pictureId) override;
    bool WindowExists() const override { return created_; }
    // LockableWindow
    // The transfers that lock the windows show the application-modal progress window, which
    // blocks their input; greying every widget would only cost two full repaints.
    void EnableWindow(bool /*enable*/) override {}

    // Adds a line to the message list; past kMaxMessages entries later lines are not shown.
    void AppendMessage(const std::string& text);
    QStringList Messages() const;
    // MessageLogView
    void OnMessageAppended(const std::string& entry) override;
    void OnOldestMessageDropped() override;
    void OnMessagesCleared() override;

    // What choosing an entry or pressing a button does (the widgets call these).
    void OnCategoryChange(int index);
    void OnPortChange(int index);
    // The network address entry was committed (Enter, or the focus left it changed).
    void OnNetworkAddressEntered();
    void OnBaudChange(int index);
    void OnUserSetChange(int index);
    void OnLoad();
    void OnStore();
    void OnAuto();
    void OnSaveMessages();
    void OnClear();
    void OnWriteCameraFile();
    void OnReadCameraFile();

    CommunicationSession& Session() { return session_; }
    // A control by its id, or nullptr.
    QWidget* Control(int ctrlId) const;
    int LinePicture() const { return linePicture_; }
    int StripPicture() const { return stripPicture_; }

private:
    void BuildControls();
    // Shows the session's state; the widgets' own signals are held meanwhile.
    void Refresh();
    void ShowPortList();
    void ShowPortDevice();

    CZadiZavuDlg& window_;
    Core& core_;
    CameraFileActions* files_;
    std::unique_ptr<FileChooser> ownChooser_;
    FileChooser* chooser_;
    WidgetProgressOwner progressOwner_;
    CommunicationSession session_;
    TrafficLogHub* traffic_ = nullptr;
    bool created_ = false;
    bool registered_ = false;
    int linePicture_ = 0;
    int stripPicture_ = 0;

    QComboBox* category_ = nullptr;
    QComboBox* port_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLabel* portDevice_ = nullptr;
    QComboBox* baud_ = nullptr;
    QLabel* baudLabel_ = nullptr;
    QPushButton* auto_ = nullptr;
    QLabel* lineIcon_ = nullptr;
    QLabel* lineText_ = nullptr;
    StatusStripLabel* strip_ = nullptr;
    QComboBox* userSet_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* load_ = nullptr;
    TrafficList* messages_ = nullptr;
};

}  // namespace zz
