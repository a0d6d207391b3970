#pragma once
// The up-down arrow pair beside an edit field. It never takes the focus, so clicking it does not
// commit the field; it only asks for a step.
#include <QWidget>

class QToolButton;

namespace zz {

class SpinArrows : public QWidget {
    Q_OBJECT
public:
    SpinArrows(int ctrlId, QWidget* parent = nullptr);
    int CtrlId() const { return ctrlId_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    void Stepped(int ctrlId, int delta);

private:
    int ctrlId_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace zz
