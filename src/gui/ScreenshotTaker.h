#pragma once
// Grabs every tab of the main window into PNG files (user tabs, then the factory tab) and closes
// the window: documentation pictures and a quick look at the layouts.
#include <QObject>
#include <QString>

namespace zz {

class CZadiZavuDlg;

class ScreenshotTaker : public QObject {
    Q_OBJECT
public:
    ScreenshotTaker(CZadiZavuDlg& window, QString folder);
    bool Succeeded() const { return ok_; }
    // File name for a tab: "tab-<n>-<caption in lower case, blanks as dashes>.png".
    static QString FileName(int number, const QString& caption);

public slots:
    void Run();

private:
    bool GrabCurrentTab(int number);
    CZadiZavuDlg& window_;
    QString folder_;
    bool ok_ = true;
};

}  // namespace zz
