#pragma once
// One function per window or tab page, each in its own file; Inventory.cpp puts them in order.
#include "layouts/ControlIds.h"
#include "layouts/Inventory.h"

namespace zz {

PageSpec MainWindowPage();  // 103
PageSpec UserAPage();       // "User A": trigger, exposure, gain, white balance, image format
PageSpec UserBPage();       // "User B": image processing
PageSpec UserCPage();       // "User C": inputs and outputs
PageSpec UserDPage();       // "User D": sequencer and multi-ROI
PageSpec UntabbedPage();    // created without a tab, empty
PageSpec UserEPage();       // "User E": colour and blemish
PageSpec FactoryAPage();    // "Factory A": system

}  // namespace zz
