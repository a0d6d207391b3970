#pragma once
// A window that shows the online state in its status strip.
namespace zz {

enum StripPicture : int { kPictureOffline = 302, kPictureOnline = 303 };

class COnlineStatusUpdater {
public:
    virtual ~COnlineStatusUpdater() = default;
    // Called after the strip's picture has been replaced; the base does nothing.
    virtual void OnOnlineStatusChanged(bool /*online*/) {}
    // False once the window behind the object is gone (it is then skipped).
    virtual bool WindowExists() const { return true; }
    // Give the strip picture 302 (offline) or 303 (online).
    virtual void SetStripPicture(int pictureId) = 0;
};

}  // namespace zz
