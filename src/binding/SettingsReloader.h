#pragma once
// Re-reading the whole camera state into the control table and the controls: the read-all pass
// behind the progress window, the full reload, the follow-up pass after a reconnection, the
// table-driven spinner ranges and the item data of the coded lists.
#include <cstdint>
#include <functional>
#include <vector>

#include "binding/PassContext.h"
#include "transport/Timeouts.h"

namespace zz {

class SettingsReloader : private PassParts {
public:
    static constexpr int kQueryTimeoutMs = timeouts::kRequestMs;
    static constexpr const char* kProgressText = "Now, reading camera settings.";
    static constexpr const char* kStoppedText = "The pages show what was read before.";

    explicit SettingsReloader(const PassContext& pass);

    // The read-all pass; always true.
    bool ReadAllSettings();
    // The whole reload: the model, the read-all pass, item codes and values shown, then the
    // pages' steps after a reload (PageHooks::AfterFullRead), with the windows locked throughout.
    void ReloadAll();
    // The pass after a reconnection's reload: the pages' steps alone.
    void ReconnectRefresh();

    void ApplySpinRanges();
    void ApplySequencerSpinRanges();
    void SetUpListItemData();
    // The item codes of every coded list with a fixed code table, selections left alone: the
    // reload gives them before it shows any value.
    void SetUpItemCodes();
    void RefillCameraLinkLists();
    void FillBaudList();
    // Selects the entry holding code; a list without it keeps its selection.
    void ShowCodeIfListed(int listId, int code);
    // The blemish position fields end at the last pixel of a model whose positions lie within
    // its sensor; other models keep the table's ranges.
    void NarrowBlemishRangesToSensor();

    // The read-all pass queries this row (all rules applied: model, factory mode, readability).
    bool ReadsRow(int rowIndex) const { return ReadsRow(core_, rowIndex); }
    static bool ReadsRow(Core& core, int rowIndex);
    // Rows the read-all pass queries now.
    int CountRowsRead() const;
    // Rows the read-all pass reads (before the model and factory rules).
    static bool IsInReadSet(int ctrlId);
    // Rows that model 2 lacks.
    static bool IsModel2Excluded(int ctrlId);
    // Number fields that keep their spinner ranges when the ranges are refreshed.
    static bool IsSpinRangeExcluded(int ctrlId);

    // Told about every row the pass queries: row index, whether the camera answered, the value.
    using RowObserver = std::function<void(int rowIndex, bool answered, int value)>;
    void SetRowObserver(RowObserver observer) { observer_ = std::move(observer); }
    // The per-row query time-out of the pass (tests of a silent camera shorten it).
    void SetQueryTimeoutMs(int timeoutMs) { queryTimeoutMs_ = timeoutMs; }

private:
    // Spinner range of a number field: the binding's limits with the page rules applied.
    void SpinRangeFor(int ctrlId, bool sequencerRules, int& minValue, int& maxValue);
    // Gives the spinner of every number field its range: the ordinary pass skips the excluded
    // fields, the sequencer pass takes only the sequencer page's fields and applies its rules.
    void ApplySpinRangesOf(bool sequencer);
    // Gives item data to a list's entries by index and selects the entry holding the row's value
    // (entry 0 when none); alsoSelect names a second code that selects entry alsoIndex.
    void SetCodes(int listId, const std::vector<int>& codes, int alsoCode = -1, int alsoIndex = -1);
    void SetCodesOnly(int listId, const std::vector<int>& codes);
    void SetUpSequencerBinningList(int listId, const char* mnemonic);

    // A row the pass has read and not yet shown.
    struct RowRead {
        int rowIndex;
        int ctrlId;
        bool answered;
        int32_t value;
    };
    void ApplyRead(const RowRead& read);

    RowObserver observer_;
    int queryTimeoutMs_ = kQueryTimeoutMs;
};

}  // namespace zz
