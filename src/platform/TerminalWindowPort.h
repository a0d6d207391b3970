#pragma once
// The terminal window, as the page logic asks for it: the system page's "Terminal" button shows
// it. The desktop implements it with its terminal window; a run without windows uses the
// recording double below.
namespace zz {

class TerminalWindowPort {
public:
    virtual ~TerminalWindowPort() = default;
    // Shows the terminal window and brings it to the front.
    virtual void ShowTerminalWindow() = 0;
};

// Remembers the calls, for the CLI and tests.
class RecordingTerminalWindowPort : public TerminalWindowPort {
public:
    void ShowTerminalWindow() override { ++shown; }
    int shown = 0;
};

}  // namespace zz
