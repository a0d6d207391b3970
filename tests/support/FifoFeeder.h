#pragma once
// A named pipe fed with zeros for as long as a reader takes them: the endless input a reader
// must cut off at its cap.
#include <atomic>
#include <filesystem>
#include <thread>

namespace zz::test {

class FifoFeeder {
public:
    explicit FifoFeeder(const std::filesystem::path& path);
    ~FifoFeeder();
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

private:
    std::filesystem::path path_;
    int keeper_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zz::test
