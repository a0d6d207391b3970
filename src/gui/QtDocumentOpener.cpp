#include "gui/QtDocumentOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace zz {

bool QtDocumentOpener::OpenFile(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool QtDocumentOpener::OpenUrl(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    // Only web addresses: the link must not become a way to start a local program.
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")))
        return false;
    return QDesktopServices::openUrl(address);
}

}  // namespace zz
