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
    static constexpr std::array<int, 3> kCompensationNumberReads = {
        ctl::kBlemishWhiteRedThresholdReadButton, ctl::kBlemishWhiteGreenThresholdReadButton,
        ctl::kBlemishWhiteBlueThresholdReadButton};
    static constexpr std::array<int, 3> kClears = {ctl::kBlemishWhiteRedClearButton,
                                                   ctl::kBlemishWhiteGreenClearButton,
                                                   ctl::kBlemishWhiteBlueClearButton};
    static constexpr std::array<int, 6> kPositionWrites = {
        ctl::kBlemishWhiteRedHorizontalWriteButton,   ctl::kBlemishWhiteRedVerticalWriteButton,
        ctl::kBlemishWhiteGreenHorizontalWriteButton, ctl::kBlemishWhiteGreenVerticalWriteButton,
        ctl::kBlemishWhiteBlueHorizontalWriteButton,  ctl::kBlemishWhiteBlueVerticalWriteButton};
    static constexpr std::array<int, 6> kPositionReads = {
        ctl::kBlemishWhiteRedHorizontalReadButton,   ctl::kBlemishWhiteRedVerticalReadButton,
        ctl::kBlemishWhiteGreenHorizontalReadButton, ctl::kBlemishWhiteGreenVerticalReadButton,
        ctl::kBlemishWhiteBlueHorizontalReadButton,  ctl::kBlemishWhiteBlueVerticalReadButton};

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

    static constexpr auto kButtons =
        JoinIds(ctl::kBlemishControlDetectButton, ctl::kBlemishControlStoreButton,
                ctl::kBlemishControlResultReadButton, kCompensationNumberReads, kClears,
                kPositionWrites, kPositionReads);
};

}  // namespace zz
