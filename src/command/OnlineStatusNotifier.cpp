#include "command/OnlineStatusNotifier.h"

#include <algorithm>

namespace zz {

void OnlineStatusNotifier::Register(COnlineStatusUpdater& updater) {
    // The strip shows the current state at once, before any new request.
    updater.SetStripPicture(picture_);
    observers_.push_back(&updater);
}

void OnlineStatusNotifier::Unregister(COnlineStatusUpdater& updater) {
    std::erase(observers_, &updater);
}

void OnlineStatusNotifier::SetOnline() { Notify(kPictureOnline, true); }

void OnlineStatusNotifier::SetOffline() { Notify(kPictureOffline, false); }

bool OnlineStatusNotifier::IsRegistered(const COnlineStatusUpdater& updater) const {
    return std::find(observers_.begin(), observers_.end(), &updater) != observers_.end();
}

void OnlineStatusNotifier::Notify(int picture, bool online) {
    picture_ = picture;
    // A window may close (and unregister itself or another) from its handler: walk a snapshot
    // and skip every entry that has left the list meanwhile, so no dangling pointer is touched.
    const std::vector<COnlineStatusUpdater*> snapshot = observers_;
    for (COnlineStatusUpdater* updater : snapshot) {
        if (IsRegistered(*updater) && updater->WindowExists()) updater->SetStripPicture(picture);
    }
    for (COnlineStatusUpdater* updater : snapshot) {
        if (IsRegistered(*updater) && updater->WindowExists())
            updater->OnOnlineStatusChanged(online);
    }
}

}  // namespace zz
