#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

// Main window: the tab control fills it, the online status strip runs along the bottom edge.
PageSpec PageMainWindow() {
    PageBuilder p(103, "QR-880X-SLK Control Tool  Ver 0.05");
    p.Other(1244, ControlClass::Tab, "");
    p.Other(1161, ControlClass::Bitmap, "");
    return p.Take();
}

}  // namespace zz
