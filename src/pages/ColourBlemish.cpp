#include "pages/ColourBlemish.h"

namespace zz {

Ids ColourBlemish::Owned(PageEvent event) const {
    return event == PageEvent::ButtonAction ? Ids(kButtons) : Ids();
}

}  // namespace zz
