#pragma once
// The one output of several cameras run at once. Lines arrive whole from each camera's thread
// and go out one at a time, prefixed with the port ("COM3: GA=100"). When standard error is a
// terminal, one status line per camera stays at its bottom and is redrawn in place; lines
// printed meanwhile appear above it.
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace zz::cli {

class FleetConsole {
public:
    // terminal: err is a terminal (the status lines are drawn); outOnTerminal: out is the same
    // terminal, so its lines must not land inside the status lines either.
    FleetConsole(std::ostream& out, std::ostream& err, std::vector<std::string> ports,
                 bool terminal, bool outOnTerminal);
    FleetConsole(const FleetConsole&) = delete;
    FleetConsole& operator=(const FleetConsole&) = delete;

    bool Terminal() const { return terminal_; }

    void Line(int camera, bool toErr, const std::string& text);
    // The camera's status line; final ones are drawn at once, others at most every 100 ms.
    void Status(int camera, const std::string& text, bool final = false);
    // Takes the status lines off the screen (before the summary).
    void Close();
    // Writes text to standard error as it stands, between the status lines' redraws.
    void Err(const std::string& text);

private:
    void Erase();
    void Draw();

    std::mutex mutex_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<std::string> ports_;
    std::vector<std::string> status_;
    std::vector<bool> progressShown_;
    bool terminal_;
    bool outOnTerminal_;
    bool drawn_ = false;
    bool closed_ = false;
    size_t width_ = 80;
    size_t portWidth_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace zz::cli
