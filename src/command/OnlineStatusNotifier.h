/*
 * Holds non-owned COnlineStatusUpdater pointers and the last picture, which starts as offline.
 * SetOnline and SetOffline store the picture, then push it and the online flag to each registered
 * updater whose window exists.
 */
#pragma once
#include <cstddef>
#include <vector>

#include "command/COnlineStatusUpdater.h"

namespace zz {

class OnlineStatusNotifier {
public:
    void Register(COnlineStatusUpdater& updater);
    void Unregister(COnlineStatusUpdater& updater);
    void SetOnline();
    void SetOffline();
    int Picture() const { return picture_; }
    bool IsOnline() const { return picture_ == kPictureOnline; }
    bool IsRegistered(const COnlineStatusUpdater& updater) const;
    size_t ObserverCount() const { return observers_.size(); }

private:
    void Notify(int picture, bool online);

    std::vector<COnlineStatusUpdater*> observers_;
    int picture_ = kPictureOffline;
};

}  // namespace zz
