#pragma once
// An edit field of a page: any text may be typed; leaving it commits, the Up and Down keys step
// its spinner the way the arrow buttons do.
#include <QLineEdit>

namespace zz {

class ZzLineEdit : public QLineEdit {
    Q_OBJECT
public:
    ZzLineEdit(int ctrlId, QWidget* parent = nullptr);
    int CtrlId() const { return ctrlId_; }
    // Id of the paired spinner, 0 for a field without one.
    int SpinnerId() const { return spinnerId_; }
    void SetSpinnerId(int id) { spinnerId_ = id; }

signals:
    void FocusLeft(int ctrlId);
    void StepRequested(int ctrlId, int delta);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int ctrlId_;
    int spinnerId_ = 0;
};

}  // namespace zz
