#pragma once
// The one front door for a user's actions on the page controls: typing into a field (with or
// without committing it), committing it, choosing a list entry, clicking a button, check box or
// radio button, pressing a spinner's arrows. The desktop's widget binder, `zadizavu-cli ui` and
// the page tests all come through here, so a script or a test cannot do what a person at the
// window cannot: every action first checks that the control exists, sits on a page the current
// control mode shows, is shown and is enabled. A refused action sends nothing and says why,
// naming the control.
//
// The field a user typed into keeps the focus until another control takes it: an action on
// another control (except a spinner's arrows, which never take the focus) leaves that field
// first, as leaving it in the window does. Leaving a field commits it only when the user changed
// its text: moving through a field whose camera value lies outside the field's range must not
// write the range's end to the camera.
#include <string>

#include "binding/ControlDispatcher.h"
#include "binding/ControlModel.h"
#include "settings/FactoryControlMode.h"

namespace zz {

class UserActions {
public:
    UserActions(ControlModel& model, ControlDispatcher& dispatcher,
                const FactoryControlMode& controlMode);

    // The control a target names: its id in decimal, or a label (or a button's caption) that
    // names exactly one control, compared without regard to case. 0 and the reason when none.
    static int Resolve(const ControlModel& model, const std::string& target, std::string& error);
    // "control 1341 (Trigger Mode)": how messages name a control.
    static std::string Name(const ControlModel& model, int ctrlId);

    // Why a user cannot act on the control now ("" when they can): unknown, on no page the
    // control mode shows, hidden, or disabled.
    std::string WhyUnreachable(int ctrlId) const;
    // Shown on a page the current control mode gives a tab, and not hidden.
    bool Visible(int ctrlId) const;
    // The caption of the tab the control sits on; "" for controls of no tab page.
    static std::string PageCaption(const ControlModel& model, int ctrlId);

    // Each returns false with the reason when the action is refused (unreachable control, wrong
    // kind of control, no such entry); nothing is sent then. The camera's own failures are
    // reported by the engine.
    // Keystrokes into an edit field: its text becomes text; the field keeps the focus.
    bool Edit(int ctrlId, const std::string& text, std::string& error);
    // Enter is pressed in the field: it is committed whatever it shows.
    bool Commit(int ctrlId, std::string& error);
    // The focus leaves the field: committed when the user typed into it and its text is no
    // longer what it showed before; otherwise nothing is sent.
    bool Leave(int ctrlId, std::string& error);
    // Edit, then Commit.
    bool Type(int ctrlId, const std::string& text, std::string& error);
    // Selects the entry with that text (exact, else the one entry that matches in any case), or
    // "#N" the entry at index N, and reports the change.
    bool Choose(int ctrlId, const std::string& entry, std::string& error);
    bool ChooseIndex(int ctrlId, int index, std::string& error);
    // A push button, check box (toggles it) or radio button (checks it).
    bool Click(int ctrlId, std::string& error);
    // One press of a spinner's arrow (delta +1 up, -1 down; the arrow keys in its field do the
    // same). The step starts from the spinner's position, which follows the text typed into
    // its field.
    bool Step(int spinnerId, int delta, std::string& error);
    // steps presses of the up (positive) or down (negative) arrow of a spinner, or of the
    // spinner paired with an edit field.
    bool Spin(int ctrlId, int steps, std::string& error);

    // The field typed into and not yet committed, 0 when none.
    int FocusedEdit() const { return focusedEdit_; }

    // "ID<TAB>CLASS<TAB>key=value..." with the text or selection, the entries, checked, enabled,
    // visible and the tab page.
    std::string Describe(int ctrlId) const;

private:
    // The checks every action starts with; the control on success, nullptr with the reason.
    const ControlState* Reachable(int ctrlId, std::string& error) const;
    // Another control takes the focus: the field typed into is committed first.
    void LeaveFocusedEdit(int nextCtrlId);

    ControlModel& model_;
    ControlDispatcher& dispatcher_;
    const FactoryControlMode& controlMode_;
    int focusedEdit_ = 0;
    std::string textBeforeEdit_;  // what the focused field showed before the user typed
    int committing_ = 0;  // the field whose commit runs (a message box takes the focus from it)
};

}  // namespace zz
