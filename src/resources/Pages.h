#pragma once
// One function per window or tab page, each in its own file; Inventory.cpp puts them in order.
#include "resources/ControlIds.h"
#include "resources/Inventory.h"

namespace zz {

PageSpec PageMainWindow();  // 103
PageSpec Page112();         // "User A": trigger, exposure, gain, white balance, image format
PageSpec Page113();         // "User B": image processing
PageSpec Page114();         // "User C": inputs and outputs
PageSpec Page115();         // "User D": sequencer and multi-ROI
PageSpec Page123();         // created without a tab, empty
PageSpec Page125();         // "User E": colour and blemish
PageSpec Page107();         // "Factory A": system

}  // namespace zz
