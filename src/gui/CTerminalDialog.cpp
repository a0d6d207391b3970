/*
 * A terminal window with a command line, a traffic list and five buttons, all placed by hand in
 * PlaceControls from the current size. Sending, saving and replaying a command file go through the
 * session member, which is built over the core's channel, settings, sink and pump. Its log reports
 * additions, drops and clears back through OnEntryAppended, OnOldestDropped and OnCleared, which
 * mirror them in the list. The constructor joins the notifier and lock lists; the destructor
 * leaves them and detaches the log view and the command-text listener.
 */
#include "gui/CTerminalDialog.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "binding/Core.h"
#include "gui/AppResources.h"
#include "gui/QtFileChooser.h"
#include "gui/StatusStripLabel.h"
#include "gui/TrafficList.h"

namespace zz {

namespace {

const char* const kCaption = "RS-232C TERMINAL";

// Client-area rectangles as left, top, right, bottom.
QRect Rect(int left, int top, int right, int bottom) {
    // Negative sizes are clamped to 0, so a window shrunk below a control's span gives an empty
    // rectangle rather than a negative one.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

CTerminalDialog::CTerminalDialog(Core& core, QWidget* parent)
    : QDialog(parent),
      core_(core),
      session_(core.channel, core.settings, core.Sink(), core.Pump(), log_) {
    EnsureResources();
    setObjectName(QStringLiteral("CTerminalDialog"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setModal(false);
    setSizeGripEnabled(true);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ctrl%1").arg(kCommandEditId));
    list_ = new TrafficList(this);
    list_->setObjectName(QStringLiteral("ctrl%1").arg(kListId));
    // With no focus on the list, Tab moves only between the command line and the buttons.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab order follows creation: the command line, then the buttons top to bottom.
    QPushButton* closeButton = AddButton(kCloseId, "Close");
    QPushButton* send = AddButton(kSendId, "Send");
    QPushButton* clear = AddButton(kClearId, "Clear");
    QPushButton* save = AddButton(kSaveId, "Save");
    QPushButton* read = AddButton(kReadId, "Read");
    // Because every button has auto-default off, Send stays the default even while another button
    // has the focus.
    send->setDefault(true);  // Enter sends
    strip_ = new StatusStripLabel(kStatusStripId, this);

    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
    connect(send, &QPushButton::clicked, this, &CTerminalDialog::OnSend);
    connect(clear, &QPushButton::clicked, this, &CTerminalDialog::OnClear);
    connect(save, &QPushButton::clicked, this, &CTerminalDialog::OnSave);
    connect(read, &QPushButton::clicked, this, &CTerminalDialog::OnRead);

    // The Qt chooser is kept as the fallback that SetFileChooser(nullptr) restores.
    qtChooser_ = std::make_unique<QtFileChooser>(this);
    session_.SetFileChooser(qtChooser_.get());
    // When the session changes its command text, the listener copies the new text into the line
    // edit.
    session_.SetCommandTextListener(
        [this](const std::string& text) { edit_->setText(QString::fromLatin1(text)); });
    log_.SetView(this);

    // Small enough to tuck away, large enough that no control folds over another.
    setMinimumSize(200, 150);
    resize(620, 420);
    // Geometry is set by hand, so the controls are placed now rather than waiting for the first
    // resize event.
    PlaceControls();

    // Initialisation: the strip takes the current picture as the window joins.
    SetStripPicture(kPictureOffline);
    core_.notifier.Register(*this);
    core_.windowLocks.Register(*this);
    edit_->setText(QString::fromLatin1(session_.CommandText()));
}

CTerminalDialog::~CTerminalDialog() {
    core_.notifier.Unregister(*this);
    core_.windowLocks.Unregister(*this);
    log_.SetView(nullptr);
    session_.SetCommandTextListener(nullptr);
}

QPushButton* CTerminalDialog::AddButton(int ctrlId, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    button->setAutoDefault(false);
    return button;
}

QPushButton* CTerminalDialog::Button(int ctrlId) const {
    return findChild<QPushButton*>(QStringLiteral("ctrl%1").arg(ctrlId));
}

// raise and activateWindow bring a window that is already open but covered to the front.
void CTerminalDialog::ShowWindow() {
    show();
    raise();
    activateWindow();
}

void CTerminalDialog::SetFileChooser(FileChooser* chooser) {
    session_.SetFileChooser(chooser ? chooser : qtChooser_.get());
}

void CTerminalDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
}

void CTerminalDialog::PlaceControls() {
    const int w = width();
    const int h = height();
    // Example at 620 by 420: the edit and list span x 10 to 540, the buttons x 550 to 610 in
    // 24-pixel steps, and the list ends at y 400, above the strip at y 408 to 416.
    edit_->setGeometry(Rect(10, 10, w - 80, 30));
    list_->setGeometry(Rect(10, 42, w - 80, h - 20));
    Button(kCloseId)->setGeometry(Rect(w - 70, 10, w - 10, 30));
    Button(kSendId)->setGeometry(Rect(w - 70, 34, w - 10, 54));
    Button(kClearId)->setGeometry(Rect(w - 70, 58, w - 10, 78));
    Button(kSaveId)->setGeometry(Rect(w - 70, 82, w - 10, 102));
    Button(kReadId)->setGeometry(Rect(w - 70, 106, w - 10, 126));
    strip_->setGeometry(Rect(4, h - 12, w - 4, h - 4));
    update();
}

void CTerminalDialog::OnSend() {
    // toLatin1 replaces characters outside Latin-1 before the text reaches the session.
    session_.SetCommandText(edit_->text().toLatin1().toStdString());
    session_.Send();
    // The command stays for the next send.
    edit_->setText(QString::fromLatin1(session_.CommandText()));
}

void CTerminalDialog::OnRead() {
    QPushButton* read = Button(kReadId);
    // The replay lets other events run between lines; a second replay must not start inside it.
    read->setEnabled(false);
    session_.ReadCommandFile();
    // The button is enabled again only after the replay call has returned.
    read->setEnabled(true);
}

void CTerminalDialog::OnSave() { session_.SaveList(); }

// Only the log is cleared here; the list empties through the OnCleared callback.
void CTerminalDialog::OnClear() { log_.Clear(); }

void CTerminalDialog::SetStripPicture(int pictureId) {
    stripPicture_ = pictureId;
    strip_->ShowPicture(pictureId);
}

void CTerminalDialog::OnEntryAppended(const std::string& entry) {
    // Each log entry is appended in the same Latin-1 decoding used for the command line.
    list_->Append(QString::fromLatin1(entry));
}

void CTerminalDialog::OnOldestDropped() { list_->DropOldest(); }

void CTerminalDialog::OnCleared() { list_->Clear(); }

}  // namespace zz
