#pragma once
// The generic path from a control event to camera commands and back. Every page control is
// live: a change stores the control's value in the control table, writes every changed row to
// the camera, reads each written row back and commits the table. Feature logic joins through
// PageHooks at fixed points by control id. Works on the ControlModel only; the Qt layer forwards
// events and mirrors the model.
#include <cstdint>
#include <vector>

#include "binding/ControlModel.h"
#include "binding/Core.h"
#include "binding/MainWindowState.h"
#include "binding/PageHooks.h"
#include "transport/Timeouts.h"

namespace zz {

enum class ControlEventKind {
    EditCommit = 0,  // focus left an edit field, or Enter was pressed in it
    ListChange = 1,  // a list's selection changed
    Spin = 2,        // a spinner arrow: position is its current position, delta the step
    CheckClick = 3,
    ButtonClick = 4,
    RadioClick = 5,
    Menu = 6,  // a menu command: the window's own command handling takes it
    Other = 7,
};

struct ControlEvent {
    ControlEventKind kind;
    int ctrlId;
    int position = 0;
    int delta = 0;
};

class ControlDispatcher {
public:
    static constexpr int kWriteTimeoutMs = timeouts::kRequestMs;
    static constexpr int kReadTimeoutMs = timeouts::kRequestMs;

    ControlDispatcher(Core& core, ControlModel& model, MainWindowState& state, PageHooks& hooks);

    // Runs the handler for the event. Check box, push button and radio clicks are classified by
    // the control that the id finds (the first page that has it), as the window would be.
    void DispatchControlEvent(const ControlEvent& event);

    bool OnEditCommit(int ctrlId);
    void OnListChange(int ctrlId);
    // position: the spinner's position when the arrow was pressed; delta: the step. Afterwards
    // the spinner holds the clamped new position and its edit field shows it.
    bool OnSpinDelta(int spinnerId, int position, int delta);
    void OnCheckClick(int ctrlId);
    void OnButtonClick(int ctrlId);
    bool OnRadioClick(int ctrlId);

    // Control value as the table stores it; -1 when the control does not exist or has no value.
    int GetControlValue(int ctrlId);
    // Shows a table value in the control; false when it does not exist or cannot show one.
    bool SetControlValue(int ctrlId, int value);
    // Queries the control's command and stores and shows the answer.
    void ReadControl(int ctrlId);
    void RefreshAll();
    void RefreshChanged();
    // Writes every changed row in table order and reads each back; a failed write stops it,
    // and its control shows the camera's value again: read back when the camera refused the
    // write, the last committed value when it did not answer.
    void FlushChanges(int timeoutMs);

    // Edit fields whose values are collected but never written by the generic path.
    static bool IsStagedControl(int ctrlId);
    // Lists whose feature handler replaces the generic path.
    static bool ReplacesListChange(int ctrlId);
    // Lists whose feature handler runs before the generic path.
    static bool PrecedesListChange(int ctrlId);
    // The ids whose event of that kind is page logic's to handle: every one needs exactly one
    // owner among the page units. (AfterListChange is called for every list, but only these
    // need feature post-processing; the dispatcher finishes the others itself.)
    static std::vector<int> RoutedIds(PageEvent event);
    // The six lists whose value is always the selected entry's item data.
    static bool AlwaysUsesItemData(int ctrlId);

    // Helpers the feature logic shares.
    // Binning factor (1 or 2) shown by a binning list (1406, 1408, 2797, 2798).
    int BinningFactor(int listId) const;
    // Individual gain mode (list 2542) shows "On".
    bool IndividualGainOn();
    // The text of an edit field as a decimal integer (0 when it has no digits).
    int EditNumber(int ctrlId) const;
    void ShowNumber(int ctrlId, int value);

    // The last edit commit's text that its spinner did not take (a number outside the range
    // after the page's own adjustment, or no number): the value was dropped. "" when taken.
    const std::string& LastDroppedText() const { return lastDropped_; }

    ControlModel& Model() { return model_; }
    MainWindowState& State() { return state_; }
    Core& GetCore() { return core_; }
    PageHooks& Hooks() { return hooks_; }

private:
    bool IsColourField(int ctrlId) const;
    void ShowCameraValueAfterFailedWrite(int rowIndex, int32_t committed);
    // How the engine words a write the camera answered with anything but COMPLETE.
    static constexpr const char* kRefusedPrefix = "refused: ";
    bool CommitColourField(int ctrlId, int value);
    // The spinner takes its buddy's text: a whole number inside its range becomes its position.
    int TakeFromSpinner(ControlState& spinner, const std::string& text);
    std::string lastDropped_;
    void AdjustEditValue(int ctrlId, int& value);
    void AfterLinkFormatChange(int ctrlId);

    Core& core_;
    ControlModel& model_;
    MainWindowState& state_;
    PageHooks& hooks_;
};

}  // namespace zz
