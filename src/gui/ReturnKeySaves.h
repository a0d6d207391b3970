#pragma once
// Enter in an identifier field runs the dialog's save, as its Save button does. Without it the
// dialog's default button takes the key, closes the dialog and drops the typed text.
#include <QObject>
#include <functional>

class QLineEdit;

namespace zz {

class ReturnKeySaves : public QObject {
public:
    // Lives as a child of the field; save runs only while the field is enabled.
    ReturnKeySaves(QLineEdit* field, std::function<void()> save);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    std::function<void()> save_;
};

}  // namespace zz
