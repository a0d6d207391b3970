#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

// Main window: the tab control fills it, the online status strip runs along the bottom edge.
PageSpec PageMainWindow() {
    PageBuilder p(103, "QR-880X-SLK Control Tool  Ver 0.05");
    p.Other(ctl::kMainTab, ControlClass::Tab, "");
    p.Other(ctl::kOnlineStatusStrip, ControlClass::Bitmap, "");
    return p.Take();
}

}  // namespace zz
