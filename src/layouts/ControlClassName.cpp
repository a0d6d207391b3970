/*
 * Maps each ControlClass to the short word the command-line tool prints.
 */
#include "layouts/ControlClassName.h"

namespace zz {

const char* ControlClassName(ControlClass cls) {
    switch (cls) {
        case ControlClass::Edit: return "edit";
        case ControlClass::Spinner: return "spinner";
        case ControlClass::List: return "list";
        case ControlClass::CheckBox: return "check";
        case ControlClass::Radio: return "radio";
        case ControlClass::PushButton: return "button";
        case ControlClass::Text: return "text";
        case ControlClass::ListBox: return "listbox";
        case ControlClass::Tab: return "tab";
        case ControlClass::Bitmap: return "bitmap";
        case ControlClass::Label: return "label";
    }
    // The switch covers all eleven enumerators, so only a value outside them reaches this and
    // prints "other".
    return "other";
}

}  // namespace zz
