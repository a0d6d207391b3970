#pragma once
// What the flash-area chooser offers: the areas of its mode (the factory area to store into only
// in factory control mode), its caption and prompt, and the area a chosen entry stands for.
#include <string>
#include <vector>

namespace zz {

class ParameterAreaSelection {
public:
    enum Mode : int { kStore = 0, kLoad = 1 };
    static constexpr int kInvalidArea = -1;

    // factoryModeOn: the factory control mode is non-zero.
    ParameterAreaSelection(int mode, bool factoryModeOn);

    int GetMode() const { return mode_; }
    // In list order; the first is preselected.
    const std::vector<std::string>& Items() const { return items_; }
    const char* Caption() const;
    const char* Prompt() const;

    // "Factory" 0, "User 1".."User 3" 1..3, any other text -1 (exact texts).
    static int AreaOfText(const std::string& text);
    // The area of the entry at index in Items(); -1 when there is none.
    int AreaOfItem(int index) const;

private:
    int mode_;
    std::vector<std::string> items_;
};

}  // namespace zz
