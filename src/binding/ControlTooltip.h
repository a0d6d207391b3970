#pragma once
// The tooltip of a page control: what it is (group, label, column), the camera command behind
// it, and for a number field the range its spinner takes, with the unit its label names.
#include <string>

#include "binding/ControlModel.h"
#include "binding/ControlTable.h"

namespace zz {

class ControlTooltip {
public:
    // "" for a control the model does not hold.
    static std::string Text(const ControlModel& model, const ControlTable& table, int ctrlId);
    // The unit a label ends with in brackets: "Delay (us)" gives "us"; "" when none.
    static std::string UnitOf(const std::string& label);
};

}  // namespace zz
