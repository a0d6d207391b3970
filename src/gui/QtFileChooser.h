#pragma once
// The file open and save dialogs of the desktop tool.
#include <QPointer>
#include <QWidget>

#include "platform/FileChooser.h"

namespace zz {

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> ChooseOpen(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseSave(const FileDialogRequest& request) override;

private:
    std::optional<std::string> Choose(const FileDialogRequest& request, bool save);
    QPointer<QWidget> parent_;
};

}  // namespace zz
