#pragma once
// Progress of a long verb on standard error: "read-all: 12 of 190  GA", redrawn in place, when
// standard error is a terminal; nothing at all otherwise, so scripts and logs stay clean.
#include <ostream>
#include <string>

namespace zz::cli {

class TerminalProgress {
public:
    // shown: draw at all (standard error is a terminal).
    TerminalProgress(std::ostream& err, bool shown, std::string verb);
    // Clears the line, so the next message starts at the left edge.
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void Update(int done, int total, const std::string& item);
    void Clear();

private:
    std::ostream& err_;
    bool shown_;
    std::string verb_;
    size_t drawn_ = 0;  // characters on the line now
};

}  // namespace zz::cli
