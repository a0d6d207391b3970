#include "pages/InputOutput.h"

namespace zz {

Ids InputOutput::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

}  // namespace zz
