#pragma once
// "About This Control": the tool's name and version, the camera's identity data, the user ID
// (editable once unprotected), the device version (editable in factory control mode), the
// help files of the working folder and the maker's web address.
#include <QString>
#include <array>
#include <filesystem>
#include <memory>

#include "dialogs/AboutSession.h"
#include "dialogs/UserIdEditor.h"
#include "gui/StatusDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zz {

class CAboutDialog : public StatusDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;
    static constexpr int kTitleId = 1000;
    static constexpr int kVersionId = 1002;
    static constexpr int kNoticeId = 1092;
    static constexpr int kLinkId = 1173;
    static constexpr int kFirmwareId = 1025;
    static constexpr int kModelNameId = 1027;
    static constexpr int kCameraIdId = 1026;
    static constexpr int kFpgaId = 1174;
    static constexpr int kXmlVersionId = 2634;
    static constexpr int kUserIdId = 1031;
    static constexpr int kSaveUserIdId = 1175;
    static constexpr int kProtectId = 1176;
    static constexpr int kEnableEditId = 1177;
    static constexpr std::array<int, 4> kDeviceVersionIds = {2415, 2416, 2417, 2418};
    static constexpr int kSaveDeviceVersionId = 2419;
    static constexpr int kHelpFileListId = 1241;
    static constexpr int kViewHelpFileId = 1056;
    static constexpr int kStatusStripId = 1156;

    // Reads the camera's data as it opens. opener: where help files and the link go (null: the
    // desktop's default applications); helpFolder: where the help files are looked for (empty:
    // the working folder).
    CAboutDialog(Core& core, QWidget* parent = nullptr, DocumentOpener* opener = nullptr,
                 std::filesystem::path helpFolder = {});
    ~CAboutDialog() override;

    void OnProtectUserId();
    void OnEnableUserId();
    void OnSaveUserId();
    void OnSaveDeviceVersion();
    void OnViewHelpFile();
    void OnLinkClicked();

    QLineEdit* Field(int ctrlId) const;
    QComboBox* HelpFileList() const { return helpFiles_; }
    QLabel* Link() const { return link_; }

private:
    QLineEdit* AddField(int ctrlId);
    void ShowInfo(const AboutInfo& info);

    AboutSession session_;
    UserIdEditor userId_;
    std::unique_ptr<DocumentOpener> ownOpener_;
    DocumentOpener* opener_;
    std::filesystem::path helpFolder_;

    QLabel* link_ = nullptr;
    QComboBox* helpFiles_ = nullptr;
    QRadioButton* protect_ = nullptr;
    QRadioButton* enableEdit_ = nullptr;
    QPushButton* saveUserId_ = nullptr;
    QPushButton* saveDeviceVersion_ = nullptr;
};

}  // namespace zz
