#pragma once
// The one place that writes down the order in which a reload applies the page enable rules. The
// order matters: later rules read selections and enabled states the earlier ones set, and the
// trigger page's list interleaves the sequencer entry's rules.
namespace zz {

class PageLogic;

class EnableRuleOrder {
public:
    static void Apply(PageLogic& logic);
};

}  // namespace zz
