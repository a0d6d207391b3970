#pragma once
// The application's main window as the page logic asks for it: the camera reset ends the tool
// the way the main window's own orderly exit does, but without the exit question. The desktop
// implements it with its main window; a run without windows uses the recording double below.
namespace zz {

class ApplicationShellPort {
public:
    virtual ~ApplicationShellPort() = default;
    // Closes the main window (and so ends the tool) without asking first.
    virtual void CloseWithoutAsking() = 0;
};

// Remembers the calls, for the CLI and tests.
class RecordingApplicationShellPort : public ApplicationShellPort {
public:
    void CloseWithoutAsking() override { ++closed; }
    int closed = 0;
};

}  // namespace zz
