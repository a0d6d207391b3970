/*
 * Lets the user edit the camera ID in one single-character box per character. The ID is read
 * through CameraIdEditor when the dialog opens and written back by OnSave. Typing moves the focus
 * forward, Paste in any box spreads the clipboard over that box and those after it, and Return
 * saves while Save is shown. Whether Save is shown is decided once, at construction, by
 * CameraIdEditor::CanSave.
 */
#include "gui/CCommunicationDialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "binding/Core.h"
#include "gui/AppResources.h"
#include "gui/CZadiZavuDlg.h"
#include "gui/CameraFileActions.h"
#include "gui/QtFileChooser.h"
#include "gui/StatusStripLabel.h"
#include "gui/TrafficList.h"
#include "dialogs/TrafficLogHub.h"
#include "platform/FileChooser.h"

namespace zz {

namespace {

// The last category is this tool's own addition (serial device servers and ser2net).
const char* const kCategories[] = {"Com Port", "Camera Link spec. 2000", "Camera Link spec. 2001",
                                   "Camera Link spec. ver.1.1", "Network (RFC 2217)"};
// The order matches the baud list's indices, which are exchanged with session_ through ChooseBaud
// and BaudIndex.
const char* const kBaudTexts[] = {"9600bps", "19200bps", "38400bps", "57600bps", "115200bps"};
const char* const kUserSets[] = {"Default", "UserSet1", "UserSet2", "UserSet3"};

// Every control is named "ctrl<id>" so Control can find it again by its number.
QString IdName(int ctrlId) { return QStringLiteral("ctrl%1").arg(ctrlId); }

// Buttons in a dialog take Enter by default; here Enter must not press any of them.
QPushButton* MakeButton(const char* text, int ctrlId, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(IdName(ctrlId));
    // Both flags are cleared, so no button becomes the one Enter presses.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QComboBox* MakeList(int ctrlId, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(IdName(ctrlId));
    return list;
}

}  // namespace

// session_ is given core_ and progressOwner_. Members are built in declaration order, so both must
// be declared before session_. The dialog has no Qt parent; CreateWindow ties it to the main
// window instead.
CCommunicationDialog::CCommunicationDialog(CZadiZavuDlg& window, CameraFileActions* files,
                                           FileChooser* chooser)
    : QDialog(nullptr),
      window_(window),
      core_(window.GetCore()),
      files_(files),
      chooser_(chooser),
      progressOwner_(this),
      session_(core_, window.State(), window.Reloader(), window.Progress(), progressOwner_) {
    // Same pattern as for files: without a caller's chooser, the dialog owns a QtFileChooser and
    // chooser_ points at it.
    if (!chooser_) {
        ownChooser_ = std::make_unique<QtFileChooser>(this);
        chooser_ = ownChooser_.get();
    }
    setObjectName(QStringLiteral("CCommunicationDialog"));
    setWindowTitle(QStringLiteral("Communication"));
    setWindowIcon(ApplicationIcon());
    BuildControls();
    session_.Messages().SetView(this);
    // The session reaches the main window only through these hooks: control-mode changes, reloads,
    // and its own Refresh requests.
    session_.SetControlModeHook([this] { window_.ApplyControlMode(); });
    session_.SetChangeListener([this] { Refresh(); });
    session_.SetReloadedHook([this] { window_.AfterReload(); });

    // The message list shows every sent and received line, bare, in traffic order.
    traffic_ = dynamic_cast<TrafficLogHub*>(core_.channel.Log());
    if (traffic_)
        traffic_->SetMessageSink([this](const std::string& line) { AppendMessage(line); });
}

CCommunicationDialog::~CCommunicationDialog() {
    // The main window clears the channel's log when it goes; only a hub still in place is ours
    // to detach from.
    if (traffic_ && core_.channel.Log() == traffic_) traffic_->SetMessageSink(nullptr);
    // Detaching the view first keeps the message store from calling back into a dialog that is
    // being destroyed.
    session_.Messages().SetView(nullptr);
    // Only a window that went through CreateWindow was registered, so only then is there anything
    // to unregister.
    if (registered_) {
        core_.notifier.Unregister(*this);
        core_.windowLocks.Unregister(*this);
    }
    window_.Progress().OwnerGone(progressOwner_);
    // Clears the main window's pointer to this dialog, so it will not reach the destroyed window.
    window_.SetCommunicationDialog(nullptr);
}

void CCommunicationDialog::BuildControls() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 0);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);

    // Line Status
    auto* lineGroup = new QGroupBox(QStringLiteral("Line Status"), this);
    auto* lineLayout = new QHBoxLayout(lineGroup);
    lineIcon_ = new QLabel(lineGroup);
    lineIcon_->setObjectName(IdName(kLineIconId));
    lineIcon_->setFixedSize(32, 32);
    lineIcon_->setScaledContents(true);
    lineText_ = new QLabel(QStringLiteral("Offline"), lineGroup);
    lineText_->setObjectName(IdName(kLineTextId));
    QFont bold = lineText_->font();
    bold.setBold(true);
    lineText_->setFont(bold);
    lineLayout->addWidget(lineIcon_);
    lineLayout->addWidget(lineText_, 1);
    left->addWidget(lineGroup);
    // Draws the offline picture and text before anything is known about the line.
    OnOnlineStatusChanged(false);

    // Communication Port
    auto* portGroup = new QGroupBox(QStringLiteral("Communication Port"), this);
    auto* portLayout = new QGridLayout(portGroup);
    category_ = MakeList(kCategoryId, portGroup);
    for (const char* text : kCategories) category_->addItem(QString::fromLatin1(text));
    port_ = MakeList(kPortId, portGroup);
    // The template's entries, until the list is filled from the channel.
    for (int i = 1; i <= 16; ++i) port_->addItem(QStringLiteral("COM%1").arg(i));
    port_->setMinimumContentsLength(12);
    port_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    address_ = new QLineEdit(portGroup);
    address_->setObjectName(IdName(kNetworkAddressId));
    address_->setPlaceholderText(QStringLiteral("host:port"));
    address_->setToolTip(QStringLiteral(
        "ser2net or a serial device server: HOST:PORT or rfc2217://HOST:PORT (the baud rate is "
        "set on the far port), tcp://HOST:PORT (raw; the server's rate), [IPv6]:PORT"));
    // The address entry shares the port list's grid cell (1, 1); Refresh shows one or the other
    // according to the category.
    address_->setVisible(false);
    portDevice_ = new QLabel(portGroup);
    portDevice_->setObjectName(IdName(kPortDeviceId));
    portDevice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette muted = portDevice_->palette();
    // The device line is drawn in the palette's placeholder colour, so it reads as a hint rather
    // than a value.
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    portDevice_->setPalette(muted);
    auto_ = MakeButton("Auto", kAutoId, portGroup);
    baudLabel_ = new QLabel(QStringLiteral("Baud Rate"), portGroup);
    baudLabel_->setObjectName(IdName(kBaudLabelId));
    baud_ = MakeList(kBaudId, portGroup);
    for (const char* text : kBaudTexts) baud_->addItem(QString::fromLatin1(text));
    portLayout->addWidget(new QLabel(QStringLiteral("Category"), portGroup), 0, 0);
    portLayout->addWidget(category_, 0, 1, 1, 2);
    portLayout->addWidget(new QLabel(QStringLiteral("Port"), portGroup), 1, 0);
    portLayout->addWidget(port_, 1, 1);
    portLayout->addWidget(address_, 1, 1);
    portLayout->addWidget(auto_, 1, 2);
    portLayout->addWidget(portDevice_, 2, 1, 1, 2);
    portLayout->addWidget(baudLabel_, 3, 0);
    portLayout->addWidget(baud_, 3, 1);
    portLayout->setColumnStretch(1, 1);
    left->addWidget(portGroup);

    // Files
    auto* fileGroup = new QGroupBox(QStringLiteral("Files"), this);
    auto* fileLayout = new QHBoxLayout(fileGroup);
    QPushButton* writeFile = MakeButton("Write To File...", kWriteCameraFileId, fileGroup);
    QPushButton* readFile = MakeButton("Read To FIle....", kReadCameraFileId, fileGroup);
    fileLayout->addWidget(writeFile);
    fileLayout->addWidget(readFile);
    left->addWidget(fileGroup);

    // User Set Control
    auto* userGroup = new QGroupBox(QStringLiteral("User Set Control"), this);
    auto* userLayout = new QHBoxLayout(userGroup);
    userSet_ = MakeList(kUserSetId, userGroup);
    for (const char* text : kUserSets) userSet_->addItem(QString::fromLatin1(text));
    store_ = MakeButton("Store", kStoreId, userGroup);
    // Disabled until Refresh asks session_.StoreEnabled.
    store_->setEnabled(false);
    load_ = MakeButton("Load", kLoadId, userGroup);
    userLayout->addWidget(userSet_, 1);
    userLayout->addWidget(store_);
    userLayout->addWidget(load_);
    left->addWidget(userGroup);

    // "Current Area": part of the template, never shown.
    auto* areaGroup = new QGroupBox(QStringLiteral("Current Area"), this);
    QPushButton* getArea = MakeButton("Get Area", kGetAreaId, areaGroup);
    auto* areaLabel = new QLabel(areaGroup);
    areaLabel->setObjectName(IdName(kAreaLabelId));
    getArea->setEnabled(false);
    areaLabel->setEnabled(false);
    areaGroup->hide();
    left->addStretch(1);

    // ZuzodovArer Message
    auto* messageGroup = new QGroupBox(QStringLiteral("ZuzodovArer Message"), this);
    auto* messageLayout = new QVBoxLayout(messageGroup);
    messages_ = new TrafficList(messageGroup);
    messages_->setObjectName(IdName(kMessageListId));
    messages_->setMinimumWidth(260);
    // The system's fixed-pitch font, so wire lines keep their column alignment.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    messages_->setFont(fixed);
    auto* messageButtons = new QHBoxLayout;
    QPushButton* saveMessages = MakeButton("Write To File", kSaveMessagesId, messageGroup);
    QPushButton* clear = MakeButton("Clear", kClearId, messageGroup);
    messageButtons->addStretch(1);
    messageButtons->addWidget(saveMessages);
    messageButtons->addWidget(clear);
    messageLayout->addWidget(messages_, 1);
    messageLayout->addLayout(messageButtons);
    columns->addWidget(messageGroup, 1);

    // The status strip along the bottom edge.
    strip_ = new StatusStripLabel(kStripId, this);
    strip_->FitToLayout();
    top->addSpacing(3);
    top->addWidget(strip_);
    SetStripPicture(kPictureOffline);

    // Only the user's choices act; the dialog's own selections do not.
    connect(category_, &QComboBox::activated, this, &CCommunicationDialog::OnCategoryChange);
    connect(port_, &QComboBox::activated, this, &CCommunicationDialog::OnPortChange);
    connect(address_, &QLineEdit::editingFinished, this,
            &CCommunicationDialog::OnNetworkAddressEntered);
    connect(baud_, &QComboBox::activated, this, &CCommunicationDialog::OnBaudChange);
    // currentIndexChanged also fires on programmatic changes, which is why Refresh blocks this
    // list's signals while it sets the index.
    connect(userSet_, &QComboBox::currentIndexChanged, this,
            &CCommunicationDialog::OnUserSetChange);
    connect(auto_, &QPushButton::clicked, this, &CCommunicationDialog::OnAuto);
    connect(writeFile, &QPushButton::clicked, this, &CCommunicationDialog::OnWriteCameraFile);
    connect(readFile, &QPushButton::clicked, this, &CCommunicationDialog::OnReadCameraFile);
    connect(store_, &QPushButton::clicked, this, &CCommunicationDialog::OnStore);
    connect(load_, &QPushButton::clicked, this, &CCommunicationDialog::OnLoad);
    connect(saveMessages, &QPushButton::clicked, this, &CCommunicationDialog::OnSaveMessages);
    connect(clear, &QPushButton::clicked, this, &CCommunicationDialog::OnClear);
    resize(720, 440);
}

QWidget* CCommunicationDialog::Control(int ctrlId) const {
    // findChild searches all descendants by name and gives null for a number no control carries.
    return findChild<QWidget*>(IdName(ctrlId));
}

void CCommunicationDialog::CreateWindow() {
    // created_ makes this a one-time step, so ShowWindow can call it on every show.
    if (created_) return;
    created_ = true;
    // Owned by the main window: it stays above it, as a companion window does.
    winId();
    if (QWindow* handle = windowHandle()) {
        window_.winId();
        handle->setTransientParent(window_.windowHandle());
    }
    // 1. Join the online state and the window lock lists.
    core_.notifier.Register(*this);
    core_.windowLocks.Register(*this);
    // registered_ tells the destructor that the two Unregister calls are needed.
    registered_ = true;
    // Register gave the strip the current picture; the line state follows it.
    OnOnlineStatusChanged(core_.notifier.IsOnline());
    // 2. to 6.
    session_.Initialize();
}

void CCommunicationDialog::ShowWindow() {
    if (!created_) CreateWindow();
    show();
    raise();
}

void CCommunicationDialog::UpdateFactoryControls() { session_.FactoryModeChanged(); }

void CCommunicationDialog::Refresh() {
    // The baud controls are enabled and visible only when the session says the baud rate is shown.
    const bool factory = session_.BaudShown();
    baudLabel_->setEnabled(factory);
    baud_->setEnabled(factory);
    baudLabel_->setVisible(factory);
    baud_->setVisible(factory);
    store_->setEnabled(session_.StoreEnabled());
    // Until the window is created the lists keep the template's entries.
    if (!created_) return;
    // The blockers last until the function returns, so setting the indices is never taken as a
    // user choice and does not re-enter the session.
    const QSignalBlocker categoryBlocker(category_);
    const QSignalBlocker baudBlocker(baud_);
    const QSignalBlocker userSetBlocker(userSet_);
    category_->setCurrentIndex(session_.Category());
    baud_->setCurrentIndex(session_.BaudIndex());
    userSet_->setCurrentIndex(session_.UserSet());
    ShowPortList();
    const bool network = session_.NetworkCategory();
    port_->setVisible(!network);
    address_->setVisible(network);
    // While the user is typing in the address entry, the stored address does not overwrite the
    // text.
    if (!address_->hasFocus()) address_->setText(QString::fromStdString(session_.NetworkAddress()));
    ShowPortDevice();
}

void CCommunicationDialog::OnOnlineStatusChanged(bool online) {
    // Every answered request reports the camera online; only a change is drawn.
    const int picture = online ? kPictureLineOnline : kPictureLineOffline;
    // Skips reloading the picture when the state has not changed.
    if (picture == linePicture_) return;
    linePicture_ = picture;
    lineIcon_->setPixmap(Picture(linePicture_));
    lineText_->setText(online ? QStringLiteral("Online") : QStringLiteral("Offline"));
}

void CCommunicationDialog::SetStripPicture(int pictureId) {
    stripPicture_ = pictureId;
    strip_->ShowPicture(pictureId);
}

void CCommunicationDialog::AppendMessage(const std::string& text) {
    session_.Messages().Append(text);
}

void CCommunicationDialog::OnMessageAppended(const std::string& entry) {
    // Wire text is 8-bit: every byte stays one character, whatever the camera sent.
    messages_->Append(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
}

void CCommunicationDialog::OnOldestMessageDropped() { messages_->DropOldest(); }

void CCommunicationDialog::OnMessagesCleared() { messages_->Clear(); }

QStringList CCommunicationDialog::Messages() const { return messages_->Lines(); }

void CCommunicationDialog::ShowPortList() {
    const std::vector<CommunicationPort>& ports = session_.Ports();
    const QSignalBlocker blocker(port_);
    // The list is cleared and refilled only when its names differ from the session's ports, so an
    // unchanged list keeps its entries and only its tips and colours are updated.
    bool same = port_->count() == static_cast<int>(ports.size());
    for (int i = 0; same && i < port_->count(); ++i)
        same = port_->itemText(i) == QString::fromStdString(ports[i].name);
    if (!same) {
        port_->clear();
        for (const CommunicationPort& port : ports)
            port_->addItem(QString::fromStdString(port.name));
    }
    // COM names without a device are no ports on Linux: muted, and their tip says so.
    const bool com = session_.Category() == kModeCom;
    const QBrush muted = port_->palette().brush(QPalette::Disabled, QPalette::Text);
    // Bounded by both counts in case the list and the session's ports differ in length.
    for (int i = 0; i < port_->count() && i < static_cast<int>(ports.size()); ++i) {
        const CommunicationPort& port = ports[i];
        QString tip;
        // Only the Com Port category gets tips: a present port shows its device, a port with no
        // device name says so, and a named but absent device says it does not exist. Other
        // categories clear the tip.
        if (com && port.present)
            tip = QStringLiteral("Device: %1").arg(QString::fromStdString(port.device));
        else if (com && port.device.empty())
            tip = QStringLiteral("No device");
        else if (com)
            tip = QStringLiteral("No device (%1 does not exist)")
                      .arg(QString::fromStdString(port.device));
        port_->setItemData(i, tip.isEmpty() ? QVariant() : QVariant(tip), Qt::ToolTipRole);
        // Absent COM ports take the disabled text colour; every other entry has its colour reset.
        port_->setItemData(i, com && !port.present ? QVariant(muted) : QVariant(),
                           Qt::ForegroundRole);
    }
    // The selection is taken from the session while the blocker is still active, so OnPortChange
    // does not run.
    port_->setCurrentIndex(session_.PortSelection());
}

void CCommunicationDialog::OnNetworkAddressEntered() {
    const std::string text = address_->text().trimmed().toStdString();
    // Leaving the entry unchanged opens nothing again.
    if (text.empty() || text == session_.NetworkAddress()) return;
    session_.ChooseNetworkAddress(text);
}

void CCommunicationDialog::ShowPortDevice() {
    const PortDeviceLine line = session_.DeviceLine();
    // The device line is hidden whenever the session says it should not be shown.
    portDevice_->setVisible(line.shown);
    portDevice_->setText(QString::fromStdString(line.text));
    portDevice_->setToolTip(QString::fromStdString(line.tip));
}

void CCommunicationDialog::OnCategoryChange(int index) { session_.ChooseCategory(index); }

void CCommunicationDialog::OnPortChange(int index) { session_.ChoosePort(index); }

void CCommunicationDialog::OnBaudChange(int index) { session_.ChooseBaud(index); }

void CCommunicationDialog::OnUserSetChange(int index) { session_.ChooseUserSet(index); }

void CCommunicationDialog::OnLoad() { session_.LoadUserSet(); }

void CCommunicationDialog::OnStore() { session_.StoreUserSet(); }

void CCommunicationDialog::OnAuto() { session_.AutoSearch(); }

void CCommunicationDialog::OnSaveMessages() { session_.SaveMessages(*chooser_); }

void CCommunicationDialog::OnClear() { session_.ClearMessages(); }

void CCommunicationDialog::OnWriteCameraFile() {
    // Without a CameraFileActions the main window handles the request as its own menu command.
    if (files_)
        files_->SaveAllData();
    else
        window_.OnMenuCommand(CZadiZavuDlg::kCmdSaveAllData);
}

void CCommunicationDialog::OnReadCameraFile() {
    // Same fallback as OnWriteCameraFile, using the main window's open command.
    if (files_)
        files_->OpenCameraFile();
    else
        window_.OnMenuCommand(CZadiZavuDlg::kCmdOpen);
}

}  // namespace zz
