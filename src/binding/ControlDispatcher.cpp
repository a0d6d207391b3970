/*
 * Turns control events from the main window into camera writes and keeps the control model, the
 * control table and the camera in step. DispatchControlEvent checks the control's class in the
 * model and routes each event kind to a handler. A handler normalises the value, stores it with
 * SetDataValue, sends changed rows through FlushChanges and then calls CommitAll. PageHooks calls
 * join page logic at fixed points, and ControlFacts flags decide which controls are staged, routed
 * or left unsent.
 */
#include "binding/ControlDispatcher.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "binding/CameraLinkLists.h"
#include "binding/ControlFacts.h"
#include "command/CommandTable.h"
#include "command/CommandText.h"
#include "layouts/ControlIds.h"

namespace zz {

namespace {

// Upper bound for exposure times and the frame-rate period typed into an edit; the lower bound is
// 1.
constexpr int kExposureLimit = 8000000;

// The low bound is applied first, so if low ever exceeds high the result is high.
int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

// Digits after optional blanks and a sign: the text reads as a number (trailing letters aside).
bool StartsWithNumber(const std::string& text) {
    // For example "  -12abc" passes, while "abc" and a lone "-" fail.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

bool IsEditClass(ControlClass cls) { return cls == ControlClass::Edit; }

}  // namespace

ControlDispatcher::ControlDispatcher(Core& core, ControlModel& model, MainWindowState& state,
                                     PageHooks& hooks)
    : core_(core), model_(model), state_(state), hooks_(hooks) {}

// These four each test a single ControlFacts flag, so the handlers below consult the flags rather
// than lists of ids.
bool ControlDispatcher::IsStagedControl(int ctrlId) {
    return ControlFacts::Has(ctrlId, kFactStaged);
}

bool ControlDispatcher::ReplacesListChange(int ctrlId) {
    return ControlFacts::Has(ctrlId, kFactReplacesListChange);
}

bool ControlDispatcher::PrecedesListChange(int ctrlId) {
    return ControlFacts::Has(ctrlId, kFactPrecedesListChange);
}

bool ControlDispatcher::AlwaysUsesItemData(int ctrlId) {
    return ControlFacts::Has(ctrlId, kFactItemData);
}

// Gives the controls whose flag sends a given page event to the hooks; any event value outside the
// switch gets an empty list.
std::vector<int> ControlDispatcher::RoutedIds(PageEvent event) {
    switch (event) {
        case PageEvent::ReplaceListChange: return ControlFacts::IdsWith(kFactReplacesListChange);
        case PageEvent::BeforeListChange: return ControlFacts::IdsWith(kFactPrecedesListChange);
        case PageEvent::AfterListChange: return ControlFacts::IdsWith(kFactAfterListChange);
        case PageEvent::AfterCheckClick: return ControlFacts::IdsWith(kFactCheckFollowUp);
        case PageEvent::ButtonAction: return ControlFacts::IdsWith(kFactButtonAction);
        case PageEvent::RoiFitCheck: return ControlFacts::IdsWith(kFactRoiField);
        case PageEvent::SequencerEntryFitCheck:
            return ControlFacts::IdsWith(kFactSequencerRegionField);
    }
    return {};
}

// Colour matrix and enhancer fields skip the spinner path in OnEditCommit and commit through
// CommitColourField.
bool ControlDispatcher::IsColourField(int ctrlId) const {
    return ControlFacts::Has(ctrlId, kFactColourMatrix) ||
           ControlFacts::Has(ctrlId, kFactColourEnhancer);
}

// ---- Events ---------------------------------------------------------------------------------

void ControlDispatcher::DispatchControlEvent(const ControlEvent& event) {
    // Each kind is acted on only when the model holds the id with the matching class, so events
    // for unknown ids or mismatched classes are dropped; Menu and Other are ignored.
    const ControlState* control = model_.Find(event.ctrlId);
    switch (event.kind) {
        case ControlEventKind::EditCommit:
            if (control != nullptr && IsEditClass(control->cls)) OnEditCommit(event.ctrlId);
            break;
        case ControlEventKind::ListChange:
            if (control != nullptr && control->cls == ControlClass::List) {
                OnListChange(event.ctrlId);
            }
            break;
        case ControlEventKind::Spin:
            if (control != nullptr && control->cls == ControlClass::Spinner) {
                OnSpinDelta(event.ctrlId, event.position, event.delta);
            }
            break;
        case ControlEventKind::CheckClick:
        case ControlEventKind::ButtonClick:
        case ControlEventKind::RadioClick:
            // A click is classified by the control the id finds, whatever the view thought.
            if (control == nullptr) break;
            switch (control->cls) {
                case ControlClass::PushButton: OnButtonClick(event.ctrlId); break;
                case ControlClass::CheckBox: OnCheckClick(event.ctrlId); break;
                case ControlClass::Radio: OnRadioClick(event.ctrlId); break;
                default: break;
            }
            break;
        case ControlEventKind::Menu:
        case ControlEventKind::Other: break;
    }
}

bool ControlDispatcher::OnEditCommit(int c) {
    // Cleared first, so lastDropped_ holds only text rejected during this commit.
    lastDropped_.clear();
    ControlState* edit = model_.Find(c);
    if (edit == nullptr || !IsEditClass(edit->cls)) return false;
    if (ControlFacts::Has(c, kFactVerbatim)) return false;  // staged, and kept as typed
    // The edit's buddy is its spinner. An edit with neither a spinner nor a colour fact has
    // nowhere to take a value from and commits nothing.
    const int s = edit->buddy;
    const bool colour = IsColourField(c);
    if (!colour && s == 0) return false;

    int v = ReadDecimal(edit->text);

    if (colour) return CommitColourField(c, v);
    // The sequencer index only chooses which entry the page shows. It is clamped to 1..128, so 200
    // becomes 128, and the entry is loaded without any write.
    if (c == ctl::kSequencerSettingsIndex) {
        v = Clamp(v, 1, 128);
        ShowNumber(c, v);
        hooks_.LoadSequencerEntry(v);
        return false;
    }
    ControlState* spinner = model_.Find(s);
    // A clamped field whose text does not start with a number, such as "abc", takes the spinner's
    // current position instead of the parsed value.
    if (ControlFacts::Has(c, kFactClamped) && !StartsWithNumber(edit->text) && spinner != nullptr &&
        spinner->cls == ControlClass::Spinner) {
        v = spinner->position;
    } else {
        AdjustEditValue(c, v);
    }
    ShowNumber(c, v);

    if (spinner == nullptr || spinner->cls != ControlClass::Spinner) return false;
    const ControlState* buddy = model_.Find(spinner->buddy);
    // The spinner accepts the text only if it parses as a whole number inside its range. Otherwise
    // the text goes to lastDropped_ and the old position stands, so v ends as the spinner's
    // position either way.
    v = TakeFromSpinner(*spinner, buddy != nullptr ? buddy->text : edit->text);
    const int row = core_.table.FindRow(c);
    // With spinWiden set to 1 the value stays strictly inside the range: for 0..100, 0 becomes 1
    // and 100 becomes 99.
    if (row >= 0 && core_.table.Row(row).spinWiden == 1) {
        const int low = std::min(spinner->rangeMin, spinner->rangeMax);
        const int high = std::max(spinner->rangeMin, spinner->rangeMax);
        if (v <= low) v = low + 1;
        if (v >= high) v = high - 1;
    }
    ShowNumber(c, v);

    // The ROI and sequencer region checks can veto the value. A vetoed value, like a staged one,
    // is shown but never written.
    if (ControlFacts::Has(c, kFactRoiField) && !hooks_.RoiFitCheck(c, v)) return false;
    if (ControlFacts::Has(c, kFactSequencerRegionField) && !hooks_.SequencerEntryFitCheck(c, v))
        return false;
    if (IsStagedControl(c)) return false;

    // FlushChanges sends every changed row, not only this one, and CommitAll then marks the whole
    // table unchanged.
    core_.table.SetDataValue(c, v);
    FlushChanges(kWriteTimeoutMs);
    core_.table.CommitAll();
    if (ControlFacts::Has(c, kFactRoiField)) hooks_.ReadRoiBack();
    return true;
}

// Field-specific bounds come before the hook's own adjustment. For example, width 1003 is masked
// with ~15 to 992 under horizontal binning 1, and with ~7 to 1000 under binning 2.
void ControlDispatcher::AdjustEditValue(int c, int& v) {
    switch (c) {
        case ctl::kExposureTimeCommon:
        case ctl::kExposureTimeRed:
        case ctl::kExposureTimeGreen:
        case ctl::kExposureTimeBlue:
        case ctl::kFrameRatePeriod: v = Clamp(v, 1, kExposureLimit); break;
        case ctl::kImageFormatOffsetY:
        case ctl::kSequencerSettingsHeight:
        case ctl::kSequencerSettingsOffsetY:
            v &= ~1;  // down to even, as the mask 0xFFFE does
            break;
        case ctl::kBlemishWhiteRedThreshold:
        case ctl::kBlemishWhiteGreenThreshold:
        case ctl::kBlemishWhiteBlueThreshold: v = Clamp(v, 1, 100); break;
        case ctl::kImageFormatOffsetX:
        case ctl::kImageFormatWidth:
            v &= BinningFactor(ctl::kBinningHorizontal) == 1 ? ~15 : ~7;
            break;
        case ctl::kSequencerSettingsWidth:
        case ctl::kSequencerSettingsOffsetX:
            v &= BinningFactor(ctl::kSequencerSettingsBinningH) == 1 ? ~15 : ~7;
            break;
        // With individual gain on, the sequencer's all-gain is forced to 100; with it off, the
        // green gain is forced to 100 instead.
        case ctl::kSequencerSettingsAnalogAllGain:
            if (IndividualGainOn()) v = 100;
            break;
        case ctl::kSequencerSettingsAnalogGreenGain:
            if (!IndividualGainOn()) v = 100;
            break;
        case ctl::kSequencerSettingsCommonExposureTime:
        case ctl::kSequencerSettingsRedExposureTime:
        case ctl::kSequencerSettingsGreenExposureTime:
        case ctl::kSequencerSettingsBlueExposureTime: {
            // The exposure floor is 3 when either sequencer binning is by 2, otherwise 1, so 2
            // becomes 3 under binning.
            const int floor = (BinningFactor(ctl::kSequencerSettingsBinningH) == 2 ||
                               BinningFactor(ctl::kSequencerSettingsBinningV) == 2)
                                  ? 3
                                  : 1;
            v = std::max(v, floor);
            break;
        }
        default: break;
    }
    hooks_.AdjustEditValue(c, v);
}

bool ControlDispatcher::CommitColourField(int c, int v) {
    // Matrix coefficients are held to -20..20 and enhancer values to 0..10, so 25 becomes 20. The
    // value goes straight to the table without passing a spinner.
    v = ControlFacts::Has(c, kFactColourMatrix) ? Clamp(v, -20, 20) : Clamp(v, 0, 10);
    ShowNumber(c, v);
    core_.table.SetDataValue(c, v);
    FlushChanges(kWriteTimeoutMs);
    core_.table.CommitAll();
    return true;
}

int ControlDispatcher::TakeFromSpinner(ControlState& spinner, const std::string& text) {
    int parsed = 0;
    // Swapped range ends are put in order, so a spinner with rangeMin 100 and rangeMax 0 accepts
    // 0..100.
    const int low = std::min(spinner.rangeMin, spinner.rangeMax);
    const int high = std::max(spinner.rangeMin, spinner.rangeMax);
    if (ControlModel::ParseWholeNumber(text, parsed) && parsed >= low && parsed <= high) {
        model_.SetPosition(spinner.id, parsed);
    } else {
        lastDropped_ = text;
    }
    return spinner.position;
}

void ControlDispatcher::OnListChange(int c) {
    // A change of the camera model list writes nothing and calls no hook.
    if (c == ctl::kCameraModel) return;
    // A replacing hook takes over the whole change, skipping the write and the after-change hook.
    if (ReplacesListChange(c)) {
        hooks_.ReplaceListChange(c);
        return;
    }
    if (PrecedesListChange(c)) hooks_.BeforeListChange(c);
    switch (c) {
        // These three format choices are also copied into the main window state, read from the
        // list before the write.
        case ctl::kImageFormatPixelFormat: state_.m_BitAllocation = GetControlValue(c); break;
        case ctl::kCameraLinkConfiguration: state_.m_ClConfguration = GetControlValue(c); break;
        case ctl::kCameraLinkClockFrequency: state_.m_SensClkFreq = GetControlValue(c); break;
        default: break;
    }

    const int v = GetControlValue(c);
    core_.table.SetDataValue(c, v);
    RefreshChanged();  // shows what a pre-handler put into the table
    // A list flagged kFactNotFlushed still goes into the table and is committed, so its change is
    // marked done without being sent.
    if (!ControlFacts::Has(c, kFactNotFlushed)) FlushChanges(kWriteTimeoutMs);
    core_.table.CommitAll();

    switch (c) {
        case ctl::kImageFormatPixelFormat:
        case ctl::kCameraLinkConfiguration:
        case ctl::kCameraLinkClockFrequency: AfterLinkFormatChange(c); break;
        case ctl::kCameraLinkTapGeometry: CameraLinkLists(core_, model_).Refill(); break;
        // A second refresh, flush and commit pass picks up any rows that changed after the first
        // commit.
        case ctl::kExposureMode:
            RefreshChanged();
            FlushChanges(kWriteTimeoutMs);
            core_.table.CommitAll();
            break;
        case ctl::kBinningHorizontal:
        case ctl::kBinningVertical: hooks_.ReadRoiBack(); break;
        default: break;
    }
    hooks_.AfterListChange(c);
}

void ControlDispatcher::AfterLinkFormatChange(int /*c*/) {
    hooks_.UpdateExposureLimits();
    // The exposure times follow the new format; show what the camera now holds.
    static constexpr struct {
        int ctrlId;
        const char* mnemonic;
    } kExposures[] = {{ctl::kExposureTimeCommon, "PE"},
                      {ctl::kExposureTimeRed, "PER"},
                      {ctl::kExposureTimeGreen, "PEG"},
                      {ctl::kExposureTimeBlue, "PEB"}};
    for (const auto& exposure : kExposures) {
        int32_t value = 0;
        if (core_.command.QueryText(QueryLine(exposure.mnemonic), kReadTimeoutMs, true, value)) {
            SetControlValue(exposure.ctrlId, value);
            core_.table.SetDataValue(exposure.ctrlId, value);
            core_.table.CommitAll();
        }
    }
    CameraLinkLists(core_, model_).Refill();
}

bool ControlDispatcher::OnSpinDelta(int s, int position, int delta) {
    ControlState* spinner = model_.Find(s);
    if (spinner == nullptr || spinner->cls != ControlClass::Spinner) return false;
    const int low = std::min(spinner->rangeMin, spinner->rangeMax);
    const int high = std::max(spinner->rangeMin, spinner->rangeMax);
    // The sum is taken in 64 bits so extreme values cannot overflow before clamping; for example
    // position 98 plus delta 5 in 0..100 gives 100.
    const int64_t wanted = static_cast<int64_t>(position) + delta;
    const int n = static_cast<int>(std::clamp<int64_t>(wanted, low, high));
    const int b = spinner->buddy;

    // The spinner moves and writes its new position into its edit field.
    model_.SetPosition(s, n);
    if (b != 0) model_.SetText(b, std::to_string(n));

    // A staged edit only shows the new number, and nothing is written. The sequencer index spinner
    // also loads that entry.
    if (b != 0 && IsStagedControl(b)) {
        if (s == ctl::kSequencerSettingsIndexSpin) hooks_.LoadSequencerEntry(n);
        return false;
    }
    if (b == 0) return false;
    core_.table.SetDataValue(b, n);
    FlushChanges(kWriteTimeoutMs);
    core_.table.CommitAll();
    return true;
}

void ControlDispatcher::OnCheckClick(int c) {
    core_.table.SetDataValue(c, GetControlValue(c));
    FlushChanges(kWriteTimeoutMs);
    core_.table.CommitAll();
    hooks_.AfterCheckClick(c);
}

void ControlDispatcher::OnButtonClick(int c) { hooks_.ButtonAction(c); }

bool ControlDispatcher::OnRadioClick(int c) {
    const int leader = model_.RadioGroupLeader(c);
    // 0 means the button belongs to no group, and nothing changes.
    if (leader == 0) return false;
    const std::vector<int> group = model_.RadioGroup(leader);
    // count ends as the clicked button's position in its group, and that position is what the
    // table stores for the group's leader: the third button gives 2.
    int count = 0;
    for (size_t i = 0; i < group.size(); ++i) {
        if (group[i] == c) count = static_cast<int>(i);
        // An automatic radio button checks itself and clears the rest of its group.
        model_.SetChecked(group[i], group[i] == c);
    }
    core_.table.SetDataValue(leader, count);
    FlushChanges(kWriteTimeoutMs);
    core_.table.CommitAll();
    return true;
}

// ---- Values ---------------------------------------------------------------------------------

int ControlDispatcher::GetControlValue(int ctrlId) {
    // Reads a control as the integer the table holds. An unknown id or unhandled class gives -1.
    const ControlState* control = model_.Find(ctrlId);
    if (control == nullptr) return -1;
    switch (control->cls) {
        case ControlClass::Edit: return ReadDecimal(control->text);
        case ControlClass::Spinner: return control->position;
        case ControlClass::List: {
            const int i = control->selection;
            const bool valid = i >= 0 && i < static_cast<int>(control->entries.size());
            const int d = valid ? control->entries[i].itemData : -1;  // no selection reads -1
            if (AlwaysUsesItemData(ctrlId)) return d;
            // A list returns an entry's item data when it is non-zero and the index otherwise:
            // entry 2 with data 0 gives 2, and with data 16 gives 16. Lists flagged kFactItemData
            // return the data even when it is 0, and no selection reads -1 either way.
            return d != 0 ? d : i;
        }
        case ControlClass::CheckBox: return control->checked ? 1 : 0;
        case ControlClass::Radio: {
            const std::vector<int> group = model_.RadioGroup(ctrlId);
            for (size_t i = 0; i < group.size(); ++i) {
                const ControlState* button = model_.Find(group[i]);
                // A radio group's value is the position of its first checked button, or -1 when
                // none is checked.
                if (button != nullptr && button->checked) return static_cast<int>(i);
            }
            return -1;
        }
        default: return -1;
    }
}

bool ControlDispatcher::SetControlValue(int ctrlId, int value) {
    ControlState* control = model_.Find(ctrlId);
    if (control == nullptr) return false;
    switch (control->cls) {
        case ControlClass::Edit: model_.SetText(ctrlId, std::to_string(value)); return true;
        case ControlClass::Spinner:
            model_.SetPosition(ctrlId, value);
            if (control->buddy != 0) model_.SetText(control->buddy, std::to_string(value));
            return true;
        case ControlClass::List: {
            // A value is first matched against item data and otherwise used as an index: value 8
            // in the baud list selects the entry whose code is 8.
            int index = -1;
            for (size_t i = 0; i < control->entries.size(); ++i) {
                if (control->entries[i].itemData == value) {
                    index = static_cast<int>(i);
                    break;
                }
            }
            if (index < 0) index = value;  // an index outside the list selects nothing
            model_.SetSelection(ctrlId, index);
            return true;
        }
        case ControlClass::CheckBox: model_.SetChecked(ctrlId, value != 0); return true;
        case ControlClass::Radio: {
            const std::vector<int> group = model_.RadioGroup(ctrlId);
            for (size_t i = 0; i < group.size(); ++i) {
                model_.SetChecked(group[i], static_cast<int>(i) == value);
            }
            // Returns false when the value names no button; by then every button in the group has
            // been unchecked.
            return value >= 0 && value < static_cast<int>(group.size());
        }
        default: return false;
    }
}

void ControlDispatcher::ReadControl(int ctrlId) {
    // Refreshes one bound control from the camera. A control with no command row is left alone,
    // and on a failed query both table and control keep their values.
    const int cmdId = core_.table.ToCmdId(ctrlId);
    if (cmdId < 0) return;
    int32_t value = 0;
    if (core_.command.QueryValue(cmdId, kReadTimeoutMs, value)) {
        core_.table.SetDataValue(ctrlId, value);
        SetControlValue(ctrlId, value);
    }
}

void ControlDispatcher::RefreshAll() {
    ControlTable& table = core_.table;
    for (int i = 0; i < table.RowCount(); ++i) {
        SetControlValue(table.Row(i).ctrlId, table.Row(i).dataValue);
    }
}

// Shows only the rows the table marks as changed, which are the same rows FlushChanges would send.
void ControlDispatcher::RefreshChanged() {
    ControlTable& table = core_.table;
    for (int i = 0; i < table.RowCount(); ++i) {
        if (table.IsChanged(i)) SetControlValue(table.Row(i).ctrlId, table.Row(i).dataValue);
    }
}

// For each changed row it keeps the last sent value, records the new one as sent, writes it, then
// reads the camera's value back into both table and control. The first failed write ends the loop,
// so later changed rows wait for the next flush.
void ControlDispatcher::FlushChanges(int timeoutMs) {
    ControlTable& table = core_.table;
    for (int i = 0; i < table.RowCount(); ++i) {
        if (!table.IsChanged(i)) continue;
        ControlBinding& row = table.Row(i);
        const int32_t committed = row.sentValue;
        row.sentValue = row.dataValue;
        if (!core_.command.SetValue(row.cmdId, row.dataValue, timeoutMs)) {
            ShowCameraValueAfterFailedWrite(i, committed);
            return;
        }
        int32_t reply = 0;
        if (core_.command.QueryValue(row.cmdId, kReadTimeoutMs, reply)) {
            // Copy the id first: a nested event could in principle touch the row.
            const int ctrlId = row.ctrlId;
            table.SetDataValue(ctrlId, reply);
            SetControlValue(ctrlId, reply);
        }
    }
}

void ControlDispatcher::ShowCameraValueAfterFailedWrite(int rowIndex, int32_t committed) {
    ControlBinding& row = core_.table.Row(rowIndex);
    const int ctrlId = row.ctrlId;
    // A camera that refused the value still holds one: ask it. A silent one is not asked again
    // (another time-out); it holds what it last took.
    int32_t value = committed;
    // A failure text starting with kRefusedPrefix marks a refusal; any other text, such as a
    // time-out, means the camera is not asked again.
    const bool refused = core_.command.LastFailure().rfind(kRefusedPrefix, 0) == 0;
    if (refused) {
        int32_t reply = 0;
        if (core_.command.QueryValue(row.cmdId, kReadTimeoutMs, reply)) value = reply;
    }
    // Table row and control both take the value the camera is taken to hold: the read-back after a
    // refusal, otherwise the value sent before this write.
    row.dataValue = value;
    row.sentValue = value;
    SetControlValue(ctrlId, value);
}

// ---- Helpers --------------------------------------------------------------------------------

int ControlDispatcher::BinningFactor(int listId) const {
    const ControlState* list = model_.Find(listId);
    // Entries "1" and "2": the second entry means binning by 2.
    return list != nullptr && list->selection == 1 ? 2 : 1;
}

// The second entry of the individual-gain list means on; a missing list reads as off.
bool ControlDispatcher::IndividualGainOn() {
    const ControlState* list = model_.Find(ctl::kGainIndividualMode);
    return list != nullptr && list->selection == 1;  // "Off", "On"
}

int ControlDispatcher::EditNumber(int ctrlId) const {
    const ControlState* control = model_.Find(ctrlId);
    return control != nullptr ? ReadDecimal(control->text) : 0;
}

void ControlDispatcher::ShowNumber(int ctrlId, int value) {
    model_.SetText(ctrlId, std::to_string(value));
}

}  // namespace zz
