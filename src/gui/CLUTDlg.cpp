/*
 * Builds the LUT window at fixed pixel positions and links it to the core. The buttons call the
 * LutTransfer for camera reads and writes, or the LutEditor for local edits, and the editor calls
 * back through RepaintGraph and DrawCurveNow to refresh the graph and the mode text. The
 * constructor joins the notifier and window-lock lists and makes the window the editor's view. The
 * destructor clears the view first, then releases the progress owner and leaves both lists.
 * Buttons are named "ctrl<id>" so that Button can find them by id.
 */
#include "gui/CLUTDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "binding/Core.h"
#include "gui/AppResources.h"
#include "gui/LutGraph.h"
#include "gui/QtBusyCursor.h"
#include "gui/StatusStripLabel.h"
#include "platform/CProgressBarDialog.h"

namespace zz {

namespace {

constexpr int kWidth = 770;
constexpr int kHeight = 386;

// Word wrap is on, so a longer text such as the usage lines wraps inside its fixed rectangle
// rather than running past it.
QLabel* AddText(QWidget* parent, const char* text, QRect where,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(where);
    label->setAlignment(align);
    label->setWordWrap(true);
    return label;
}

QGroupBox* AddGroup(QWidget* parent, const char* title, QRect where) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setGeometry(where);
    return group;
}

}  // namespace

CLUTDlg::CLUTDlg(Core& core, int channel, CProgressBarDialog& progress, QWidget* parent)
    : QDialog(parent), core_(core), progress_(progress), editor_(channel), owner_(this) {
    EnsureResources();
    setObjectName(QStringLiteral("CLUTDlg%1").arg(channel));
    setWindowTitle(QStringLiteral("LUT Setting"));
    setModal(false);
    setFixedSize(kWidth, kHeight);

    // Below: how the mouse edits the curve.
    AddGroup(this, "Usage Descritption", QRect(8, 304, kWidth - 16, 64));
    AddText(this, "Left click on the line: adds an edit point.", QRect(20, 326, 240, 34));
    AddText(this, "Right click on an edit point: deletes it.", QRect(270, 326, 230, 34));
    AddText(this, "Left-button drag on an edit point: moves the line.", QRect(510, 326, 240, 34));

    // The graph with its fixed axis labels: output level on the left, entry index below.
    const QPoint origin(lutgraph::kLeft, lutgraph::kTop);
    // The axis labels are 16 pixels high and centred on origin y, y + 128 and y + 256, so output
    // levels 4095, 2048 and 0 span 256 pixels of the graph. The index labels sit 260 pixels below
    // the origin, under that baseline.
    graph_ = new LutGraph(editor_, origin, this);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    AddText(this, "4095", QRect(118, origin.y() - 8, 36, 16), right);
    AddText(this, "2048", QRect(118, origin.y() + 120, 36, 16), right);
    AddText(this, "0", QRect(118, origin.y() + 248, 36, 16), right);
    AddText(this, "0", QRect(origin.x() - 4, origin.y() + 260, 20, 16), Qt::AlignCenter);
    AddText(this, "16", QRect(origin.x() + 118, origin.y() + 260, 20, 16), Qt::AlignCenter);
    AddText(this, "31", QRect(origin.x() + 238, origin.y() + 260, 20, 16), Qt::AlignCenter);

    // Right: the operations, the edit-point conversion and the mode.
    AddGroup(this, "Operation", QRect(432, 8, 330, 146));
    AddButton(kReadId, "Read Table Data", QRect(444, 30, 150, 26));
    AddButton(kWriteId, "Write Table Data", QRect(600, 30, 150, 26));
    AddButton(kWriteAllId, "Write This Setting To All Other Color Tables", QRect(444, 62, 306, 26));
    AddButton(kClearId, "Clear Table Data", QRect(444, 94, 150, 26));

    AddGroup(this, "Change To Edit Mode", QRect(432, 160, 330, 72));
    AddText(this, "Edit Point\nCount To Add", QRect(444, 180, 100, 40));
    spin_ = new QSpinBox(this);
    spin_->setObjectName(QStringLiteral("ctrl%1").arg(kSpinId));
    // The buddy edit: shows the number, changed through the arrows only.
    if (auto* buddy = spin_->findChild<QLineEdit*>()) {
        buddy->setObjectName(QStringLiteral("ctrl%1").arg(kSpinBuddyId));
        buddy->setReadOnly(true);
    }
    spin_->setGeometry(548, 186, 56, 26);
    AddButton(kConvertId, "Convert Editable", QRect(612, 186, 138, 26));

    AddGroup(this, "Current Mode Status", QRect(432, 238, 330, 46));
    modeText_ = AddText(this, "", QRect(444, 258, 300, 20));
    modeText_->setObjectName(QStringLiteral("ctrl%1").arg(kModeTextId));

    // The strip runs 8 pixels high along the bottom edge, with a 4-pixel margin on each side.
    strip_ = new StatusStripLabel(kStatusStripId, this);
    strip_->setGeometry(4, kHeight - 12, kWidth - 8, 8);

    // busy_ must exist before transfer_ takes its pointer. Because it is declared first, it is
    // also destroyed after transfer_.
    busy_ = std::make_unique<QtBusyCursor>();
    transfer_ = std::make_unique<LutTransfer>(core_.command, core_.windowLocks, progress_,
                                              core_.Pump(), busy_.get());

    connect(Button(kReadId), &QPushButton::clicked, this, &CLUTDlg::OnReadTableData);
    connect(Button(kWriteId), &QPushButton::clicked, this, &CLUTDlg::OnWriteTableData);
    connect(Button(kWriteAllId), &QPushButton::clicked, this, &CLUTDlg::OnWriteToAllTables);
    connect(Button(kClearId), &QPushButton::clicked, this, &CLUTDlg::OnClearTableData);
    connect(Button(kConvertId), &QPushButton::clicked, this, &CLUTDlg::OnConvertEditable);

    // Initialisation: join both lists, then the editor's own steps.
    SetStripPicture(core_.notifier.Picture());
    core_.notifier.Register(*this);
    core_.windowLocks.Register(*this);
    // The view is set before Initialise, so any view call made during initialisation reaches this
    // window. The title is then replaced by the channel's caption.
    editor_.SetView(this);
    setWindowTitle(QString::fromStdString(LutEditor::CaptionFor(channel)));
    editor_.Initialise();
    // The range is set before the value so setValue is not clamped to QSpinBox's default range.
    // The valueChanged connection comes after, so the initial value is not sent back into the
    // editor.
    spin_->setRange(LutEditor::kSpinMin, LutEditor::kSpinMax);
    spin_->setValue(editor_.SpinPosition());
    connect(spin_, &QSpinBox::valueChanged, this,
            [this](int value) { editor_.SetSpinPosition(value); });
    RepaintGraph();
}

CLUTDlg::~CLUTDlg() {
    // The view is cleared first, so the editor can make no call into a window that is being torn
    // down. OwnerGone then detaches this owner from the shared progress window, which outlives the
    // dialog.
    editor_.SetView(nullptr);
    progress_.OwnerGone(owner_);
    core_.notifier.Unregister(*this);
    core_.windowLocks.Unregister(*this);
}

QPushButton* CLUTDlg::AddButton(int ctrlId, const char* text, QRect where) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    // Auto-default is off, so a focused button never takes Enter; keyPressEvent swallows Enter
    // anyway.
    button->setAutoDefault(false);
    button->setGeometry(where);
    return button;
}

// The lookup is by object name and type, so an id given to a non-button widget (kSpinId,
// kModeTextId) returns nullptr.
QPushButton* CLUTDlg::Button(int ctrlId) const {
    return findChild<QPushButton*>(QStringLiteral("ctrl%1").arg(ctrlId));
}

void CLUTDlg::OnReadTableData() { transfer_->ReadLutFromCamera(editor_, owner_); }

void CLUTDlg::OnWriteTableData() {
    transfer_->WriteLutToCamera(editor_, owner_, editor_.Channel());
}

void CLUTDlg::OnWriteToAllTables() { transfer_->WriteToAllChannels(editor_, owner_); }

void CLUTDlg::OnClearTableData() { editor_.ClearTableData(); }

void CLUTDlg::OnConvertEditable() {
    // The shown count is passed again right before converting, so the conversion always uses the
    // number the spinner displays.
    editor_.SetSpinPosition(spin_->value());
    editor_.ConvertEditable();
}

void CLUTDlg::SetStripPicture(int pictureId) {
    stripPicture_ = pictureId;
    strip_->ShowPicture(pictureId);
}

void CLUTDlg::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing here (the window stays); Escape hides it as closing does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// update() only queues a paint, which Qt may merge with others.
void CLUTDlg::RepaintGraph() {
    modeText_->setText(QString::fromLatin1(LutModeText(editor_.Mode())));
    graph_->update();
}

void CLUTDlg::DrawCurveNow() {
    modeText_->setText(QString::fromLatin1(LutModeText(editor_.Mode())));
    // repaint() paints before returning, for callers that need the curve on screen at once rather
    // than on the next event-loop pass.
    graph_->repaint();
}

}  // namespace zz
