#include "dialogs/TerminalLog.h"

#include <cstdarg>
#include <cstdio>

namespace zz {

TerminalLog::TerminalLog(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

std::string TerminalLog::TimeStamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // Unix time has no leap seconds and UTC no daylight saving: the time of day is plain
    // arithmetic. floor keeps times before the epoch on the right side of the second.
    const int64_t ms = floor<milliseconds>(when.time_since_epoch()).count();
    const int64_t msOfHour = ((ms % 3600000) + 3600000) % 3600000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%03d  ", static_cast<int>(msOfHour / 60000),
                  static_cast<int>(msOfHour / 1000 % 60), static_cast<int>(msOfHour % 1000));
    return text;
}

void TerminalLog::AppendTerminalLine(const std::string& text) {
    entries_.push_back(TimeStamp(clock_()) + text);
    if (view_) view_->OnEntryAppended(entries_.back());
    if (entries_.size() > kMaxEntries) {
        entries_.pop_front();
        if (view_) view_->OnOldestDropped();
    }
}

void TerminalLog::AppendTerminalNotice(const char* format, ...) {
    char text[kMaxNoticeChars + 1];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    AppendTerminalLine(text);
}

void TerminalLog::Clear() {
    entries_.clear();
    if (view_) view_->OnCleared();
}

TerminalLog::WriteResult TerminalLog::WriteTo(const std::string& path) const {
    return LineListFile::Write(path, entries_.begin(), entries_.end());
}

}  // namespace zz
