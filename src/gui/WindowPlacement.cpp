/*
 * Keeps top-level window geometry in the settings as base64 of Qt's saveGeometry record. Each
 * WindowPlacement is a child of its window and filters that window's events: a first Show restores
 * the geometry, and a Hide saves it. PlacementWatcher, filtering the whole application, attaches a
 * placement to each listed tool window the first time it is shown, and SaveAllShown saves the
 * windows still open. Save does nothing until Restore has run, so a window never shown keeps what
 * is stored.
 */
#include "gui/WindowPlacement.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include "settings/SettingsStore.h"

namespace zz {

namespace {

// The tool's windows, by object name (the LUT editors by channel).
bool IsToolWindow(const QString& name) {
    // Built on first call; contains matches the whole name exactly and case-sensitively.
    static const QStringList kNames = {
        QStringLiteral("CZadiZavuDlg"),    QStringLiteral("CCommunicationDialog"),
        QStringLiteral("CTerminalDialog"), QStringLiteral("CLUTDlg0"),
        QStringLiteral("CLUTDlg1"),        QStringLiteral("CLUTDlg2"),
        QStringLiteral("CAboutDialog"),    QStringLiteral("CCameraIdDialog"),
        QStringLiteral("CUserIdDialog"),   QStringLiteral("CParameterAreaSelectDialog")};
    return kNames.contains(name);
}

class PlacementWatcher : public QObject {
public:
    PlacementWatcher(SettingsStore& settings, QObject* owner)
        : QObject(owner), settings_(settings) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || !IsToolWindow(widget->objectName())) return false;
        // A window that already has a placement as a direct child is skipped, so later shows, or
        // one placed by Remember elsewhere, never get a second one.
        if (widget->findChild<WindowPlacement*>(QString(), Qt::FindDirectChildrenOnly))
            return false;
        WindowPlacement::Remember(widget, settings_, widget->objectName());
        return false;
    }

private:
    SettingsStore& settings_;
};

}  // namespace

// The key is the prefix plus the name, e.g. "Window Geometry.CLUTDlg0".
WindowPlacement::WindowPlacement(QWidget* window, SettingsStore& settings, const QString& name)
    : QObject(window),
      window_(window),
      settings_(settings),
      key_(std::string(kKeyPrefix) + name.toStdString()) {
    setObjectName(QStringLiteral("placement"));
    window->installEventFilter(this);
}

WindowPlacement* WindowPlacement::Remember(QWidget* window, SettingsStore& settings,
                                           const QString& name) {
    auto* placement = new WindowPlacement(window, settings, name);
    // Before the first show: a dialog placed here is not centred over its parent again.
    placement->Restore();
    return placement;
}

void WindowPlacement::WatchApplication(SettingsStore& settings, QObject* owner) {
    // The watcher is a child of owner, so deleting owner also removes the filter from the
    // application.
    qApp->installEventFilter(new PlacementWatcher(settings, owner));
}

void WindowPlacement::SaveAllShown() {
    // Only visible top-level windows are asked; a hidden one already saved its geometry on Hide.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        for (auto* placement :
             window->findChildren<WindowPlacement*>(QString(), Qt::FindDirectChildrenOnly))
            placement->Save();
    }
}

void WindowPlacement::Save() {
    if (!restored_) return;  // never shown in this run: what is stored stays
    settings_.WriteExtra(key_, window_->saveGeometry().toBase64().toStdString());
}

void WindowPlacement::Restore() {
    restored_ = true;
    const std::string stored = settings_.ReadExtra(key_, "");
    // Nothing stored yet: the window keeps the placement Qt gives it.
    if (stored.empty()) return;
    window_->restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(stored)));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::Show && !restored_) Restore();
        // Only saved while the widget is a window; hiding one that sits inside another window
        // stores nothing.
        if (event->type() == QEvent::Hide && window_->isWindow()) Save();
    }
    // Never consumes an event: the window still gets its Show and Hide.
    return false;
}

}  // namespace zz
