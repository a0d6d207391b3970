#pragma once
// A control's class as the command-line tool prints it.
#include "layouts/Inventory.h"

namespace zz {

// "edit", "spinner", "list", "check", "radio", "button", "text", "listbox", "tab", "bitmap",
// "label".
const char* ControlClassName(ControlClass cls);

}  // namespace zz
