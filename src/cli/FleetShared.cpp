/*
 * Lets the camera threads coordinate the files they write. Each camera arrives exactly once, by
 * claiming a path or by being marked done. ClaimFile blocks until every camera has arrived, then
 * reports the other ports that claimed the same normalized path.
 */
#include "cli/FleetShared.h"

#include <filesystem>
#include <system_error>

namespace zz::cli {

FleetShared::FleetShared(FleetConsole& console, std::vector<std::string> ports)
    : console_(console),
      ports_(std::move(ports)),
      arrived_(ports_.size(), false),
      waiting_(ports_.size()) {}

void FleetShared::Arrive(int camera) {
    // A camera that claimed and is later marked done is counted only once.
    if (arrived_[camera]) return;
    arrived_[camera] = true;
    --waiting_;
    changed_.notify_all();
}

bool FleetShared::ClaimFile(int camera, const std::string& path, std::string& others) {
    // "a.cam", "./a.cam" and the absolute name are one file.
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
    // If the path cannot be made canonical, its absolute, lexically normal form is used as the key
    // instead.
    if (ec) key = std::filesystem::absolute(path, ec).lexically_normal();
    std::unique_lock lock(mutex_);
    std::vector<int>& holders = claims_[key.string()];
    holders.push_back(camera);
    Arrive(camera);
    // Waiting releases the lock, so the other cameras can claim or end meanwhile.
    changed_.wait(lock, [this] { return waiting_ == 0; });
    others.clear();
    for (const int other : holders) {
        if (other != camera) others += (others.empty() ? "" : ", ") + ports_[other];
    }
    return others.empty();
}

void FleetShared::Done(int camera) {
    std::lock_guard lock(mutex_);
    Arrive(camera);
}

}  // namespace zz::cli
