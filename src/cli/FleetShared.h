#pragma once
// What the cameras of one call share besides the output: the files they are about to write.
// A file name pattern that gives two cameras the same file is refused for both, so the check
// waits until every camera has named its file or ended.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zz::cli {

class FleetConsole;

class FleetShared {
public:
    FleetShared(FleetConsole& console, std::vector<std::string> ports);

    FleetConsole& Console() { return console_; }
    const std::string& Port(int camera) const { return ports_[camera]; }

    // Camera camera will write path. Waits for the others; false, with the ports of the other
    // cameras that named the same file in others, when it is not this camera's alone.
    bool ClaimFile(int camera, const std::string& path, std::string& others);
    // The camera's run ended: it names no file any more.
    void Done(int camera);

private:
    void Arrive(int camera);  // with mutex_ held

    FleetConsole& console_;
    std::vector<std::string> ports_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> arrived_;
    size_t waiting_;  // cameras that have neither claimed nor ended
    std::map<std::string, std::vector<int>> claims_;
};

}  // namespace zz::cli
