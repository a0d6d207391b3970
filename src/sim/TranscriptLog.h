#pragma once
// The simulated camera's record of every line it received and sent, with the time since the
// camera was made, bounded in length, and passed on to a sink as it grows.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zz::sim {

struct TranscriptLine {
    int64_t ms;        // milliseconds since the camera was created
    bool received;     // true: request from the tool; false: line sent by the camera
    std::string text;  // without CR / LF
};

class TranscriptLog {
public:
    void Record(bool received, std::string text);

    std::vector<TranscriptLine> Lines() const { return {lines_.begin(), lines_.end()}; }
    // One line per entry: "Rx: GA?" / "Tx: GA=100", with "[    12 ms] " in front when withTimes.
    std::string Text(bool withTimes) const;
    std::vector<std::string> ReceivedLines() const;
    void Clear() { lines_.clear(); }
    // The sink sees each line as it is recorded.
    void SetSink(std::function<void(const TranscriptLine&)> sink) { sink_ = std::move(sink); }
    // At most this many lines (at least one), oldest dropped.
    void SetLimit(size_t lines);

private:
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    std::deque<TranscriptLine> lines_;
    size_t limit_ = 200000;
    std::function<void(const TranscriptLine&)> sink_;
};

}  // namespace zz::sim
