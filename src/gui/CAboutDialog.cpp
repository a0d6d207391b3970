/*
 * Builds the About dialog, fills it from the camera and hands each user action to AboutSession or
 * UserIdEditor. Every control gets the object name "ctrl<id>", and Field looks fields up again by
 * that number. The constructor lays out the tool, camera, user ID and help areas, connects the
 * buttons, starts with the user ID locked, lists the help files of helpFolder_, then shows the
 * camera's data. Saving reads the text back out of the fields, so the widgets are the only copy of
 * what the user edited. Links and help files always go through opener_, whether it came from the
 * caller or is owned through ownOpener_.
 */
#include "gui/CAboutDialog.h"

#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "binding/Core.h"
#include "gui/ReturnKeySaves.h"
#include "gui/AppResources.h"
#include "gui/QtDocumentOpener.h"

namespace zz {

namespace {

// fromLatin1 maps each byte to one character, so camera text is shown byte for byte and never
// decoded as UTF-8.
QString Latin1(const std::string& text) { return QString::fromLatin1(text); }

}  // namespace

// An empty helpFolder is replaced by the working folder as it is at construction, so a later
// change of working folder does not move the help list.
CAboutDialog::CAboutDialog(Core& core, QWidget* parent, DocumentOpener* opener,
                           std::filesystem::path helpFolder)
    : StatusDialog(core, kStatusStripId, parent),
      session_(core.command, core.identity, core.Sink()),
      userId_(core.command, core.Sink()),
      opener_(opener),
      helpFolder_(helpFolder.empty() ? std::filesystem::current_path() : std::move(helpFolder)) {
    // With no opener given, the dialog makes and owns a QtDocumentOpener; opener_ points at
    // whichever is in use, so the rest of the code never checks for null.
    if (!opener_) {
        ownOpener_ = std::make_unique<QtDocumentOpener>();
        opener_ = ownOpener_.get();
    }
    setObjectName(QStringLiteral("CAboutDialog"));
    setWindowTitle(QStringLiteral("About This Control"));

    // The tool: icon, name, version, the maker's notice and web address.
    auto* icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(48, 48));
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("ctrl%1").arg(kTitleId));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is a quarter larger than the label's own font, e.g. 8 pt becomes 10 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("ctrl%1").arg(kVersionId));
    auto* notice = new QLabel(QString::fromLatin1(AboutSession::kMakerNotice), this);
    notice->setObjectName(QStringLiteral("ctrl%1").arg(kNoticeId));
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("ctrl%1").arg(kLinkId));
    const QString address = QString::fromLatin1(AboutSession::kMakerAddress);
    // The address is HTML-escaped because the label renders rich text, and it serves both as the
    // link target and as the visible text.
    link_->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; "
                                  "text-decoration:underline\">%1</a>")
                       .arg(address.toHtmlEscaped()));
    link_->setTextFormat(Qt::RichText);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Qt must not open the link itself: linkActivated goes to OnLinkClicked, which opens it
    // through opener_, so a caller-supplied opener sees every click.
    link_->setOpenExternalLinks(false);
    const QPixmap hand = Picture(kPictureHandCursor);
    // Falls back to Qt's pointing hand when picture 400 cannot be loaded; a custom cursor uses its
    // top-left corner as hot spot.
    link_->setCursor(hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 0, 0));
    connect(link_, &QLabel::linkActivated, this, [this] { OnLinkClicked(); });
    auto* toolText = new QVBoxLayout;
    toolText->setSpacing(2);
    for (QLabel* label : {title, version, notice, link_}) toolText->addWidget(label);
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(icon, 0, Qt::AlignTop);
    toolRow->addSpacing(8);
    toolRow->addLayout(toolText, 1);

    // The camera's identity data.
    auto* camera = new QGroupBox(QStringLiteral("Camera"), this);
    auto* grid = new QGridLayout(camera);
    // Each row holds up to two label/field pairs, label in column and field in column + 1, so the
    // grid has pairs in columns 0/1 and 2/3.
    auto addRow = [&](int row, int column, const char* label, QWidget* field) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), camera), row, column);
        grid->addWidget(field, row, column + 1);
    };
    addRow(0, 0, "Firmware Version", AddField(kFirmwareId));
    addRow(1, 0, "Model Name", AddField(kModelNameId));
    addRow(2, 0, "Camera ID", AddField(kCameraIdId));
    addRow(0, 2, "FPGA Version", AddField(kFpgaId));
    addRow(1, 2, "XML Version", AddField(kXmlVersionId));
    auto* deviceVersion = new QHBoxLayout;
    deviceVersion->setSpacing(2);
    for (size_t i = 0; i < kDeviceVersionIds.size(); ++i) {
        // A "." label goes before every piece but the first, so the four pieces read like a dotted
        // version.
        if (i) deviceVersion->addWidget(new QLabel(QStringLiteral("."), camera));
        QLineEdit* piece = AddField(kDeviceVersionIds[i]);
        // The pieces are made editable here, but whether they can be used at all is decided by the
        // factory-mode check at the end of the constructor.
        piece->setReadOnly(false);
        piece->setAlignment(Qt::AlignCenter);
        // Wide enough for three digits plus 14 px of frame and margin.
        piece->setFixedWidth(piece->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14);
        deviceVersion->addWidget(piece);
    }
    saveDeviceVersion_ = MakeButton(kSaveDeviceVersionId, QStringLiteral("Save Dev Ver"));
    deviceVersion->addSpacing(6);
    deviceVersion->addWidget(saveDeviceVersion_);
    deviceVersion->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Device Version"), camera), 3, 0);
    grid->addLayout(deviceVersion, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 90);

    // The user ID, protected until the user asks to edit it.
    auto* user = new QGroupBox(QStringLiteral("User ID"), this);
    auto* userGrid = new QGridLayout(user);
    // Editable text, but OnProtectUserId disables the field until the user picks "Enable To Edit
    // User ID".
    QLineEdit* userIdEdit = AddField(kUserIdId);
    userIdEdit->setReadOnly(false);
    saveUserId_ = MakeButton(kSaveUserIdId, QStringLiteral("Save User ID"));
    protect_ = new QRadioButton(QStringLiteral("Protect User ID"), user);
    protect_->setObjectName(QStringLiteral("ctrl%1").arg(kProtectId));
    enableEdit_ = new QRadioButton(QStringLiteral("Enable To Edit User ID"), user);
    enableEdit_->setObjectName(QStringLiteral("ctrl%1").arg(kEnableEditId));
    userGrid->addWidget(new QLabel(QStringLiteral("User ID"), user), 0, 0);
    userGrid->addWidget(userIdEdit, 0, 1, 1, 2);
    userGrid->addWidget(saveUserId_, 0, 3);
    userGrid->addWidget(protect_, 1, 1);
    userGrid->addWidget(enableEdit_, 1, 2);
    userGrid->setColumnStretch(2, 1);

    // Help files.
    auto* help = new QGroupBox(QStringLiteral("Help"), this);
    auto* helpRow = new QHBoxLayout(help);
    helpFiles_ = new QComboBox(help);
    helpFiles_->setObjectName(QStringLiteral("ctrl%1").arg(kHelpFileListId));
    helpFiles_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    helpFiles_->setMinimumContentsLength(24);
    QPushButton* view = MakeButton(kViewHelpFileId, QStringLiteral("View Help File"));
    helpRow->addWidget(new QLabel(QStringLiteral("Help File"), help));
    helpRow->addWidget(helpFiles_, 1);
    helpRow->addWidget(view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addLayout(toolRow);
    layout->addSpacing(6);
    layout->addWidget(camera);
    layout->addWidget(user);
    layout->addWidget(help);
    AddClosingRows(layout);

    connect(protect_, &QRadioButton::clicked, this, &CAboutDialog::OnProtectUserId);
    connect(enableEdit_, &QRadioButton::clicked, this, &CAboutDialog::OnEnableUserId);
    connect(saveUserId_, &QPushButton::clicked, this, &CAboutDialog::OnSaveUserId);
    // Return in the user ID field saves only while the save button is enabled, i.e. only after the
    // user unlocked editing.
    new ReturnKeySaves(userIdEdit, [this] {
        if (saveUserId_->isEnabled()) OnSaveUserId();
    });
    connect(saveDeviceVersion_, &QPushButton::clicked, this, &CAboutDialog::OnSaveDeviceVersion);
    connect(view, &QPushButton::clicked, this, &CAboutDialog::OnViewHelpFile);

    // Initialisation, in the window's order.
    JoinLists();
    // Starts in the protected state, with both radio buttons set explicitly.
    OnProtectUserId();
    title->setText(QString::fromLatin1(AboutSession::kTitle));
    version->setText(QStringLiteral("Version: ") + QString::fromLatin1(AboutSession::kVersion));
    for (const std::string& name : AboutSession::HelpFiles(helpFolder_))
        helpFiles_->addItem(QString::fromStdString(name));
    // Selects the first help file, or nothing when the folder has none; index -1 later makes
    // OnViewHelpFile pass an empty name.
    helpFiles_->setCurrentIndex(helpFiles_->count() > 0 ? 0 : -1);
    // ShowInfo writes every field, so the blank AboutInfo is entirely replaced by the camera's
    // answer.
    ShowInfo(AboutInfo{});
    ShowInfo(session_.Read());
    // The device version is editable only in factory control mode, as it was when opened.
    const bool factory = core.factoryMode.IsOn();
    for (int id : kDeviceVersionIds) Field(id)->setEnabled(factory);
    saveDeviceVersion_->setVisible(factory);
}

CAboutDialog::~CAboutDialog() = default;

QLineEdit* CAboutDialog::AddField(int ctrlId) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("ctrl%1").arg(ctrlId));
    // Fields start read-only; only the device version pieces and the user ID field turn this off.
    field->setReadOnly(true);
    return field;
}

QLineEdit* CAboutDialog::Field(int ctrlId) const { return Control<QLineEdit>(ctrlId); }

void CAboutDialog::ShowInfo(const AboutInfo& info) {
    Field(kFirmwareId)->setText(Latin1(info.firmware));
    Field(kModelNameId)->setText(Latin1(info.modelName));
    Field(kCameraIdId)->setText(Latin1(info.cameraId));
    Field(kFpgaId)->setText(Latin1(info.fpga));
    Field(kUserIdId)->setText(Latin1(info.userId));
    for (size_t i = 0; i < kDeviceVersionIds.size(); ++i)
        Field(kDeviceVersionIds[i])->setText(Latin1(info.deviceVersion[i]));
    Field(kXmlVersionId)->setText(Latin1(info.xmlVersion));
}

void CAboutDialog::OnProtectUserId() {
    // Both radio buttons are set by hand, so the pair stays consistent when these handlers are
    // called from code rather than by a click.
    Field(kUserIdId)->setEnabled(false);
    saveUserId_->setEnabled(false);
    protect_->setChecked(true);
    enableEdit_->setChecked(false);
}

void CAboutDialog::OnEnableUserId() {
    Field(kUserIdId)->setEnabled(true);
    saveUserId_->setEnabled(true);
    enableEdit_->setChecked(true);
    protect_->setChecked(false);
}

void CAboutDialog::OnSaveUserId() {
    // toLatin1 turns characters outside Latin-1 into '?'. Save runs the length and
    // control-character checks and reports the outcome itself, so its result is not needed here.
    userId_.Save(Field(kUserIdId)->text().toLatin1().toStdString());
}

void CAboutDialog::OnSaveDeviceVersion() {
    std::array<std::string, 4> pieces;
    for (size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = Field(kDeviceVersionIds[i])->text().trimmed().toLatin1().toStdString();
    session_.SaveDeviceVersion(pieces);
}

void CAboutDialog::OnViewHelpFile() {
    const std::string selected =
        helpFiles_->currentIndex() < 0 ? std::string() : helpFiles_->currentText().toStdString();
    session_.ViewHelpFile(selected, helpFolder_, *opener_);
}

void CAboutDialog::OnLinkClicked() { opener_->OpenUrl(AboutSession::kMakerAddress); }

}  // namespace zz
