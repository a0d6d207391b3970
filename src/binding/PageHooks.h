#pragma once
// Where the feature logic of the pages joins the generic control path and the reload. The
// dispatcher calls these at fixed points, by control id; a full read calls the pages before and
// after its values arrive, by the kind of read, and the pages decide which of their rules run
// then and in what order. Every default does nothing or lets the value pass, so the generic
// path works on its own (a full read then reads and shows the values, nothing more). The pages
// (src/pages/) override what they need.
namespace zz {

// What a full read of the camera was for.
enum class ReadKind {
    Reload,     // the start-up read, the menu's reload, after a flash area load or a replug
    Reconnect,  // the pass that follows the reload after the communication dialog connects
    SetupFile,  // a set-up file's lines were sent
};

// The control events the dispatcher hands to page logic by control id
// (ControlDispatcher::RoutedIds names the ids of each).
enum class PageEvent {
    ReplaceListChange,
    BeforeListChange,
    AfterListChange,
    AfterCheckClick,
    ButtonAction,
    RoiFitCheck,
    SequencerEntryFitCheck,
};

class PageHooks {
public:
    virtual ~PageHooks() = default;

    // ---- Control events -------------------------------------------------------------------
    // List changes whose feature handler does the whole job; the generic path is skipped
    // (ControlDispatcher::ReplacesListChange names the ids).
    virtual void ReplaceListChange(int /*ctrlId*/) {}
    // List changes whose feature handler runs first; the generic path follows
    // (ControlDispatcher::PrecedesListChange names the ids, including the sequencer binning
    // lists' halving and doubling of the entry fields).
    virtual void BeforeListChange(int /*ctrlId*/) {}
    // Feature post-processing after the generic commit of a list change, for the ids that the
    // dispatcher does not finish itself (2797, 2798, 2594, 1368, 2542; see ControlDispatcher).
    virtual void AfterListChange(int /*ctrlId*/) {}
    // After the generic commit of a check box (2540, 2543 select-all, 2876).
    virtual void AfterCheckClick(int /*ctrlId*/) {}
    // The action bound to a push button; a button without an action does nothing.
    virtual void ButtonAction(int /*ctrlId*/) {}

    // Feature adjustments of a committed edit value after the dispatcher's own step rules
    // (for example the sequencer width fitted by the entry region rule).
    virtual void AdjustEditValue(int /*ctrlId*/, int& /*value*/) {}
    // Region check of the image format fields 1357, 1359, 2513, 2515; false refuses the value.
    virtual bool RoiFitCheck(int /*ctrlId*/, int /*value*/) { return true; }
    // Entry fit check of the sequencer fields 2785, 2787, 2789, 2791; false refuses the value.
    virtual bool SequencerEntryFitCheck(int /*ctrlId*/, int /*value*/) { return true; }
    // Reads sequencer entry index into the sequencer fields.
    virtual void LoadSequencerEntry(int /*index*/) {}
    // Rereads the region of interest (HTL, WTC, OFL, OFC) into its fields.
    virtual void ReadRoiBack() {}
    // Recomputes the exposure limits of PE, PER, PEG, PEB and the sequencer exposures.
    virtual void UpdateExposureLimits() {}

    // ---- Full reads -----------------------------------------------------------------------
    // The camera model is known and the windows are locked; no value is read yet.
    virtual void BeforeFullRead(ReadKind /*kind*/) {}
    // The values are in the table and shown: every page step that follows a read of this kind.
    virtual void AfterFullRead(ReadKind /*kind*/) {}

    // ---- Asked of every page by the reloader's generic pieces ------------------------------
    // Item codes of lists that the reload's own table does not cover.
    virtual void SetUpListItemData() {}
    // A spinner range of a number field; called after the built-in range and overrides.
    virtual void OverrideSpinRange(int /*ctrlId*/, int& /*minValue*/, int& /*maxValue*/) {}
};

}  // namespace zz
