#pragma once
// The tool with its communication dialog wired as the program wires it: the dialog (with the
// camera set-up file actions behind its file buttons) joins between the main window's
// construction and its initialisation, and goes before the window.
#include <stdlib.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/CCommunicationDialog.h"
#include "gui/CameraFileActions.h"
#include "platform/FileChooser.h"
#include "support/QueuedFileChooser.h"
#include "support/ScopedEnv.h"

namespace zz::test {

using CommQueuedChooser = QueuedFileChooser;

using CommScopedEnv = ScopedEnv;

// The build's simulated Camera Link libraries: under ZADIZAVU_BUILD_DIR when it is set, else
// two folders above this test program (build/<name>/tests/gui).
inline std::string CommSimClDir() {
    if (const char* build = getenv("ZADIZAVU_BUILD_DIR"); build && *build)
        return (std::filesystem::path(build) / "simcl").string();
    const std::filesystem::path here = QCoreApplication::applicationDirPath().toStdString();
    return (here.parent_path().parent_path() / "simcl").string();
}

class CommunicationWorld {
public:
    CommunicationWorld() {
        world.beforeInit = [this](CZadiZavuDlg& window) {
            files = std::make_unique<CameraFileActions>(window, &fileChooser);
            dialog = std::make_unique<CCommunicationDialog>(window, files.get(), &logChooser);
            window.SetCommunicationDialog(dialog.get());
        };
    }
    ~CommunicationWorld() {
        dialog.reset();
        files.reset();
    }

    template <class T>
    T* Ctrl(int ctrlId) const {
        return qobject_cast<T*>(dialog->Control(ctrlId));
    }
    QComboBox* List(int ctrlId) const { return Ctrl<QComboBox>(ctrlId); }
    QString LineText() const { return Ctrl<QLabel>(CCommunicationDialog::kLineTextId)->text(); }
    QString DeviceText() const { return Ctrl<QLabel>(CCommunicationDialog::kPortDeviceId)->text(); }

    // The user picks an entry of a drop-down list.
    void Choose(int ctrlId, int index) {
        QComboBox* list = List(ctrlId);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void Press(int ctrlId) { Ctrl<QPushButton>(ctrlId)->click(); }

    QStringList Entries(int ctrlId) const {
        QStringList items;
        QComboBox* list = List(ctrlId);
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    }
    int CountMessage(const QString& line) const {
        return static_cast<int>(dialog->Messages().count(line));
    }

    GuiWorld world;
    CommQueuedChooser fileChooser;
    CommQueuedChooser logChooser;
    std::unique_ptr<CameraFileActions> files;
    std::unique_ptr<CCommunicationDialog> dialog;
};

}  // namespace zz::test
