/*
 * Keeps received and sent lines, stamped with milliseconds since construction, in a deque capped
 * at limit_. When the cap is exceeded, the oldest lines go first.
 */
#include "sim/TranscriptLog.h"

#include <algorithm>
#include <cstdio>

namespace zz::sim {

void TranscriptLog::Record(bool received, std::string text) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - created_)
                        .count();
    lines_.push_back({static_cast<int64_t>(ms), received, std::move(text)});
    // The sink is called before trimming, so it sees every line, even one the limit drops at once.
    if (sink_) sink_(lines_.back());
    while (lines_.size() > limit_) lines_.pop_front();
}

std::string TranscriptLog::Text(bool withTimes) const {
    std::string out;
    for (const TranscriptLine& line : lines_) {
        if (withTimes) {
            char stamp[32];
            // The time is right-aligned in eight columns: 12 ms gives "[      12 ms] ".
            std::snprintf(stamp, sizeof stamp, "[%8lld ms] ", static_cast<long long>(line.ms));
            out += stamp;
        }
        out += line.received ? "Rx: " : "Tx: ";
        out += line.text;
        out += '\n';
    }
    return out;
}

std::vector<std::string> TranscriptLog::ReceivedLines() const {
    std::vector<std::string> lines;
    for (const TranscriptLine& line : lines_) {
        if (line.received) lines.push_back(line.text);
    }
    return lines;
}

void TranscriptLog::SetLimit(size_t lines) {
    // A limit of 0 is treated as 1. Extra lines are dropped at once.
    limit_ = std::max<size_t>(1, lines);
    while (lines_.size() > limit_) lines_.pop_front();
}

}  // namespace zz::sim
