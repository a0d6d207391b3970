#pragma once
// The terminal's line list: every sent and received line and the tool's own notices, each with
// the UTC time of day it was listed at ("mm:ss:mmm  text"). The list is bounded; once full, the
// oldest entry goes for every new one, so the newest traffic is always shown.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "dialogs/LineListFile.h"

namespace zz {

// What a view of the list needs to stay in step with it.
class TerminalLogView {
public:
    virtual ~TerminalLogView() = default;
    virtual void OnEntryAppended(const std::string& entry) = 0;
    virtual void OnOldestDropped() = 0;
    virtual void OnCleared() = 0;
};

class TerminalLog {
public:
    static constexpr size_t kMaxEntries = 32786;
    static constexpr size_t kMaxNoticeChars = 255;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // clock: where the time stamps come from; empty means the system clock.
    explicit TerminalLog(Clock clock = {});

    // "mm:ss:mmm  " of the UTC time of day (minutes, seconds, milliseconds; no hours).
    static std::string TimeStamp(std::chrono::system_clock::time_point when);

    // Lists the text with the current time stamp as the newest entry.
    void AppendTerminalLine(const std::string& text);
    // printf-style; the text is cut to kMaxNoticeChars characters.
    void AppendTerminalNotice(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Clear();

    const std::deque<std::string>& Entries() const { return entries_; }
    size_t Size() const { return entries_.size(); }

    // Writes the entries, oldest first, each followed by a line feed; the file is replaced as a
    // whole.
    using WriteResult = LineListFile::WriteResult;
    WriteResult WriteTo(const std::string& path) const;

    // At most one view; it must outlive the list or be removed with SetView(nullptr).
    void SetView(TerminalLogView* view) { view_ = view; }

private:
    Clock clock_;
    std::deque<std::string> entries_;
    TerminalLogView* view_ = nullptr;
};

}  // namespace zz
