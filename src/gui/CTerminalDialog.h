#pragma once
// "RS-232C TERMINAL": talking to the camera by hand. A command line to send, the list of every
// line sent and received (whoever sent it) with its time stamp, command-file replay and saving
// the list. One per run, owned by the main window; hidden until the system page's "Terminal"
// button shows it. The list fills whether the window is shown or not.
#include <QDialog>
#include <memory>
#include <string>

#include "command/COnlineStatusUpdater.h"
#include "command/WindowLockList.h"
#include "dialogs/TerminalLog.h"
#include "dialogs/TerminalSession.h"
#include "platform/TerminalWindowPort.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zz {

class StatusStripLabel;

class Core;
class QtFileChooser;
class TrafficList;

class CTerminalDialog : public QDialog,
                        public COnlineStatusUpdater,
                        public LockableWindow,
                        public TerminalWindowPort,
                        private TerminalLogView {
    Q_OBJECT
public:
    static constexpr int kDialogId = 117;
    static constexpr int kCommandEditId = 1001;
    static constexpr int kSendId = 1003;
    static constexpr int kListId = 1004;
    static constexpr int kClearId = 1006;
    static constexpr int kCloseId = 1007;
    static constexpr int kSaveId = 1008;
    static constexpr int kReadId = 1010;
    static constexpr int kStatusStripId = 1162;

    // Builds the window hidden and joins the online status and window lock lists.
    CTerminalDialog(Core& core, QWidget* parent = nullptr);
    ~CTerminalDialog() override;

    // The system page's "Terminal" button.
    void ShowWindow();
    // TerminalWindowPort: the page logic's way to the button's window.
    void ShowTerminalWindow() override { ShowWindow(); }

    // Where the traffic log and the tool's notices go.
    void AppendTerminalLine(const std::string& text) { log_.AppendTerminalLine(text); }

    // The push buttons.
    void OnSend();
    void OnRead();
    void OnSave();
    void OnClear();

    // Ends a running replay (the main window is closing).
    void StopReplay() { session_.StopReplay(); }

    // null: the Qt file dialogs. Otherwise it must outlive the window.
    void SetFileChooser(FileChooser* chooser);

    // COnlineStatusUpdater
    void SetStripPicture(int pictureId) override;
    // LockableWindow
    // The transfers that lock the windows show the application-modal progress window, which
    // blocks their input; greying every widget would only cost two full repaints.
    void EnableWindow(bool /*enable*/) override {}

    TerminalLog& Log() { return log_; }
    TerminalSession& Session() { return session_; }
    QLineEdit* CommandEdit() const { return edit_; }
    TrafficList* List() const { return list_; }
    StatusStripLabel* StatusStrip() const { return strip_; }
    int StripPicture() const { return stripPicture_; }
    QPushButton* Button(int ctrlId) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // TerminalLogView
    void OnEntryAppended(const std::string& entry) override;
    void OnOldestDropped() override;
    void OnCleared() override;

    QPushButton* AddButton(int ctrlId, const char* text);
    void PlaceControls();

    Core& core_;
    TerminalLog log_;
    TerminalSession session_;
    std::unique_ptr<QtFileChooser> qtChooser_;

    QLineEdit* edit_ = nullptr;
    TrafficList* list_ = nullptr;
    StatusStripLabel* strip_ = nullptr;
    int stripPicture_ = kPictureOffline;
};

}  // namespace zz
