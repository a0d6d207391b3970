#pragma once
// The one place that writes down the order in which a reload applies the page enable rules. The
// order matters: later rules read selections and enabled states the earlier ones set, and the
// trigger page's list interleaves the sequencer entry's rules.
namespace zz {

class PageLogic;

class EnableRuleOrder {
public:
    static void Apply(PageLogic& logic);
    // Locks applied once more after the reload's last step, so that the white-balance rebuild
    // and the binning and sequencer lists set up after the enable rules cannot undo them.
    static void ApplyLocks(PageLogic& logic);
};

}  // namespace zz
