#pragma once
// The tool's pictures by their resource numbers: 500 the icon, 302 / 303 the status strip,
// 502 / 503 the line state, 400 the hand cursor.
#include <QIcon>
#include <QPixmap>

namespace zz {

enum PictureId : int {
    kPictureAppIcon = 500,
    kPictureLineOffline = 502,
    kPictureLineOnline = 503,
    kPictureHandCursor = 400,
};

// Makes the pictures of the views library available (a static library needs asking).
void EnsureResources();
QPixmap Picture(int pictureId);
QIcon ApplicationIcon();

}  // namespace zz
