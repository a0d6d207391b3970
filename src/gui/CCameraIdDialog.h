#pragma once
// "Camera Id": the camera's ten-character ID, one character per box; saved (after the unlock
// step) only in factory control mode 1.
#include <array>

#include "dialogs/CameraIdEditor.h"
#include "gui/StatusDialog.h"

class QLineEdit;
class QString;
class QPushButton;

namespace zz {

class CCameraIdDialog : public StatusDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 101;
    // The boxes in character order.
    static constexpr std::array<int, CameraIdEditor::kBoxCount> kBoxIds = {
        1033, 1036, 1037, 1038, 1040, 1043, 1046, 1048, 1051, 1054};
    static constexpr int kSaveId = 1140;
    static constexpr int kStatusStripId = 1157;

    // Reads the camera ID into the boxes; shows "Save" only when the control mode is 1.
    CCameraIdDialog(Core& core, QWidget* parent = nullptr);

    void OnSave();
    QLineEdit* Box(size_t index) const { return boxes_[index]; }
    QPushButton* SaveButton() const { return save_; }

    // Puts the characters of text into the boxes from index first on (a paste).
    void PasteFrom(size_t first, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CameraIdEditor editor_;
    std::array<QLineEdit*, CameraIdEditor::kBoxCount> boxes_{};
    QPushButton* save_ = nullptr;
};

}  // namespace zz
