/*
 * Builds the area list for a load or store chooser and maps a chosen entry back to its area number
 * by its text.
 */
#include "dialogs/ParameterAreaSelection.h"

namespace zz {

namespace {

const char* const kAreaTexts[] = {"Factory", "User 1", "User 2", "User 3"};

}  // namespace

ParameterAreaSelection::ParameterAreaSelection(int mode, bool factoryModeOn) : mode_(mode) {
    // Store mode without factory mode leaves out Factory, so index 0 is User 1. AreaOfItem goes by
    // text, so the indices still map to the right areas.
    if (mode_ == kLoad || factoryModeOn) items_.emplace_back(kAreaTexts[0]);
    for (int area = 1; area <= 3; ++area) items_.emplace_back(kAreaTexts[area]);
}

const char* ParameterAreaSelection::Caption() const {
    // Any mode other than kStore gets the load texts.
    return mode_ == kStore ? "Store setting data" : "Load setting data";
}

const char* ParameterAreaSelection::Prompt() const {
    return mode_ == kStore ? "Select the flash memory area to save setting data"
                           : "Select the flash memory area to load setting data";
}

int ParameterAreaSelection::AreaOfText(const std::string& text) {
    for (int area = 0; area < 4; ++area) {
        if (text == kAreaTexts[area]) return area;
    }
    return kInvalidArea;
}

int ParameterAreaSelection::AreaOfItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return kInvalidArea;
    return AreaOfText(items_[static_cast<size_t>(index)]);
}

}  // namespace zz
