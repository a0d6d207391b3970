#pragma once
// Where a message box or a file dialog opens. While a transfer shows the progress window, the
// dialog belongs to it, so the window manager keeps the dialog above it rather than under it.
class QWidget;

namespace zz {

// The progress window while one is on screen, else nullptr.
QWidget* ShowingProgressWindow();

// The parent for a new modal dialog: an open modal dialog (unless the transfer was started from
// it), else the progress window, else preferred.
QWidget* DialogParent(QWidget* preferred);

}  // namespace zz
