#include "gui/AppResources.h"

#include <QString>

// Outside any namespace, as the resource initialiser requires.
static void InitZadiZavuResources() { Q_INIT_RESOURCE(zadizavu); }

namespace zz {

void EnsureResources() {
    static const bool done = (InitZadiZavuResources(), true);
    (void)done;
}

QPixmap Picture(int pictureId) {
    EnsureResources();
    return QPixmap(QStringLiteral(":/images/%1.png").arg(pictureId));
}

QIcon ApplicationIcon() { return QIcon(Picture(kPictureAppIcon)); }

}  // namespace zz
