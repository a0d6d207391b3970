#include "pages/SystemPage.h"

namespace zz {

Ids SystemPage::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::AfterCheckClick: return kChecks;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

}  // namespace zz
