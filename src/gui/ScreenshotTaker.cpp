/*
 * Saves a PNG of the main window for each tab, and a second PNG of a page's full content when that
 * content is larger than its scroll area's viewport. Run first creates the folder, then walks the
 * tab bar with the factory mode off, then walks it again with the mode on, taking only
 * factory-only pages. Files are numbered in one sequence across both walks. Run then restores the
 * mode and closes the window; a failed write clears the success flag but does not stop the run.
 */
#include "gui/ScreenshotTaker.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QTabBar>
#include <cstdio>

#include "gui/CTabSheetDialog.h"
#include "gui/CZadiZavuDlg.h"

namespace zz {

ScreenshotTaker::ScreenshotTaker(CZadiZavuDlg& window, QString folder)
    : window_(window), folder_(std::move(folder)) {}

// Example: number 3 and caption "Camera Setup" give "tab-3-camera-setup.png".
QString ScreenshotTaker::FileName(int number, const QString& caption) {
    QString name = caption.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("tab-%1-%2.png").arg(number).arg(name);
}

bool ScreenshotTaker::GrabCurrentTab(int number) {
    QTabBar* tabs = window_.TabBar();
    // Lets the newly selected tab lay out and paint before the grab; this is a fixed five turns,
    // not a wait for completion.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString path =
        QDir(folder_).filePath(FileName(number, tabs->tabText(tabs->currentIndex())));
    bool saved = window_.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    // A page taller or wider than the window scrolls: its whole content goes beside it.
    const int page = tabs->tabData(tabs->currentIndex()).toInt();
    QScrollArea* scroll = window_.Pages()[page]->ScrollArea();
    QWidget* content = scroll->widget();
    if (content->height() > scroll->viewport()->height() ||
        content->width() > scroll->viewport()->width()) {
        QString whole = path;
        // For example, "tab-3-setup.png" becomes "tab-3-setup-whole-page.png".
        whole.replace(QStringLiteral(".png"), QStringLiteral("-whole-page.png"));
        const bool ok = content->grab().save(whole, "PNG");
        std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(whole));
        saved = saved && ok;
    }
    return saved;
}

void ScreenshotTaker::Run() {
    if (!QDir().mkpath(folder_)) {
        std::fprintf(stderr, "zadizavu: cannot create %s\n", qPrintable(folder_));
        ok_ = false;
        window_.CloseWithoutAsking();
        return;
    }
    Core& core = window_.GetCore();
    const int mode = core.factoryMode.Value();
    // User tabs first, then the factory tab with the factory mode on for the moment; the menu
    // follows the mode as it does for the user.
    core.factoryMode.Set(0);
    window_.ApplyControlMode();
    QTabBar* tabs = window_.TabBar();
    int number = 1;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // The grab comes first in the expression, so every tab is still written after an earlier
        // failure.
        ok_ = GrabCurrentTab(number++) && ok_;
    }
    core.factoryMode.Set(1);
    window_.ApplyControlMode();
    for (int i = 0; i < tabs->count(); ++i) {
        const int page = tabs->tabData(i).toInt();
        if (!window_.Pages()[page]->FactoryOnly()) continue;
        tabs->setCurrentIndex(i);
        ok_ = GrabCurrentTab(number++) && ok_;
    }
    core.factoryMode.Set(mode);
    window_.ApplyControlMode();
    window_.CloseWithoutAsking();
}

}  // namespace zz
