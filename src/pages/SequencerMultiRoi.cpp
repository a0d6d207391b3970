#include "pages/SequencerMultiRoi.h"

namespace zz {

Ids SequencerMultiRoi::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::BeforeListChange: return kBeforeLists;
        case PageEvent::AfterListChange: return kAfterLists;
        case PageEvent::ButtonAction: return kButtons;
        case PageEvent::SequencerEntryFitCheck: return kEntryRegion;
        default: return {};
    }
}

}  // namespace zz
