#include "gui/QtFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include "gui/DialogParent.h"

namespace zz {

std::optional<std::string> QtFileChooser::ChooseOpen(const FileDialogRequest& request) {
    return Choose(request, false);
}

std::optional<std::string> QtFileChooser::ChooseSave(const FileDialogRequest& request) {
    return Choose(request, true);
}

std::optional<std::string> QtFileChooser::Choose(const FileDialogRequest& request, bool save) {
    // Over the progress window when a transfer shows one; on the heap, as the parent may go.
    QPointer<QFileDialog> owned = new QFileDialog(DialogParent(parent_.data()));
    QFileDialog& dialog = *owned;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: only a file that exists. Save: the caller asks before replacing a file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(QString::fromStdString(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));

    // The offered name is a folder and a pattern: open the folder, preselect a plain name.
    const QFileInfo offered(QString::fromStdString(request.defaultName));
    dialog.setDirectory(offered.path());
    const QString name = offered.fileName();
    if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
        dialog.selectFile(name);
    }

    const bool accepted = dialog.exec() == QDialog::Accepted && owned;
    const QStringList files = owned ? owned->selectedFiles() : QStringList();
    delete owned.data();
    if (!accepted) return std::nullopt;
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first().toStdString();
}

}  // namespace zz
