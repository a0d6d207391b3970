#include "gui/CZadiZavuDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "binding/ControlTooltip.h"
#include "binding/LineWatch.h"
#include "binding/SettingsReloader.h"
#include "command/CommandTable.h"
#include "dialogs/FlashAreaWriter.h"
#include "gui/AppResources.h"
#include "gui/CAboutDialog.h"
#include "gui/CCameraIdDialog.h"
#include "gui/CParameterAreaSelectDialog.h"
#include "gui/CTabSheetDialog.h"
#include "gui/CTerminalDialog.h"
#include "gui/CUserIdDialog.h"
#include "gui/CommunicationDialogStandIn.h"
#include "gui/DialogParent.h"
#include "gui/LutEditors.h"
#include "gui/ModelViewBinder.h"
#include "gui/ProgressWindow.h"
#include "gui/QtBusyCursor.h"
#include "gui/StatusStripLabel.h"
#include "gui/WheelFocusGuard.h"
#include "gui/WindowPlacement.h"
#include "gui/ZzComboBox.h"
#include "gui/ZzLineEdit.h"
#include "layouts/ControlIds.h"
#include "layouts/Inventory.h"
#include "platform/ApplicationShellPort.h"
#include "transport/ComPortChannel.h"

namespace zz {

namespace {

const char* const kExitQuestion = "Are you sure to terminate the Rarari Radeviz Oded ?";
const char* const kExitCaption = "Confirm";
const char* const kTitle = "QR-880X-SLK Control Tool";
const char* const kVersion = "0.05";

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// How long the first paint waits for the window manager to map the windows.
constexpr int kFirstPaintWaitMs = 1000;

// The windows shown so far get drawn now: the connection attempt that follows can block for a
// second or more, and an unpainted window shows black meanwhile.
void PaintShownWindows() {
    QElapsedTimer clock;
    clock.start();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible() || !w->windowHandle()) continue;
        while (!w->windowHandle()->isExposed() && clock.elapsed() < kFirstPaintWaitMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    for (QWidget* w : windows)
        if (w->isVisible()) w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The list whose drop-down part holds the widget, or the list itself.
ZzComboBox* ListOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* list = qobject_cast<ZzComboBox*>(w)) return list;
    return nullptr;
}

// The main window as the page logic's shell: closing after a camera reset skips the exit
// question.
class MainWindowShell : public QObject, public ApplicationShellPort {
public:
    explicit MainWindowShell(CZadiZavuDlg& window) : QObject(&window), window_(window) {}
    void CloseWithoutAsking() override { window_.CloseWithoutAsking(); }

private:
    CZadiZavuDlg& window_;
};

}  // namespace

CZadiZavuDlg::CZadiZavuDlg(Core& core, QWidget* parent)
    : QMainWindow(parent), core_(core), progressOwner_(this) {
    // One camera: the COM port's receive thread wakes for every byte, so a reply is taken the
    // moment it ends; sleeping through a reply's bytes pays off where many ports share the
    // processor (zadizavu-cli's fleets).
    core_.channel.ComPort().SetNaps(false);
    // Before any control exists: the guard sees them all polished.
    qApp->installEventFilter(new WheelFocusGuard(this));
    // 1. Template, icon, the controls of the window itself.
    EnsureResources();
    setObjectName(QStringLiteral("CZadiZavuDlg"));
    setWindowIcon(ApplicationIcon());

    core_.channel.SetTrafficLog(&traffic_);
    progressPort_ = std::make_unique<ProgressWindow>();
    session_ =
        std::make_unique<PageSession>(core_, SessionWindows{progressPort_.get(), &progressOwner_});
    progressPort_->SetDestroyedCallback([this] { Progress().OnWindowDestroyed(); });
    progressPort_->SetCancelCallback([this] { core_.command.Passes().RequestCancel(); });
    lutEditors_ = std::make_unique<LutEditors>(core_, Progress());
    // The image processing page shows and hides the monochrome editor through the context.
    PageLogicContext().SetLutEditor(*lutEditors_);
    // The camera reset ends the tool through the page logic's shell port; the port lives as a
    // child of this window.
    PageLogicContext().SetShell(*new MainWindowShell(*this));
    busy_ = std::make_unique<QtBusyCursor>();
    core_.command.SetBusyIndicator(busy_.get());

    userActions_ = std::make_unique<UserActions>(Model(), Dispatcher(), core_.factoryMode);
    binder_ = new ModelViewBinder(Model(), *userActions_, this);
    binder_->SetTooltipSource(
        [this](int ctrlId) { return ControlTooltip::Text(Model(), core_.table, ctrlId); });
    status_ = std::make_unique<ConnectionStatus>(core_);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    tabBar_ = new QTabBar(central);
    tabBar_->setObjectName(QStringLiteral("ctrl%1").arg(ctl::kMainTab));
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(true);
    stack_ = new QStackedWidget(central);
    stack_->setFrameShape(QFrame::StyledPanel);
    strip_ = new StatusStripLabel(ctl::kOnlineStatusStrip, central);
    strip_->FitToLayout();
    layout->addWidget(tabBar_);
    layout->addWidget(stack_, 1);
    layout->addSpacing(3);
    layout->addWidget(strip_);
    statusText_ = new QLabel(central);
    statusText_->setObjectName(QStringLiteral("statusText"));
    statusText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusText_->setContentsMargins(2, 1, 2, 1);
    // A long error must not widen the window.
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(statusText_);
    setCentralWidget(central);
    SetStripPicture(kPictureOffline);
    connect(tabBar_, &QTabBar::currentChanged, this, &CZadiZavuDlg::OnTabChanged);

    BuildMenu();

    // 2. The pages (in list order) and the companion objects.
    int index = 0;
    for (const PageSpec& spec : PageInventory()) {
        if (spec.dialogId == 103) continue;
        auto* page = new CTabSheetDialog(spec, index++, *binder_, stack_);
        stack_->addWidget(page);
        pages_.push_back(page);
    }
    commStandIn_ = std::make_unique<CommunicationDialogStandIn>(core_);
    comm_ = commStandIn_.get();

    // 3. The hidden key sequence starts disarmed; the window asks before closing.
    keyArmed_ = false;
    keyPosition_ = 0;
    State().exitWithoutAsking = false;

    // 4. Nothing is pending at the start.
    core_.table.CommitAll();

    engineTimer_ = new QTimer(this);
    engineTimer_->setInterval(kEngineTimerMs);
    connect(engineTimer_, &QTimer::timeout, this, [this] { core_.command.OnTimer(); });

    // A COM device that hung up is opened again when it comes back, and the pages reloaded.
    lineWatch_ = std::make_unique<LineWatch>(core_, [this] {
        State().connected = true;
        ReloadPages();
    });
    lineTimer_ = new QTimer(this);
    lineTimer_->setInterval(LineWatch::kTickMs);
    connect(lineTimer_, &QTimer::timeout, this, [this] {
        // Not from inside a box's or a transfer's loop: the reload waits for the next look.
        if (QApplication::activeModalWidget() == nullptr && ShowingProgressWindow() == nullptr)
            lineWatch_->Tick();
    });

    qApp->installEventFilter(this);
    resize(1280, 700);
    // Where the user left each window, from its first show on.
    WindowPlacement::WatchApplication(core_.settings, this);
}

CZadiZavuDlg::~CZadiZavuDlg() {
    qApp->removeEventFilter(this);
    engineTimer_->stop();
    lineTimer_->stop();
    core_.command.SetBusyIndicator(nullptr);
    if (core_.channel.Log() == &traffic_) core_.channel.SetTrafficLog(nullptr);
    if (registered_) {
        core_.notifier.Unregister(*this);
        core_.windowLocks.Unregister(*this);
    }
    lutEditors_.reset();
    // The widgets go before the model they watch.
    delete takeCentralWidget();
    delete binder_;
    binder_ = nullptr;
    core_.channel.Close();
}

void CZadiZavuDlg::BuildMenu() {
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, const char* text, int id) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setObjectName(QStringLiteral("cmd%1").arg(id));
        connect(action, &QAction::triggered, this, [this, id] { OnMenuCommand(id); });
        actions_[id] = action;
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("File(&F)"));
    add(file, "&Open", kCmdOpen);
    QMenu* saveAs = file->addMenu(QStringLiteral("&Save as"));
    add(saveAs, "All Data", kCmdSaveAllData);
    add(saveAs, "Shipping Data", kCmdSaveShippingData);
    file->addSeparator();
    add(file, "E&xit", kCmdExit);

    QMenu* settings = bar->addMenu(QStringLiteral("Settings(&S)"));
    add(settings, "&Reload", kCmdReload);
    settings->addSeparator();
    add(settings, "&Load settings", kCmdLoadSettings);
    add(settings, "&Store settings", kCmdStoreSettings);

    utilityMenu_ = bar->addMenu(QStringLiteral("Utility(&U)"));
    add(utilityMenu_, "Edit user id", kCmdEditUserId);
    add(utilityMenu_, "Edit camera id", kCmdEditCameraId);
    utilityMenu_->setEnabled(false);

    // Greyed for good: the LUT editors have their own windows.
    lutMenu_ = bar->addMenu(QStringLiteral("LUT(&L)"));
    add(lutMenu_, "&Open LUT file", kCmdOpenLutFile);
    add(lutMenu_, "&Save LUT file", kCmdSaveLutFile);
    lutMenu_->addSeparator();
    add(lutMenu_, "&Load all LUT table", kCmdLoadAllLut);
    lutMenu_->setEnabled(false);

    QMenu* help = bar->addMenu(QStringLiteral("Help(&H)"));
    add(help, "&About this application", kCmdAbout);
    add(help, "&Open Communication Dialog", kCmdOpenCommunication);
}

QAction* CZadiZavuDlg::MenuAction(int commandId) const {
    auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void CZadiZavuDlg::SetMenuHandler(int commandId, std::function<void()> handler) {
    menuHandlers_[commandId] = std::move(handler);
}

void CZadiZavuDlg::SetCommunicationDialog(CommunicationDialogLink* dialog) {
    comm_ = dialog ? dialog : commStandIn_.get();
}

void CZadiZavuDlg::OnMenuCommand(int commandId) {
    // The LUT menu is greyed: its items are never chosen.
    if (commandId == kCmdOpenLutFile || commandId == kCmdSaveLutFile || commandId == kCmdLoadAllLut)
        return;
    if (commandId == kCmdEditUserId || commandId == kCmdEditCameraId) {
        if (!core_.factoryMode.IsExactlyOne()) return;
    }
    auto handler = menuHandlers_.find(commandId);
    if (handler != menuHandlers_.end() && handler->second) {
        handler->second();
        return;
    }
    switch (commandId) {
        case kCmdExit: ExitRequest(); break;
        case kCmdReload: ReloadPages(); break;
        case kCmdLoadSettings: LoadSettings(); break;
        case kCmdStoreSettings: StoreSettings(); break;
        case kCmdOpenCommunication: comm_->ShowWindow(); break;
        case kCmdAbout: CAboutDialog(core_, this).exec(); break;
        case kCmdEditUserId: CUserIdDialog(core_, this).exec(); break;
        case kCmdEditCameraId: CCameraIdDialog(core_, this).exec(); break;
        default: break;  // the dialog behind the item is not part of this window
    }
}

std::optional<int> CZadiZavuDlg::ChooseFlashArea(int mode) {
    if (flashChooser_) return flashChooser_(mode);
    CParameterAreaSelectDialog dialog(core_, mode, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Result();
}

void CZadiZavuDlg::LoadSettings() {
    const std::optional<int> area = ChooseFlashArea(kFlashLoad);
    if (!area) return;
    State().flashArea = *area;
    // A failed write is reported by the engine; the pages keep what they show.
    if (FlashAreaWriter(core_.command, core_.Sink()).Load(*area)) ReloadPages();
}

void CZadiZavuDlg::StoreSettings() {
    const std::optional<int> area = ChooseFlashArea(kFlashStore);
    if (!area) return;
    State().flashArea = *area;
    FlashAreaWriter(core_.command, core_.Sink()).Store(*area);
}

void CZadiZavuDlg::InitDialog() {
    // 1. The window appears; the progress of the first read is shown over it.
    show();
    // 2.
    State().ResetLinkFormat();
    // 3.
    setWindowIcon(ApplicationIcon());
    // 4., 5.
    core_.notifier.Register(*this);
    core_.windowLocks.Register(*this);
    registered_ = true;
    // 6.
    setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral("  Ver ") +
                   QString::fromLatin1(kVersion));
    // 7. The engine's timer, then the companion windows.
    engineTimer_->start();
    lineTimer_->start();
    {
        // The terminal: hidden until the system page's "Terminal" button shows it; it lists the
        // traffic from here on and goes with this window.
        auto* terminal = new CTerminalDialog(core_, this);
        const QPointer<CTerminalDialog> alive(terminal);
        traffic_.SetTerminalSink([alive](const std::string& line) {
            if (alive) alive->AppendTerminalLine(line);
        });
        // The system page's "Terminal" button shows it.
        PageLogicContext().SetTerminalWindow(*terminal);
        connect(this, &CZadiZavuDlg::Closed, terminal, &CTerminalDialog::StopReplay);
    }
    comm_->CreateWindow();
    lutEditors_->CreateWindows();
    comm_->ShowWindow();
    // 8. The page windows exist already; the tabs are laid out before the first paint, so the
    // window does not jump when they arrive after the first reload.
    LayoutTabs();
    // 9.
    Reloader().ApplySpinRanges();
    UpdateStatusText();
    PaintShownWindows();
    // 10.
    State().changedDuringStartUp = false;
    State().connected = ConnectAtStart();
    // 11.
    if (State().connected) ReloadPages();
    // 12.
    if (State().changedDuringStartUp) State().connected = true;
    // 13.
    ApplyControlMode();
    // 14. The focus goes where the toolkit puts it in a new window: the first control, the tabs.
    tabBar_->setFocus();
}

LutEditorPort& CZadiZavuDlg::LutPort() { return *lutEditors_; }

bool CZadiZavuDlg::ConnectAtStart() {
    if (!core_.channel.Reopen()) {
        core_.Sink().Show("Failed to initialize!", "", MsgIcon::Warning);
        return false;
    }
    return core_.identity.IdentifyModel();
}

void CZadiZavuDlg::LayoutTabs() {
    const bool factory = core_.factoryMode.IsOn();
    {
        const QSignalBlocker blocker(tabBar_);
        while (tabBar_->count() > 0) tabBar_->removeTab(0);
        for (CTabSheetDialog* page : pages_) {
            if ((factory || !page->FactoryOnly()) && page->Index() != kHiddenPageIndex) {
                const int tab = tabBar_->addTab(page->Caption());
                tabBar_->setTabData(tab, page->Index());
            }
        }
        tabBar_->setCurrentIndex(0);
    }
    // Page 0 is the one shown after every layout, whatever was shown before.
    if (!pages_.empty()) stack_->setCurrentWidget(pages_.front());
}

void CZadiZavuDlg::OnTabChanged(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(pages_.size())) return;
    const int page = tabBar_->tabData(tabIndex).toInt();
    if (page >= 0 && page < static_cast<int>(pages_.size())) stack_->setCurrentWidget(pages_[page]);
}

int CZadiZavuDlg::CurrentPageIndex() const {
    auto* page = qobject_cast<CTabSheetDialog*>(stack_->currentWidget());
    return page ? page->Index() : -1;
}

QWidget* CZadiZavuDlg::ControlWidget(int ctrlId) const {
    return binder_ ? binder_->Widget(ctrlId) : nullptr;
}

void CZadiZavuDlg::ApplyControlMode() {
    LayoutTabs();
    // The menu itself, not only its title: enabling the window again must not revive it.
    utilityMenu_->setEnabled(core_.factoryMode.IsExactlyOne());
    menuBar()->update();
    Dispatcher().FlushChanges(ControlDispatcher::kWriteTimeoutMs);
    core_.table.CommitAll();
    comm_->UpdateFactoryControls();
}

void CZadiZavuDlg::SetStripPicture(int pictureId) {
    stripPicture_ = pictureId;
    strip_->ShowPicture(pictureId);
    UpdateStatusText();
}

void CZadiZavuDlg::UpdateStatusText() {
    const QString text = QString::fromStdString(status_->Text());
    if (statusText_->text() != text) statusText_->setText(text);
}

void CZadiZavuDlg::ReloadPages() {
    Reloader().ReloadAll();
    AfterReload();
}

void CZadiZavuDlg::AfterReload() {
    // Not after a pass that stopped (the camera is gone or the user wants it to end), nor for
    // a camera that may not know the ID command.
    if (core_.command.Passes().Stopped() || !core_.notifier.IsOnline() ||
        !core_.identity.IsSupportedModel())
        return;
    status_->ReadCameraId();
    UpdateStatusText();
}

bool CZadiZavuDlg::ConfirmExit() {
    if (State().exitWithoutAsking) return true;
    return core_.Sink().Show(kExitQuestion, kExitCaption, MsgIcon::Question, MsgButtons::YesNo) ==
           MsgAnswer::Yes;
}

void CZadiZavuDlg::ExitRequest() {
    if (!ConfirmExit()) return;
    closeConfirmed_ = true;
    close();
}

void CZadiZavuDlg::CloseWithoutAsking() {
    State().exitWithoutAsking = true;
    closeConfirmed_ = true;
    close();
}

void CZadiZavuDlg::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed_ && !ConfirmExit()) {
        event->ignore();
        return;
    }
    closeConfirmed_ = true;
    engineTimer_->stop();
    lineTimer_->stop();
    WindowPlacement::SaveAllShown();
    // Closed from inside a pass (its event loop turn): the pass ends after the request under
    // way and sends nothing more, so the program ends instead of querying on for minutes.
    if (core_.command.Passes().InPass()) core_.command.Passes().RequestExit();
    event->accept();
    emit Closed();
}

bool CZadiZavuDlg::BelongsToMe(QWidget* widget) const {
    if (!widget) return false;
    QWidget* top = widget->window();
    if (top == this) return true;
    // A list's drop-down part is a window of its own, inside one of our lists.
    if (top->windowType() == Qt::Popup) {
        ZzComboBox* list = ListOf(widget);
        return list && list->window() == this;
    }
    return false;
}

bool CZadiZavuDlg::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ShortcutOverride) {
        // An open drop-down part would close on Escape already at the shortcut stage, before
        // the key press arrives; take it there.
        auto* key = static_cast<QKeyEvent*>(event);
        ZzComboBox* list = ListOf(widget);
        if (key->key() == Qt::Key_Escape && list && list->DropDownOpen() && BelongsToMe(widget)) {
            TakeDropDownEntry(list, widget);
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A key nobody took travels up to the parents; the rules apply once, where it arrived.
    if (event == lastKeyEvent_ && lastKeyReceiver_ && widget == lastKeyReceiver_->parentWidget()) {
        lastKeyReceiver_ = widget;
        return false;
    }
    lastKeyEvent_ = event;
    lastKeyReceiver_ = widget;
    if (!BelongsToMe(widget)) return false;
    return HandleKey(widget, static_cast<QKeyEvent*>(event));
}

bool CZadiZavuDlg::AdvanceKeySequence(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (key->key() == Qt::Key_F12 && (mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier)) {
        keyArmed_ = true;
        keyPosition_ = 0;
        return true;
    }
    if (!keyArmed_ || IsModifierKey(key->key())) return false;
    const std::string code = core_.settings.FactoryAccessCode();
    if (keyPosition_ < static_cast<int>(code.size()) &&
        key->key() == static_cast<unsigned char>(code[keyPosition_])) {
        if (++keyPosition_ >= static_cast<int>(code.size())) {
            keyArmed_ = false;
            keyPosition_ = 0;
            core_.factoryMode.Toggle();
            ApplyControlMode();
            // The factory rows are read only in factory mode: re-read, so the factory page shows
            // the camera's values rather than the table's defaults.
            if (State().connected) ReloadPages();
        }
        // A letter of the sequence is no input: the field with the focus never sees it.
        return true;
    }
    keyArmed_ = false;
    keyPosition_ = 0;
    return false;
}

void CZadiZavuDlg::TakeDropDownEntry(ZzComboBox* list, QWidget* receiver) {
    // Closes the drop-down as Enter would: the highlighted entry is taken. The drop-down part
    // takes Enter at the shortcut stage, before the key press.
    QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &enter);
    if (list->DropDownOpen()) list->hidePopup();
}

bool CZadiZavuDlg::HandleKey(QWidget* receiver, QKeyEvent* key) {
    if (AdvanceKeySequence(key)) return true;
    const int k = key->key();
    if (!IsEnter(k) && k != Qt::Key_Escape) return false;
    // The menu bar in keyboard mode (after Alt) is a menu, not part of the dialog: Escape
    // leaves it and Enter opens the highlighted menu.
    if (qobject_cast<QMenuBar*>(receiver)) return false;

    ZzComboBox* list = ListOf(receiver);
    const bool listOpen = list && list->DropDownOpen();
    if (IsEnter(k)) {
        if (auto* edit = qobject_cast<QLineEdit*>(receiver)) {
            if (auto* field = qobject_cast<ZzLineEdit*>(edit)) binder_->CommitEdit(field->CtrlId());
            return true;
        }
        if (list) return !listOpen;  // an open drop-down takes Enter itself
        if (qobject_cast<QAbstractButton*>(receiver)) return true;
        return false;  // Enter never closes the window: it has no default action here
    }
    // Escape
    if (qobject_cast<QLineEdit*>(receiver) || qobject_cast<QAbstractButton*>(receiver)) return true;
    // A page is a dialog of its own: Escape there is its Cancel, which ends nothing.
    for (QWidget* w = receiver; w != nullptr && w != this; w = w->parentWidget())
        if (qobject_cast<CTabSheetDialog*>(w)) return true;
    if (list) {
        if (listOpen) TakeDropDownEntry(list, receiver);
        return true;
    }
    ExitRequest();
    return true;
}

}  // namespace zz
