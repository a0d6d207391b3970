#pragma once
// "User Id": the camera's user ID, a free text of up to 16 characters.
#include "dialogs/UserIdEditor.h"
#include "gui/StatusDialog.h"

class QLineEdit;

namespace zz {

class CUserIdDialog : public StatusDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 118;
    static constexpr int kEditId = 1044;
    static constexpr int kSaveId = 1049;
    static constexpr int kStatusStripId = 1160;

    // Reads the user ID from the camera (placeholder when it does not answer).
    CUserIdDialog(Core& core, QWidget* parent = nullptr);

    void OnSave();
    QLineEdit* Edit() const { return edit_; }

private:
    UserIdEditor editor_;
    QLineEdit* edit_ = nullptr;
};

}  // namespace zz
