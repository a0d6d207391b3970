#pragma once
// "Parameter Flash Area Select": which flash area "&Store settings" stores into or
// "&Load settings" loads from.
#include "dialogs/ParameterAreaSelection.h"
#include "gui/StatusDialog.h"

class QComboBox;
class QLabel;

namespace zz {

class CParameterAreaSelectDialog : public StatusDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 106;
    static constexpr int kListId = 1017;
    static constexpr int kPromptId = 1023;
    static constexpr int kStatusStripId = 1178;

    // mode: ParameterAreaSelection::kStore or kLoad.
    CParameterAreaSelectDialog(Core& core, int mode, QWidget* parent = nullptr);

    // The area of the entry chosen with OK (0 factory, 1..3 user areas, -1 otherwise).
    int Result() const { return result_; }
    void accept() override;

    QComboBox* List() const { return list_; }
    QLabel* PromptLabel() const { return prompt_; }

private:
    ParameterAreaSelection selection_;
    QComboBox* list_ = nullptr;
    QLabel* prompt_ = nullptr;
    int result_ = ParameterAreaSelection::kInvalidArea;
};

}  // namespace zz
