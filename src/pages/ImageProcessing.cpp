#include "pages/ImageProcessing.h"

namespace zz {

Ids ImageProcessing::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::BeforeListChange: return kBeforeLists;
        case PageEvent::AfterListChange: return kAfterLists;
        case PageEvent::AfterCheckClick: return kChecks;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

}  // namespace zz
