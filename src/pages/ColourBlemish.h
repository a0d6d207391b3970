#pragma once
// The colour and blemish page: blemish detection, store and result, and the per-colour blemish
// compensation number, clear and position read and write.
#include <array>

#include "pages/PageUnit.h"

namespace zz {

class ColourBlemish : public PageUnit {
public:
    static constexpr int kDetect = 1409;      // BMRCW
    static constexpr int kStore = 1413;       // BMS
    static constexpr int kResultRead = 5166;  // BMR
    static constexpr std::array<int, 3> kCompensationNumberReads = {2581, 2585, 2589};
    static constexpr std::array<int, 3> kClears = {2882, 2883, 2884};
    static constexpr std::array<int, 6> kPositionWrites = {1430, 1431, 1433, 1437, 1453, 1464};
    static constexpr std::array<int, 6> kPositionReads = {1512, 1513, 1515, 1517, 1519, 1521};

    explicit ColourBlemish(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "ColourBlemish"; }
    Ids Owned(PageEvent event) const override;

    // Not yet built: the handlers of this page.
    void ButtonAction(int /*ctrlId*/) override {}

private:
    static constexpr std::array<int, 21> kButtons = {
        kDetect, kStore, kResultRead, 2581, 2585, 2589, 2882, 2883, 2884, 1430, 1431,
        1433,    1437,   1453,        1464, 1512, 1513, 1515, 1517, 1519, 1521};
};

}  // namespace zz
