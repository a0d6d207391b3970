#pragma once
// What a user does on the pages, turned into dispatcher events as the window turns them: typing
// into an edit field and committing it (Enter), choosing a list entry, clicking a button, check
// box or radio button, pressing a spinner's arrows; and a control's state as one line of text.
// The command-line tool's ui verb and the page tests drive the pages through it.
#include <string>

#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"

namespace zz {

class PageActions {
public:
    PageActions(ControlModel& model, ControlDispatcher& dispatcher)
        : model_(model), dispatcher_(dispatcher) {}

    // The control a target names: its id in decimal, or a label (or a button's caption) that
    // names exactly one control, compared without regard to case. 0 and the reason when none.
    static int Resolve(const ControlModel& model, const std::string& target, std::string& error);

    // Each returns false with the reason when the control cannot take the action (wrong kind of
    // control, no such entry); the camera's own failures are reported by the engine.
    // Types text into an edit field and commits it.
    bool Type(int ctrlId, const std::string& text, std::string& error);
    // Selects the entry with that text (exact, else the one entry that matches in any case), or
    // "#N" the entry at index N, and reports the change.
    bool Choose(int ctrlId, const std::string& entry, std::string& error);
    // A push button, check box (toggles it) or radio button (checks it).
    bool Click(int ctrlId, std::string& error);
    // steps presses of the up (positive) or down (negative) arrow of a spinner, or of the
    // spinner paired with an edit field.
    bool Spin(int ctrlId, int steps, std::string& error);

    // "ID<TAB>CLASS<TAB>key=value..." with the text or selection, the entries, checked, enabled
    // and visible.
    std::string Describe(int ctrlId) const;

private:
    ControlModel& model_;
    ControlDispatcher& dispatcher_;
};

}  // namespace zz
