#pragma once
// The main window: the tab pages over the control model, the menu, the online status strip, the
// start-up and shut-down of the tool and the keyboard rules that keep Enter and Escape from
// closing it while the user edits.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "binding/ConnectionStatus.h"
#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "binding/PassContext.h"
#include "binding/UserActions.h"
#include "command/COnlineStatusUpdater.h"
#include "command/WindowLockList.h"
#include "dialogs/TrafficLogHub.h"
#include "gui/CommunicationDialogLink.h"
#include "gui/WidgetProgressOwner.h"
#include "pages/PageSession.h"
#include "platform/CProgressBarDialog.h"

class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace zz {

class StatusStripLabel;

class CTabSheetDialog;
class LutEditorPort;
class LutEditors;
class ModelViewBinder;
class ProgressWindow;
class LineWatch;
class QtBusyCursor;
class ZzComboBox;

class CZadiZavuDlg : public QMainWindow, public COnlineStatusUpdater, public LockableWindow {
    Q_OBJECT
public:
    // Menu command ids.
    enum Command : int {
        kCmdOpen = 32781,
        kCmdSaveAllData = 32786,
        kCmdSaveShippingData = 32787,
        kCmdExit = 2,
        kCmdReload = 32775,
        kCmdLoadSettings = 32777,
        kCmdStoreSettings = 32776,
        kCmdEditUserId = 32773,
        kCmdEditCameraId = 32778,
        kCmdOpenLutFile = 32779,
        kCmdSaveLutFile = 32780,
        kCmdLoadAllLut = 32784,
        kCmdAbout = 32774,
        kCmdOpenCommunication = 32785,
    };
    static constexpr int kHiddenPageIndex = 4;  // page 123: created, never given a tab
    static constexpr int kEngineTimerMs = 25;

    // Construction: the session (model, dispatcher, reloader, page logic) over this window and
    // its progress window, the pages, the companion objects; nothing talks to the camera.
    explicit CZadiZavuDlg(Core& core, QWidget* parent = nullptr);
    ~CZadiZavuDlg() override;

    // Initialisation: shows the window, connects to the camera and reads it.
    void InitDialog();

    // The exit request: closes at once after a camera reset, else asks first.
    void ExitRequest();
    // Used by the camera reset: close without the question.
    void CloseWithoutAsking();

    void LayoutTabs();
    void ApplyControlMode();
    bool ConnectAtStart();
    // ReloadAll, then the camera's ID for the status text.
    void ReloadPages();
    // After a reload that was not stopped: the camera's ID is read again for the status text.
    void AfterReload();
    // The status text under the strip: port, model, camera ID, online or offline, last error.
    QLabel* StatusText() const { return statusText_; }
    void UpdateStatusText();
    // A menu command by id (what choosing the item does).
    void OnMenuCommand(int commandId);

    // Companion windows that later arrive replace the stand-in.
    void SetCommunicationDialog(CommunicationDialogLink* dialog);
    // Menu actions that later dialogs provide; unset ones do nothing.
    void SetMenuHandler(int commandId, std::function<void()> handler);

    // The flash area chooser behind "&Load settings" and "&Store settings": asked with the mode
    // (kFlashStore or kFlashLoad), it gives the chosen area, or nothing when the user cancels.
    // Unset, the flash-area dialog asks (tests set their own chooser).
    enum FlashMode : int { kFlashStore = 0, kFlashLoad = 1 };
    using FlashAreaChooser = std::function<std::optional<int>(int mode)>;
    void SetFlashAreaChooser(FlashAreaChooser chooser) { flashChooser_ = std::move(chooser); }
    // The two menu commands: choose an area, then load it into the camera and read everything
    // again, or store the camera's settings into it.
    void LoadSettings();
    void StoreSettings();

    // COnlineStatusUpdater
    void SetStripPicture(int pictureId) override;
    // LockableWindow
    // The transfers that lock the windows show the application-modal progress window, which
    // blocks their input; greying every widget would only cost two full repaints.
    void EnableWindow(bool /*enable*/) override {}

    // For the pages' logic, the other dialogs and the tests.
    Core& GetCore() { return core_; }
    // The session the CLI and the tests build too, here over this window's own windows.
    PageSession& Session() { return *session_; }
    // The pages' shared context (the LUT editor, terminal and shell ports join it) and the units.
    PageContext& PageLogicContext() { return session_->context; }
    PageLogic& PageLogicUnits() { return session_->logic; }
    ControlModel& Model() { return session_->session.model; }
    MainWindowState& State() { return session_->session.state; }
    ControlDispatcher& Dispatcher() { return session_->session.dispatcher; }
    // The one front door of the user's actions on the pages (the binder goes through it).
    UserActions& Actions() { return *userActions_; }
    SettingsReloader& Reloader() { return session_->session.reloader; }
    CProgressBarDialog& Progress() { return session_->session.progress; }
    ProgressWindow& ProgressPort() { return *progressPort_; }
    ProgressOwner& AsProgressOwner() { return progressOwner_; }
    // What the reload and the set-up files work with.
    PassContext Pass() { return session_->session.Pass(); }
    ModelViewBinder& Binder() { return *binder_; }
    // The three LUT editors; the page logic shows and hides the green one through the port.
    LutEditors& LutEditorWindows() { return *lutEditors_; }
    LutEditorPort& LutPort();
    QTabBar* TabBar() const { return tabBar_; }
    QStackedWidget* PageStack() const { return stack_; }
    const std::vector<CTabSheetDialog*>& Pages() const { return pages_; }
    // The page shown now (its index in the page list).
    int CurrentPageIndex() const;
    StatusStripLabel* StatusStrip() const { return strip_; }
    int StripPicture() const { return stripPicture_; }
    QMenu* UtilityMenu() const { return utilityMenu_; }
    QMenu* LutMenu() const { return lutMenu_; }
    QAction* MenuAction(int commandId) const;
    bool KeySequenceArmed() const { return keyArmed_; }
    // The widget of a control of any page, or nullptr.
    QWidget* ControlWidget(int ctrlId) const;

    // Where the channel reports sent and received lines; the terminal and the communication
    // dialog attach their lists here.
    TrafficLogHub& Traffic() { return traffic_; }

signals:
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TrafficLogHub traffic_;
    void BuildMenu();
    void OnTabChanged(int tabIndex);
    bool ConfirmExit();
    bool HandleKey(QWidget* receiver, QKeyEvent* key);
    // True when the key belonged to the hidden sequence (and is swallowed).
    bool AdvanceKeySequence(QKeyEvent* key);
    void TakeDropDownEntry(ZzComboBox* list, QWidget* receiver);
    bool BelongsToMe(QWidget* widget) const;
    std::optional<int> ChooseFlashArea(int mode);

    Core& core_;
    // The owner and the progress window outlive the session's progress dialog, which enables
    // the owner when it goes.
    WidgetProgressOwner progressOwner_;
    std::unique_ptr<ProgressWindow> progressPort_;
    std::unique_ptr<PageSession> session_;
    std::unique_ptr<UserActions> userActions_;
    // Uses the progress window, so it goes first.
    std::unique_ptr<LutEditors> lutEditors_;
    std::unique_ptr<QtBusyCursor> busy_;
    std::unique_ptr<CommunicationDialogLink> commStandIn_;
    CommunicationDialogLink* comm_ = nullptr;
    std::map<int, std::function<void()>> menuHandlers_;
    FlashAreaChooser flashChooser_;

    ModelViewBinder* binder_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    StatusStripLabel* strip_ = nullptr;
    QLabel* statusText_ = nullptr;
    std::unique_ptr<ConnectionStatus> status_;
    int stripPicture_ = kPictureOffline;
    std::vector<CTabSheetDialog*> pages_;
    QMenu* utilityMenu_ = nullptr;
    QMenu* lutMenu_ = nullptr;
    std::map<int, QAction*> actions_;
    QTimer* engineTimer_ = nullptr;
    QTimer* lineTimer_ = nullptr;
    std::unique_ptr<LineWatch> lineWatch_;

    // The key event last seen and where it is now, so a key travelling up to the parents is
    // handled once.
    const QEvent* lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    bool keyArmed_ = false;
    int keyPosition_ = 0;
    bool closeConfirmed_ = false;
    bool registered_ = false;
};

}  // namespace zz
