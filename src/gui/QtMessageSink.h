#pragma once
// Messages as modal Qt message boxes with the given caption and icon; an empty caption means the
// application's title.
#include <QPointer>
#include <QWidget>

#include "platform/MessageSink.h"

namespace zz {

class QtMessageSink : public MessageSink {
public:
    explicit QtMessageSink(QString applicationTitle);
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override;

    // The window that owns boxes when no dialog of the tool is active (the main window).
    void SetDefaultOwner(QWidget* owner) { defaultOwner_ = owner; }

private:
    QWidget* Owner() const;
    QString title_;
    QPointer<QWidget> defaultOwner_;
};

}  // namespace zz
