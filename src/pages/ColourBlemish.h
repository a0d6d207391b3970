#pragma once
// The colour and blemish page: blemish detection, store and result, and the per-colour blemish
// compensation number, clear and position read and write. The colour matrix, colour enhancer and
// threshold clamps are the dispatcher's own edit rules.
#include <array>
#include <string>

#include "pages/PageUnit.h"

namespace zz {

class ColourBlemish : public PageUnit {
public:
    static constexpr int kDetect = 1409;      // BMRCW
    static constexpr int kStore = 1413;       // BMS
    static constexpr int kResultRead = 5166;  // BMR
    static constexpr int kResult = 5167;
    static constexpr std::array<int, 3> kCompensationNumberReads = {2581, 2585, 2589};
    static constexpr std::array<int, 3> kClears = {2882, 2883, 2884};
    static constexpr std::array<int, 6> kPositionWrites = {1430, 1431, 1433, 1437, 1453, 1464};
    static constexpr std::array<int, 6> kPositionReads = {1512, 1513, 1515, 1517, 1519, 1521};

    static constexpr int kDetectTimeoutMs = 10000;
    static constexpr int kPositionTimeoutMs = 4000;
    static constexpr int kCountTimeoutMs = 500;

    explicit ColourBlemish(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "ColourBlemish"; }
    Ids Owned(PageEvent event) const override;

    void ButtonAction(int ctrlId) override;

    // The text shown for a BMR answer; empty for an unknown one.
    static std::string ResultText(int code);

    // One colour's white blemish list, and one position edit of it (defined with the tables).
    struct Colour;
    struct Position;

private:
    void ReadPosition(const Position& position);
    void WritePosition(const Position& position);
    void Clear(const Colour& colour);
    void ReadCompensationNumber(const Colour& colour);
    void RunAndReport(const char* mnemonic);
    void ReadResult();

    static constexpr auto kButtons = JoinIds(kDetect, kStore, kResultRead, kCompensationNumberReads,
                                             kClears, kPositionWrites, kPositionReads);
};

}  // namespace zz
