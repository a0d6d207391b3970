#pragma once
// A list of a page; it reports when its drop-down part opens and closes (the Escape rule needs
// to know).
#include <QComboBox>

namespace zz {

class ZzComboBox : public QComboBox {
    Q_OBJECT
public:
    ZzComboBox(int ctrlId, QWidget* parent = nullptr);
    int CtrlId() const { return ctrlId_; }
    bool DropDownOpen() const { return open_; }
    void showPopup() override;
    void hidePopup() override;

signals:
    void DropDownChanged(int ctrlId, bool open);

private:
    int ctrlId_;
    bool open_ = false;
};

}  // namespace zz
