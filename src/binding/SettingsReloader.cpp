#include "binding/SettingsReloader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "binding/CameraLinkLists.h"
#include "binding/ControlFacts.h"
#include "binding/ControlIdList.h"
#include "command/CommandTable.h"
#include "command/PassScope.h"
#include "command/CommandText.h"

namespace zz {

namespace {

// Rows the read-all pass never reads: staged and indexed fields, rows without a control, and
// values that other steps of the reload fetch themselves.
constexpr std::initializer_list<int> kNotRead = {
    1417, 1423, 1424, 1427, 1438, 1441, 1449, 1452, 1456, 1457, 1460, 1461, 1465, 1773, 1777,
    1781, 1788, 1795, 1802, 1822, 1828, 1830, 1832, 1834, 1836, 1870, 1885, 1900, 1901, 1902,
    1903, 1904, 1934, 1935, 1937, 1939, 1941, 2349, 2350, 2351, 2352, 2518, 2520, 2524, 2526,
    2530, 2532, 2551, 2557, 2559, 2563, 2565, 2572, 2580, 2608, 2779, 2781, 2783, 2785, 2787,
    2789, 2791, 2793, 2795, 2797, 2798, 2799, 2800, 2802, 2804, 2811, 2814, 2816, 2819, 2821,
    2824, 2878, 2880, 2898, 2906, 2912, 2914, 2916, 2918, 5130, 5131};

// The colour matrix and edge/colour enhancer rows keep their own clamps instead of ranges.
constexpr std::initializer_list<int> kSpinRangeExcluded = {2631, 2633, 2635, 2637, 2640, 2643, 2646,
                                                           2649, 2652, 2655, 2657, 2659, 2665, 2667,
                                                           2669, 2671, 2673, 2675, 2898, 2906};

constexpr int kGammaCodes[] = {45, 50, 55, 60, 65, 75, 80, 90, 100};

constexpr int kSequencerPage = 115;
constexpr int kSequencerIndexField = 2779;
constexpr int kSequencerIndexSpinner = 2780;

std::vector<int> Range(int from, int to) {
    std::vector<int> codes;
    for (int code = from; code <= to; ++code) codes.push_back(code);
    return codes;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> codes;
    for (const std::vector<int>& part : parts) codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

const std::vector<int> kBinningCodes = {1, 2};
const std::vector<int> kActivationCodes = {1, 2, 3, 4};
constexpr int kWhiteBalanceList = 1580;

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
    std::vector<int> others;
    for (int generator = 0; generator < 4; ++generator) {
        if (generator != n) others.push_back(7 + generator);
    }
    return Join({{2, 4, 44}, others, Range(11, 14), Range(23, 26), {29, 36, 37}});
}

}  // namespace

SettingsReloader::SettingsReloader(const PassContext& pass) : PassParts(pass) {}

bool SettingsReloader::IsInReadSet(int ctrlId) { return !Contains(kNotRead, ctrlId); }

bool SettingsReloader::IsModel2Excluded(int ctrlId) { return !ControlFacts::OnModel(ctrlId, kModel460); }

bool SettingsReloader::IsSpinRangeExcluded(int ctrlId) {
    return Contains(kSpinRangeExcluded, ctrlId);
}

// ---- Read-all pass --------------------------------------------------------------------------

bool SettingsReloader::ReadsRow(Core& core, int rowIndex) {
    ControlTable& table = core.table;
    const ControlBinding& row = table.Row(rowIndex);
    if (!IsInReadSet(row.ctrlId)) return false;
    if (!ControlFacts::OnModel(row.ctrlId, core.identity.Model())) return false;
    if (row.paramClass == kClassFactory && !core.factoryMode.IsOn()) return false;
    return table.IsReadableRow(rowIndex);
}

int SettingsReloader::CountRowsRead() const {
    int count = 0;
    for (int i = 0; i < core_.table.RowCount(); ++i) count += ReadsRow(i) ? 1 : 0;
    return count;
}

bool SettingsReloader::ReadAllSettings() {
    ControlTable& table = core_.table;
    const int total = core_.factoryMode.IsExactlyOne() ? table.CountReadableRows()
                                                       : table.CountReadableUserRows();

    PassStop& stop = core_.command.Passes();
    PassScope pass(stop, core_.Sink(), kStoppedText);
    progress_.Open(mainWindow_, kProgressText);
    int done = 0;
    for (int i = 0; i < table.RowCount(); ++i) {
        if (!ReadsRow(i)) continue;
        if (stop.ShouldStop()) break;
        const ControlBinding row = table.Row(i);

        // The event-loop turn of this row runs while the reply is on the wire.
        bool turned = false;
        core_.command.SetWaitTurn([this, &turned] {
            turned = true;
            core_.Pump().DispatchPending();
        });
        int32_t value = 0;
        const bool answered = core_.command.QueryValue(row.cmdId, queryTimeoutMs_, value);
        core_.command.SetWaitTurn(nullptr);
        if (answered) {
            table.SetDataValue(row.ctrlId, value);
            switch (row.ctrlId) {
                case 2575: {
                    const int* end = std::end(kGammaCodes);
                    const int* found = std::find(std::begin(kGammaCodes), end, value);
                    model_.SetSelection(2575,
                                        found == end ? 0 : static_cast<int>(found - kGammaCodes));
                    break;
                }
                case 1422:
                    model_.SetSelection(1422, CameraLinkLists::BaudEntryForCode(value));
                    break;
                case 1407: state_.m_ClConfguration = value; break;
                case 1354: state_.m_BitAllocation = value; break;
                case 2573: state_.m_SensClkFreq = value; break;
                default: break;
            }
        }
        if (observer_) observer_(i, answered, value);

        done += 100;
        progress_.SetPosition(total > 0 ? done / total : 100);
        if (!turned) core_.Pump().DispatchPending();
    }
    // A stopped pass did not read everything: no full bar, no hold.
    if (stop.Stopped())
        progress_.Abort();
    else
        progress_.Close();
    // The pass may have let other windows come forward; the main window ends up in front.
    mainWindow_.Activate();
    return true;
}

// ---- Reload ---------------------------------------------------------------------------------

void SettingsReloader::ReloadAll() {
    ControlTable& table = core_.table;
    // Once the read-all pass stops, the steps below send nothing: they apply what was read.
    PassScope pass(core_.command.Passes(), core_.Sink(), kStoppedText);
    core_.windowLocks.DisableAll();
    core_.identity.IdentifyModel();  // on failure the previous model stays
    hooks_.ApplyModelLayout();

    ReadAllSettings();

    // Every coded list gets its item codes before any value is shown: a value selects the entry
    // holding its code, which needs the codes in place (at the first reload they are not yet).
    SetUpItemCodes();
    dispatcher_.RefreshAll();
    table.CommitAll();

    hooks_.ApplyIndividualGainRule();
    dispatcher_.RefreshAll();
    hooks_.ApplyEnableRules();
    core_.windowLocks.EnableAll();

    RefillCameraLinkLists();
    hooks_.ApplyLutModeRule();
    hooks_.ApplyBaudRateLimit();
    FillBaudList();

    hooks_.LoadSequencerEntry(dispatcher_.GetControlValue(kSequencerIndexField));

    if (core_.identity.Info().blemishWithinSensor) {
        // Blemish positions end at the sensor's last pixel; not raised again for another model.
        for (int id : {1424, 1427, 1449, 1438, 1441, 1460}) {
            int minValue = 0, maxValue = 0;
            if (!table.GetMinMax(id, minValue, maxValue)) continue;
            const bool horizontal = id == 1424 || id == 1427 || id == 1449;
            table.SetMinMax(id, minValue,
                            (horizontal ? core_.identity.SensorWidth()
                                        : core_.identity.SensorHeight()) - 1);
        }
    }
    ApplySpinRanges();
    // Writes and commits any changed row and rebuilds the white-balance list, which selects its
    // first entry; the camera's mode, read a moment ago, is what the list shows after a reload.
    dispatcher_.OnListChange(1368);
    ShowCodeIfListed(kWhiteBalanceList, table.GetDataValue(kWhiteBalanceList));

    SetUpListItemData();
}

void SettingsReloader::ReconnectRefresh() {
    ControlTable& table = core_.table;
    SetUpListItemData();
    hooks_.ApplyIndividualGainRule();
    table.CommitAll();
    dispatcher_.RefreshAll();
    hooks_.ApplyLutModeRule();
    RefillCameraLinkLists();
    hooks_.UpdateExposureLimits();

    const bool individualGain = dispatcher_.IndividualGainOn();
    for (int id : {1787, 1791}) {
        table.SetMinMax(id, individualGain ? 100 : 47, individualGain ? 6400 : 400);
    }
    ApplySpinRanges();
    hooks_.RereadVideoProcessing();
    model_.SetRange(kSequencerIndexSpinner, 1, 128);
    hooks_.LoadSequencerEntry(1);
    hooks_.ApplyBaudRateLimit();
}

// ---- Spinner ranges -------------------------------------------------------------------------

void SettingsReloader::SpinRangeFor(int ctrlId, bool sequencerRules, int& minValue, int& maxValue) {
    const int width = core_.identity.SensorWidth();
    const int height = core_.identity.SensorHeight();
    const bool individualGain = dispatcher_.IndividualGainOn();
    const bool entryBinned =
        dispatcher_.BinningFactor(2797) == 2 || dispatcher_.BinningFactor(2798) == 2;
    switch (ctrlId) {
        case 1359:  // Height: up to the sensor
            maxValue = height;
            break;
        case 2515:  // Width: the minimum follows the stored horizontal binning
            minValue = core_.table.GetDataValue(1406) == 2 ? 48 : 96;
            maxValue = width;
            break;
        case 2785:
            if (sequencerRules) {
                const bool binned = dispatcher_.BinningFactor(2797) == 2;
                minValue = binned ? 48 : 96;
                maxValue = binned ? width / 2 : width;
            } else {
                minValue = core_.table.GetDataValue(2797) == 2 ? 48 : 96;
                maxValue = width;
            }
            break;
        case 2787:
            if (sequencerRules) {
                minValue = 2;
                maxValue = dispatcher_.BinningFactor(2798) == 2 ? height / 2 : height;
            } else {
                maxValue = height;
            }
            break;
        case 2802:
        case 2918:
        case 2804:
            minValue = individualGain ? 100 : 47;
            maxValue = individualGain ? 6400 : 400;
            break;
        case 2795:
        case 2912:
        case 2914:
        case 2916: minValue = entryBinned ? 3 : 1; break;
        default: break;
    }
    hooks_.OverrideSpinRange(ctrlId, minValue, maxValue);
}

void SettingsReloader::ApplySpinRanges() { ApplySpinRangesOf(false); }

void SettingsReloader::ApplySequencerSpinRanges() { ApplySpinRangesOf(true); }

void SettingsReloader::ApplySpinRangesOf(bool sequencer) {
    ControlTable& table = core_.table;
    for (int i = 0; i < table.RowCount(); ++i) {
        const ControlBinding& row = table.Row(i);
        if (row.kind != kKindNumber) continue;
        if (!sequencer && IsSpinRangeExcluded(row.ctrlId)) continue;
        const ControlState* edit = model_.Find(row.ctrlId);
        if (edit == nullptr || edit->cls != ControlClass::Edit || edit->buddy == 0) continue;
        if (sequencer && edit->dialogId != kSequencerPage) continue;
        const ControlState* spinner = model_.Find(edit->buddy);
        if (spinner == nullptr || spinner->cls != ControlClass::Spinner) continue;

        int minValue = row.minValue, maxValue = row.maxValue;
        SpinRangeFor(row.ctrlId, sequencer, minValue, maxValue);
        if (row.spinWiden == 1) {
            --minValue;
            ++maxValue;
        }
        model_.SetRange(spinner->id, minValue, maxValue);
    }
}

// ---- List contents --------------------------------------------------------------------------

void SettingsReloader::SetCodesOnly(int listId, const std::vector<int>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) {
        model_.SetItemData(listId, static_cast<int>(i), codes[i]);
    }
}

void SettingsReloader::SetCodes(int listId, const std::vector<int>& codes, int alsoCode,
                                int alsoIndex) {
    SetCodesOnly(listId, codes);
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
    model_.ClearEntries(listId);
    model_.AddEntry(listId, "1", 1);
    model_.AddEntry(listId, "2", 2);
    int32_t reply = 0;
    const int index = dispatcher_.EditNumber(kSequencerIndexField);
    if (core_.command.QueryText(IndexedQueryLine(mnemonic, index), kQueryTimeoutMs, true, reply)) {
        model_.SetSelection(listId, reply - 1);
    }
    model_.SetEnabled(listId, true);
}

void SettingsReloader::ShowCodeIfListed(int listId, int code) {
    const ControlState* list = model_.Find(listId);
    if (list == nullptr) return;
    for (size_t i = 0; i < list->entries.size(); ++i) {
        if (list->entries[i].itemData == code) {
            model_.SetSelection(listId, static_cast<int>(i));
            return;
        }
    }
}

void SettingsReloader::SetUpItemCodes() {
    for (int id : {1406, 1408}) SetCodesOnly(id, kBinningCodes);
    SetCodesOnly(1349, TriggerSourceCodes());
    SetCodesOnly(1350, kActivationCodes);
    for (int id : {1356, 2907, 5139, 5141}) SetCodesOnly(id, LineSourceCodes());
    for (int id : {2339, 2340}) SetCodesOnly(id, Join({NandBaseCodes(), {37}}));
    for (int id : {2341, 2342}) SetCodesOnly(id, Join({NandBaseCodes(), {36}}));
    for (int n = 0; n < 4; ++n) SetCodesOnly(2345 + n, PulseGeneratorSourceCodes(n));
    SetCodesOnly(2810, {0, 1});
    SetCodesOnly(2815, {0, 2});
    SetCodesOnly(2820, {0, 3});
    SetCodesOnly(1407, {0, 1, 2, 3});
    SetCodesOnly(2575, std::vector<int>(std::begin(kGammaCodes), std::end(kGammaCodes)));
    SetCodesOnly(5129, {0, 1, 2, 3, 4});
    for (int id : {2797, 2798}) SetCodesOnly(id, kBinningCodes);
}

void SettingsReloader::SetUpListItemData() {
    ControlTable& table = core_.table;

    // Binning: "1" and "2".
    for (int id : {1406, 1408}) {
        SetCodesOnly(id, kBinningCodes);
        model_.SetSelection(id, table.GetDataValue(id) - 1);
    }

    // Trigger source and activation.
    SetCodes(1349, TriggerSourceCodes());
    SetCodes(1350, kActivationCodes);

    // Signal sources of the output lines, the NAND inputs and the pulse generators.
    for (int id : {1356, 2907, 5139, 5141}) SetCodes(id, LineSourceCodes());
    for (int id : {2339, 2340}) SetCodes(id, Join({NandBaseCodes(), {37}}), 36, 17);
    for (int id : {2341, 2342}) SetCodes(id, Join({NandBaseCodes(), {36}}), 37, 17);
    for (int n = 0; n < 4; ++n) SetCodes(2345 + n, PulseGeneratorSourceCodes(n));

    // Counter event sources keep their selection.
    SetCodesOnly(2810, {0, 1});
    SetCodesOnly(2815, {0, 2});
    SetCodesOnly(2820, {0, 3});

    FillBaudList();

    SetCodesOnly(1407, {0, 1, 2, 3});
    SetCodesOnly(2575, std::vector<int>(std::begin(kGammaCodes), std::end(kGammaCodes)));
    SetCodesOnly(5129, {0, 1, 2, 3, 4});
    model_.SetSelection(5129, table.GetDataValue(5129));

    SetUpSequencerBinningList(2797, "SQHB");
    SetUpSequencerBinningList(2798, "SQVB");

    hooks_.SetUpListItemData();
}

void SettingsReloader::RefillCameraLinkLists() { CameraLinkLists(core_, model_).Refill(); }

void SettingsReloader::FillBaudList() { CameraLinkLists(core_, model_).FillBaudList(); }

}  // namespace zz
