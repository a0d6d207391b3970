#pragma once
// Remembers where a window was: its geometry is stored in the settings file when it is hidden
// (closed, or the program ends) and given back the first time it is shown in a later run.
// Stored with Qt's own geometry record, which puts a window saved on a screen that is gone back
// onto one that is there.
#include <QObject>
#include <QString>
#include <string>

class QWidget;

namespace zz {

class SettingsStore;

class WindowPlacement : public QObject {
    Q_OBJECT
public:
    // Settings key prefix: "Window Geometry." + name.
    static constexpr const char* kKeyPrefix = "Window Geometry.";

    // Watches the window (the placement is its child) and gives it its stored geometry now.
    static WindowPlacement* Remember(QWidget* window, SettingsStore& settings, const QString& name);
    // Remembers every window of the tool (by its object name) from its first show on; the
    // watcher is a child of owner.
    static void WatchApplication(SettingsStore& settings, QObject* owner);
    // Stores the geometry of every remembered window that is shown now (at program end).
    static void SaveAllShown();

    void Save();
    void Restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPlacement(QWidget* window, SettingsStore& settings, const QString& name);
    QWidget* window_;
    SettingsStore& settings_;
    std::string key_;
    bool restored_ = false;
};

}  // namespace zz
