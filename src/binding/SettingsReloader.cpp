/*
 * Reads every row of the control table that may be read from the camera, then brings the controls
 * in line with the values. ReloadAll locks the windows, identifies the model and lets the pages
 * prepare. It then runs ReadAllSettings, which queries each row that ReadsRow accepts and stores
 * the answers through ApplyRead into the table, a few lists and the main window's link format
 * state. After that the coded lists get their item codes, the dispatcher shows every value, the
 * table commits, and the pages run their follow-up steps. The spinner ranges and the list item
 * data are separate entry points that read the stored values and the dispatcher's binning and gain
 * state, so they match the camera only after a read.
 */
#include "binding/SettingsReloader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "binding/CameraLinkLists.h"
#include "binding/ControlFacts.h"
#include "command/CommandTable.h"
#include "command/CommandText.h"
#include "command/PassScope.h"
#include "layouts/ControlIds.h"

namespace zz {

namespace {

// Item codes of the gamma list in entry order. ApplyRead maps a read value to its index here, and
// both list set-ups give this same table as item data.
constexpr int kGammaCodes[] = {45, 50, 55, 60, 65, 75, 80, 90, 100};

// The dialog id that ApplySpinRangesOf compares with a field's dialogId, so that the sequencer
// pass keeps only the sequencer page's fields.
constexpr int kSequencerPage = 115;

// Every code from `from` to `to` inclusive. Range(7, 14) gives the 8 codes 7 to 14, and a `from`
// above `to` gives none.
std::vector<int> Range(int from, int to) {
    std::vector<int> codes;
    for (int code = from; code <= to; ++code) codes.push_back(code);
    return codes;
}

// Concatenates the parts in order, with no sorting and no removal of duplicates, so a code's
// position in the result is its list entry index.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> codes;
    for (const std::vector<int>& part : parts) codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

const std::vector<int> kBinningCodes = {1, 2};
const std::vector<int> kActivationCodes = {1, 2, 3, 4};

// Order matters: entry i of the trigger source list gets the i-th code. For example, code 19 lands
// at index 8, after the eight codes 7 to 14.
std::vector<int> TriggerSourceCodes() {
    return Join({Range(7, 14), {19}, Range(23, 26), {29, 36, 37}});
}

std::vector<int> LineSourceCodes() {
    return Join({{2, 4, 5, 44}, Range(7, 14), Range(23, 26), {29, 36, 37, 41, 42}});
}

// The NAND inputs' codes before their last entry (the other NAND gate's output).
std::vector<int> NandBaseCodes() { return Join({{2, 4, 5, 44}, Range(7, 14), Range(23, 26), {29}}); }

// Pulse generator n's source list: the three other generators take entries 3 to 5.
std::vector<int> PulseGeneratorSourceCodes(int n) {
    // Generator n leaves out its own code 7 + n. For n = 1 the list starts 2, 4, 44, 7, 9, 10, 11,
    // and each generator's list has 17 entries.
    std::vector<int> others;
    for (int generator = 0; generator < 4; ++generator) {
        if (generator != n) others.push_back(7 + generator);
    }
    return Join({{2, 4, 44}, others, Range(11, 14), Range(23, 26), {29, 36, 37}});
}

}  // namespace

SettingsReloader::SettingsReloader(const PassContext& pass) : PassParts(pass) {}

// A row is read unless ControlFacts marks its control as not read; the model and factory rules
// follow in ReadsRow.
bool SettingsReloader::IsInReadSet(int ctrlId) { return !ControlFacts::Has(ctrlId, kFactNotRead); }

// True for a control that ControlFacts does not place on kModel460.
bool SettingsReloader::IsModel2Excluded(int ctrlId) { return !ControlFacts::OnModel(ctrlId, kModel460); }

// Only the ordinary spinner pass consults this; the sequencer pass ignores it.
bool SettingsReloader::IsSpinRangeExcluded(int ctrlId) {
    return ControlFacts::Has(ctrlId, kFactNoSpinRange);
}

// ---- Read-all pass --------------------------------------------------------------------------

bool SettingsReloader::ReadsRow(Core& core, int rowIndex) {
    ControlTable& table = core.table;
    const ControlBinding& row = table.Row(rowIndex);
    // A control that is outside the read set, not on the identified model, or of factory class
    // while factory mode is off is never queried. The table's own readability decides last.
    if (!IsInReadSet(row.ctrlId)) return false;
    if (!ControlFacts::OnModel(row.ctrlId, core.identity.Model())) return false;
    if (row.paramClass == kClassFactory && !core.factoryMode.IsOn()) return false;
    return table.IsReadableRow(rowIndex);
}

int SettingsReloader::CountRowsRead() const {
    int count = 0;
    // Counts with the same ReadsRow test the pass uses, so the count changes with the identified
    // model and with factory mode.
    for (int i = 0; i < core_.table.RowCount(); ++i) count += ReadsRow(i) ? 1 : 0;
    return count;
}

void SettingsReloader::ApplyRead(const RowRead& read) {
    // An unanswered row leaves its table value as it was, but the observer still hears of it, with
    // answered false.
    if (read.answered) {
        core_.table.SetDataValue(read.ctrlId, read.value);
        switch (read.ctrlId) {
            case ctl::kLUTGamma: {
                const int* end = std::end(kGammaCodes);
                const int* found = std::find(std::begin(kGammaCodes), end, read.value);
                // A value not in kGammaCodes selects entry 0. For example, 60 is the fourth code
                // and selects entry 3.
                model_.SetSelection(ctl::kLUTGamma,
                                    found == end ? 0 : static_cast<int>(found - kGammaCodes));
                break;
            }
            case ctl::kDeviceSerialPortBaudRate:
                // The baud list's entry comes from CameraLinkLists, not from a code table in this
                // file.
                model_.SetSelection(ctl::kDeviceSerialPortBaudRate,
                                    CameraLinkLists::BaudEntryForCode(read.value));
                break;
            // These three keep the link format in the main window's state, where the pixel format
            // rule of the exposure limits reads it.
            case ctl::kCameraLinkConfiguration: state_.m_ClConfguration = read.value; break;
            case ctl::kImageFormatPixelFormat: state_.m_BitAllocation = read.value; break;
            case ctl::kCameraLinkClockFrequency: state_.m_SensClkFreq = read.value; break;
            default: break;
        }
    }
    if (observer_) observer_(read.rowIndex, read.answered, read.value);
}

bool SettingsReloader::ReadAllSettings() {
    ControlTable& table = core_.table;
    // The denominator of the bar: all readable rows when factory mode is exactly on, otherwise
    // only the user rows. The table counts these itself, apart from ReadsRow.
    const int total = core_.factoryMode.IsExactlyOne() ? table.CountReadableRows()
                                                       : table.CountReadableUserRows();

    PassStop& stop = core_.command.Passes();
    // The scope ties this pass to the command's stop; a stop ends the loop before the next row's
    // query.
    PassScope pass(stop, core_.Sink(), kStoppedText);
    progress_.Open(mainWindow_, kProgressText);
    int done = 0;
    // A row's value is shown while the next row's reply is on the wire: the port then waits
    // for the camera, not for the window. No row's query depends on another's value.
    std::optional<RowRead> unshown;
    // Shows the one pending read, if there is one, and moves the bar. done grows by 100 per row,
    // so with a total of 200 the bar stands at 25 after 50 rows; a total of zero shows 100.
    const auto showRead = [&] {
        if (!unshown) return;
        const RowRead read = *unshown;
        // The pending read is emptied before it is applied, so a nested call made while it is
        // being shown finds nothing to show twice.
        unshown.reset();
        ApplyRead(read);
        done += 100;
        progress_.SetPosition(total > 0 ? done / total : 100);
    };
    for (int i = 0; i < table.RowCount(); ++i) {
        if (!ReadsRow(i)) continue;
        // The stop is checked only for rows that would be read, so rows that are skipped never end
        // a pass.
        if (stop.ShouldStop()) break;
        const ControlBinding row = table.Row(i);

        // The event-loop turn of this row runs while the reply is on the wire too.
        bool turned = false;
        // QueryValue calls this turn while it waits for the reply. The turn shows the previous row
        // and passes one event-loop turn, so the window keeps responding.
        core_.command.SetWaitTurn([this, &turned, &showRead] {
            turned = true;
            showRead();
            core_.Pump().PassTurn();
        });
        int32_t value = 0;
        const bool answered = core_.command.QueryValue(row.cmdId, queryTimeoutMs_, value);
        // Cleared before the next row, so the turn, which captures this iteration's locals by
        // reference, is never called after they are gone.
        core_.command.SetWaitTurn(nullptr);
        // The request did not wait (refused before it left): the previous row first.
        showRead();
        // This row stays pending until the next row's query or the final showRead.
        unshown = RowRead{i, row.ctrlId, answered, value};
        // A query that never waited still gives the event loop one turn per row.
        if (!turned) core_.Pump().PassTurn();
    }
    // The last row read has no following query to be shown during.
    showRead();
    // A stopped pass did not read everything: no full bar, no hold.
    if (stop.Stopped())
        progress_.Abort();
    else
        progress_.Close();
    // The pass may have let other windows come forward; the main window ends up in front.
    mainWindow_.Activate();
    // Returns true even when the pass was stopped or rows went unanswered.
    return true;
}

// ---- Reload ---------------------------------------------------------------------------------

void SettingsReloader::ReloadAll() {
    // Once the read-all pass stops, the steps below send nothing: they apply what was read.
    PassScope pass(core_.command.Passes(), core_.Sink(), kStoppedText);
    // The controls stay locked from before the model is known until the pages' steps have run.
    core_.windowLocks.DisableAll();
    core_.identity.IdentifyModel();  // on failure the previous model stays
    // The hooks see the model just identified, or the previous one if identification failed,
    // before any value is read.
    hooks_.BeforeFullRead(ReadKind::Reload);

    ReadAllSettings();

    // Every coded list gets its item codes before any value is shown: a value selects the entry
    // holding its code, which needs the codes in place (at the first reload they are not yet).
    SetUpItemCodes();
    dispatcher_.RefreshAll();
    core_.table.CommitAll();

    // The pages' steps run with the values already shown and committed, and before the windows
    // unlock.
    hooks_.AfterFullRead(ReadKind::Reload);
    core_.windowLocks.EnableAll();
}

// Reads nothing itself: it only runs the pages' steps for a reconnection, after the reload's own
// pass.
void SettingsReloader::ReconnectRefresh() { hooks_.AfterFullRead(ReadKind::Reconnect); }

void SettingsReloader::NarrowBlemishRangesToSensor() {
    // Only a model whose info marks blemish positions as lying within its sensor is narrowed.
    if (!core_.identity.Info().blemishWithinSensor) return;
    ControlTable& table = core_.table;
    // Blemish positions end at the sensor's last pixel; not raised again for another model.
    for (int id : {ctl::kBlemishWhiteRedHorizontal, ctl::kBlemishWhiteGreenHorizontal,
                   ctl::kBlemishWhiteBlueHorizontal, ctl::kBlemishWhiteRedVertical,
                   ctl::kBlemishWhiteGreenVertical, ctl::kBlemishWhiteBlueVertical}) {
        int minValue = 0, maxValue = 0;
        // A field that has no range in the table is skipped.
        if (!table.GetMinMax(id, minValue, maxValue)) continue;
        const bool horizontal = id == ctl::kBlemishWhiteRedHorizontal ||
                                id == ctl::kBlemishWhiteGreenHorizontal ||
                                id == ctl::kBlemishWhiteBlueHorizontal;
        // The minimum stays and the maximum becomes the last pixel index. For example, on a sensor
        // 2048 pixels wide the horizontal fields end at 2047.
        table.SetMinMax(
            id, minValue,
            (horizontal ? core_.identity.SensorWidth() : core_.identity.SensorHeight()) - 1);
    }
}

// ---- Spinner ranges -------------------------------------------------------------------------

void SettingsReloader::SpinRangeFor(int ctrlId, bool sequencerRules, int& minValue, int& maxValue) {
    // The inputs come from the identified sensor, the dispatcher's gain mode and the sequencer
    // binning lists. Only the cases below change the row's limits; every other field reaches the
    // hook unchanged.
    const int width = core_.identity.SensorWidth();
    const int height = core_.identity.SensorHeight();
    const bool individualGain = dispatcher_.IndividualGainOn();
    // entryBinned means either sequencer binning list stands at factor 2.
    const bool entryBinned = dispatcher_.BinningFactor(ctl::kSequencerSettingsBinningH) == 2 ||
                             dispatcher_.BinningFactor(ctl::kSequencerSettingsBinningV) == 2;
    switch (ctrlId) {
        case ctl::kImageFormatHeight:  // Height: up to the sensor
            maxValue = height;
            break;
        case ctl::kImageFormatWidth:  // Width: the minimum follows the stored horizontal binning
            // The minimum follows the stored table value of the horizontal binning, not the list:
            // 48 when that value is 2, 96 otherwise.
            minValue = core_.table.GetDataValue(ctl::kBinningHorizontal) == 2 ? 48 : 96;
            maxValue = width;
            break;
        // The sequencer entry's width and height end at the binned sensor in both passes: the
        // refresh of every range runs right after a binning change, and the whole sensor there
        // would let a spin take the entry past what the camera can bin.
        case ctl::kSequencerSettingsWidth: {
            // The sequencer pass asks the dispatcher for the list's factor, while the ordinary
            // pass reads the stored value. Binning halves the maximum, for example from 2048 to
            // 1024.
            const bool binned =
                sequencerRules ? dispatcher_.BinningFactor(ctl::kSequencerSettingsBinningH) == 2
                               : core_.table.GetDataValue(ctl::kSequencerSettingsBinningH) == 2;
            minValue = binned ? 48 : 96;
            maxValue = binned ? width / 2 : width;
            break;
        }
        case ctl::kSequencerSettingsHeight: {
            const bool binned =
                sequencerRules ? dispatcher_.BinningFactor(ctl::kSequencerSettingsBinningV) == 2
                               : core_.table.GetDataValue(ctl::kSequencerSettingsBinningV) == 2;
            // The minimum of 2 applies only in the sequencer pass; the ordinary pass keeps the
            // row's minimum.
            if (sequencerRules) minValue = 2;
            maxValue = binned ? height / 2 : height;
            break;
        }
        case ctl::kSequencerSettingsAnalogRedGain:
        case ctl::kSequencerSettingsAnalogGreenGain:
        case ctl::kSequencerSettingsAnalogBlueGain:
            // With individual gain on the range is 100 to 6400, with it off 47 to 400, whatever
            // the row's limits are.
            minValue = individualGain ? 100 : 47;
            maxValue = individualGain ? 6400 : 400;
            break;
        case ctl::kSequencerSettingsCommonExposureTime:
        case ctl::kSequencerSettingsRedExposureTime:
        case ctl::kSequencerSettingsGreenExposureTime:
        // The exposure minimum is 3 when either entry binning is on and 1 otherwise; the maximum
        // stays the row's.
        case ctl::kSequencerSettingsBlueExposureTime: minValue = entryBinned ? 3 : 1; break;
        default: break;
    }
    // The page hook runs last and may override any of the values above.
    hooks_.OverrideSpinRange(ctrlId, minValue, maxValue);
}

void SettingsReloader::ApplySpinRanges() { ApplySpinRangesOf(false); }

void SettingsReloader::ApplySequencerSpinRanges() { ApplySpinRangesOf(true); }

void SettingsReloader::ApplySpinRangesOf(bool sequencer) {
    ControlTable& table = core_.table;
    for (int i = 0; i < table.RowCount(); ++i) {
        const ControlBinding& row = table.Row(i);
        // Only number rows whose edit field has a spinner as buddy get a range; all other rows are
        // skipped without a word.
        if (row.kind != kKindNumber) continue;
        if (!sequencer && IsSpinRangeExcluded(row.ctrlId)) continue;
        const ControlState* edit = model_.Find(row.ctrlId);
        if (edit == nullptr || edit->cls != ControlClass::Edit || edit->buddy == 0) continue;
        if (sequencer && edit->dialogId != kSequencerPage) continue;
        const ControlState* spinner = model_.Find(edit->buddy);
        if (spinner == nullptr || spinner->cls != ControlClass::Spinner) continue;

        // Starts from the table row's limits, not from the spinner's current range.
        int minValue = row.minValue, maxValue = row.maxValue;
        SpinRangeFor(row.ctrlId, sequencer, minValue, maxValue);
        // A spinWiden of 1 widens the range by one at each end, so 0..100 becomes -1..101.
        if (row.spinWiden == 1) {
            --minValue;
            ++maxValue;
        }
        model_.SetRange(spinner->id, minValue, maxValue);
    }
}

// ---- List contents --------------------------------------------------------------------------

void SettingsReloader::SetCodesOnly(int listId, const std::vector<int>& codes) {
    // Entry i gets codes[i] as item data; the selection is not touched.
    for (size_t i = 0; i < codes.size(); ++i) {
        model_.SetItemData(listId, static_cast<int>(i), codes[i]);
    }
}

void SettingsReloader::SetCodes(int listId, const std::vector<int>& codes, int alsoCode,
                                int alsoIndex) {
    SetCodesOnly(listId, codes);
    // The stored value picks the entry: first its position in codes, then alsoIndex when the value
    // equals alsoCode, otherwise entry 0.
    const int value = core_.table.GetDataValue(listId);
    int entry = 0;
    const auto found = std::find(codes.begin(), codes.end(), value);
    if (found != codes.end()) {
        entry = static_cast<int>(found - codes.begin());
    } else if (alsoCode >= 0 && value == alsoCode) {
        entry = alsoIndex;
    }
    model_.SetSelection(listId, entry);
}

void SettingsReloader::SetUpSequencerBinningList(int listId, const char* mnemonic) {
    // The list is rebuilt with entries "1" and "2" holding codes 1 and 2, so a reply of 2 selects
    // entry 1.
    model_.ClearEntries(listId);
    model_.AddEntry(listId, "1", 1);
    model_.AddEntry(listId, "2", 2);
    int32_t reply = 0;
    // The query is indexed by the sequencer entry number currently in the index field.
    const int index = dispatcher_.EditNumber(ctl::kSequencerSettingsIndex);
    if (core_.command.QueryText(IndexedQueryLine(mnemonic, index), kQueryTimeoutMs, true, reply)) {
        // Without an answer, no selection is set on the rebuilt list.
        model_.SetSelection(listId, reply - 1);
    }
    // The list is enabled whether or not the camera answered.
    model_.SetEnabled(listId, true);
}

void SettingsReloader::ShowCodeIfListed(int listId, int code) {
    const ControlState* list = model_.Find(listId);
    if (list == nullptr) return;
    // The first entry holding the code wins; a missing list or a code that is not listed changes
    // nothing.
    for (size_t i = 0; i < list->entries.size(); ++i) {
        if (list->entries[i].itemData == code) {
            model_.SetSelection(listId, static_cast<int>(i));
            return;
        }
    }
}

void SettingsReloader::SetUpItemCodes() {
    // Uses the same code tables as SetUpListItemData, but sets no selection and sends no camera
    // query, so it can run before any value is shown.
    for (int id : {ctl::kBinningHorizontal, ctl::kBinningVertical}) SetCodesOnly(id, kBinningCodes);
    SetCodesOnly(ctl::kTriggerSource, TriggerSourceCodes());
    SetCodesOnly(ctl::kTriggerActivation, kActivationCodes);
    for (int id : {ctl::kLineSourceLine1TTLOut1Source, ctl::kLineSourceLine2OptOut1Source,
                   ctl::kLineSourceLine3OptOut2Source, ctl::kLineSourceLine8TTLOut2Source})
        SetCodesOnly(id, LineSourceCodes());
    for (int id : {ctl::kNANDNand0In1Input, ctl::kNANDNand0In2Input})
        SetCodesOnly(id, Join({NandBaseCodes(), {37}}));
    for (int id : {ctl::kNANDNand1In1Input, ctl::kNANDNand1In2Input})
        SetCodesOnly(id, Join({NandBaseCodes(), {36}}));
    for (int n = 0; n < 4; ++n)
        SetCodesOnly(ctl::kPulseGenerator0Source + n, PulseGeneratorSourceCodes(n));
    SetCodesOnly(ctl::kCounter0Source, {0, 1});
    SetCodesOnly(ctl::kCounter1Source, {0, 2});
    SetCodesOnly(ctl::kCounter2Source, {0, 3});
    SetCodesOnly(ctl::kCameraLinkConfiguration, {0, 1, 2, 3});
    SetCodesOnly(ctl::kLUTGamma, std::vector<int>(std::begin(kGammaCodes), std::end(kGammaCodes)));
    SetCodesOnly(ctl::kCameraLinkTapGeometry, {0, 1, 2, 3, 4});
    for (int id : {ctl::kSequencerSettingsBinningH, ctl::kSequencerSettingsBinningV})
        SetCodesOnly(id, kBinningCodes);
}

void SettingsReloader::SetUpListItemData() {
    ControlTable& table = core_.table;

    // Binning: "1" and "2".
    for (int id : {ctl::kBinningHorizontal, ctl::kBinningVertical}) {
        SetCodesOnly(id, kBinningCodes);
        // Codes 1 and 2 sit at entries 0 and 1, so the stored value minus one is the entry; a
        // stored 2 selects entry 1.
        model_.SetSelection(id, table.GetDataValue(id) - 1);
    }

    // Trigger source and activation.
    SetCodes(ctl::kTriggerSource, TriggerSourceCodes());
    SetCodes(ctl::kTriggerActivation, kActivationCodes);

    // Signal sources of the output lines, the NAND inputs and the pulse generators.
    for (int id : {ctl::kLineSourceLine1TTLOut1Source, ctl::kLineSourceLine2OptOut1Source,
                   ctl::kLineSourceLine3OptOut2Source, ctl::kLineSourceLine8TTLOut2Source})
        SetCodes(id, LineSourceCodes());
    // Each NAND gate's input lists end with one extra code at entry 17, and the other code of the
    // pair also selects that entry: 36 for NAND 0, 37 for NAND 1.
    for (int id : {ctl::kNANDNand0In1Input, ctl::kNANDNand0In2Input})
        SetCodes(id, Join({NandBaseCodes(), {37}}), 36, 17);
    for (int id : {ctl::kNANDNand1In1Input, ctl::kNANDNand1In2Input})
        SetCodes(id, Join({NandBaseCodes(), {36}}), 37, 17);
    for (int n = 0; n < 4; ++n)
        SetCodes(ctl::kPulseGenerator0Source + n, PulseGeneratorSourceCodes(n));

    // Counter event sources keep their selection.
    SetCodesOnly(ctl::kCounter0Source, {0, 1});
    SetCodesOnly(ctl::kCounter1Source, {0, 2});
    SetCodesOnly(ctl::kCounter2Source, {0, 3});

    FillBaudList();

    SetCodesOnly(ctl::kCameraLinkConfiguration, {0, 1, 2, 3});
    SetCodesOnly(ctl::kLUTGamma, std::vector<int>(std::begin(kGammaCodes), std::end(kGammaCodes)));
    SetCodesOnly(ctl::kCameraLinkTapGeometry, {0, 1, 2, 3, 4});
    // Tap geometry codes 0 to 4 equal their indexes, so the stored value is the entry itself.
    model_.SetSelection(ctl::kCameraLinkTapGeometry,
                        table.GetDataValue(ctl::kCameraLinkTapGeometry));

    // Unlike the other lists, these two query the camera, once each.
    SetUpSequencerBinningList(ctl::kSequencerSettingsBinningH, "SQHB");
    SetUpSequencerBinningList(ctl::kSequencerSettingsBinningV, "SQVB");

    // The pages add item data for their own lists last.
    hooks_.SetUpListItemData();
}

// A fresh CameraLinkLists over the core and the model is built for each call.
void SettingsReloader::RefillCameraLinkLists() { CameraLinkLists(core_, model_).Refill(); }

void SettingsReloader::FillBaudList() { CameraLinkLists(core_, model_).FillBaudList(); }

}  // namespace zz
