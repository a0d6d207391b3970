/*
 * Output lines from several camera threads are passed, under one mutex, onto two shared streams.
 * When standard error is a terminal, a block of status lines, one per port, is kept at the bottom
 * of it. Any line that would land on that terminal first erases the block (cursor up by its line
 * count, then clear to the end of the screen), then writes the line, then redraws the block.
 * Status updates redraw at most every 100 ms, except a camera's first progress and final ones.
 * Close takes the block off and makes later Status calls do nothing.
 */
#include "cli/FleetConsole.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "cli/TerminalText.h"

namespace zz::cli {

namespace {
// Redraws closer together than this only cost terminal output.
constexpr auto kRedrawPause = std::chrono::milliseconds(100);
}  // namespace

FleetConsole::FleetConsole(std::ostream& out, std::ostream& err, std::vector<std::string> ports,
                           bool terminal, bool outOnTerminal)
    : out_(out),
      err_(err),
      ports_(std::move(ports)),
      status_(ports_.size(), "waiting"),
      progressShown_(ports_.size(), false),
      terminal_(terminal),
      outOnTerminal_(terminal && outOnTerminal) {
    // The longest port name sets the column where every status text starts, so the texts line up.
    for (const std::string& port : ports_) portWidth_ = std::max(portWidth_, port.size());
    winsize size{};
    // The terminal's width is used only when it is over 20 columns; otherwise lines are cut at the
    // 80-column default.
    if (terminal_ && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20) {
        width_ = size.ws_col;
    }
}

void FleetConsole::Line(int camera, bool toErr, const std::string& text) {
    std::lock_guard lock(mutex_);
    const std::string line = ports_[camera] + ": " + text + '\n';
    // Erasing and redrawing are needed only when the block is on screen and this line reaches the
    // terminal: standard error always does, standard output only when it is the same terminal.
    const bool overBoard = drawn_ && (toErr || outOnTerminal_);
    if (overBoard) Erase();
    std::ostream& stream = toErr ? err_ : out_;
    stream << line;
    stream.flush();
    if (overBoard) Draw();
}

void FleetConsole::Err(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (drawn_) Erase();
    err_ << text;
    err_.flush();
    if (drawn_) Draw();
}

void FleetConsole::Status(int camera, const std::string& text, bool final) {
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    if (closed_) return;
    status_[camera] = text;
    const auto now = std::chrono::steady_clock::now();
    // A camera's first progress is always shown, however fast it runs.
    const bool first = !final && !progressShown_[camera];
    if (!final) progressShown_[camera] = true;
    // A throttled update has already stored its text in status_, so the next redraw shows the
    // latest text.
    if (!final && !first && drawn_ && now - lastDraw_ < kRedrawPause) return;
    if (drawn_) Erase();
    // The first Status call is what puts the block on screen; before it, Line and Err write
    // without erasing.
    drawn_ = true;
    Draw();
}

void FleetConsole::Close() {
    std::lock_guard lock(mutex_);
    if (drawn_) Erase();
    drawn_ = false;
    closed_ = true;
}

void FleetConsole::Erase() {
    // Up to the first status line, then clear to the end of the screen.
    err_ << "\x1b[" << status_.size() << "A\r\x1b[J";
    err_.flush();
}

void FleetConsole::Draw() {
    if (outOnTerminal_) out_.flush();
    for (size_t i = 0; i < status_.size(); ++i) {
        std::string line = ports_[i] + std::string(portWidth_ - ports_[i].size() + 2, ' ') +
                           EscapeForTerminal(status_[i]);
        // One screen row each, or moving up would miss the first.
        if (line.size() >= width_) line.resize(width_ - 1);
        err_ << line << '\n';
    }
    err_.flush();
    lastDraw_ = std::chrono::steady_clock::now();
}

}  // namespace zz::cli
