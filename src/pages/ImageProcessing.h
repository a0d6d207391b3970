#pragma once
// The image processing page: ALC and AWB areas with their select-all boxes, status and result
// texts, shading correction, the LUT mode, gamma and single-entry LUT access, and the video
// process bypass. The LUT editor is shown and hidden through the context's LutEditorPort.
#include <array>
#include <string>

#include "pages/PageUnit.h"

namespace zz {

class ImageProcessing : public PageUnit {
public:
    static constexpr std::array<int, 3> kLutReadButtons = {
        ctl::kLUTReadRButton, ctl::kLUTReadGButton, ctl::kLUTReadBButton};
    static constexpr std::array<int, 3> kLutWriteButtons = {
        ctl::kLUTWriteRButton, ctl::kLUTWriteGButton, ctl::kLUTWriteBButton};
    // The measuring-area boxes in id order (ALCLR ... ALCHL, AWBLR ... AWBHL).
    static constexpr int kAreaCount = 16;
    // Controls of other pages that the bypass locks.

    // Gamma entries' codes, the gamma value times 100.
    static constexpr std::array<int, 9> kGammaCodes = {45, 50, 55, 60, 65, 75, 80, 90, 100};

    // Status texts of ATCS, AWRS and SDRS; "" for an answer without a text.
    static std::string AlcStatusText(int answer);
    static std::string AwbResultText(int answer);
    static std::string ShadingResultText(int answer);

    explicit ImageProcessing(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "ImageProcessing"; }
    Ids Owned(PageEvent event) const override;

    void ReplaceListChange(int ctrlId) override;
    void BeforeListChange(int ctrlId) override;
    void AfterListChange(int ctrlId) override;
    void AfterCheckClick(int ctrlId) override;
    void ButtonAction(int ctrlId) override;
    // The shading type list by model.
    void ApplyModelLayout() override;

    // The LUT-mode enable rule (reload and reconnection too).
    void ApplyLutModeRule();
    // The video process bypass rule as the reconnection pass runs it.
    void RereadVideoProcessing() { ApplyBypassRule(); }
    // The bypass rule: "On" locks the dependent controls at their first entry, "Off" takes them
    // back from the camera.
    void ApplyBypassRule();
    // The bypass lock alone, when the bypass is on; nothing otherwise.
    void ApplyBypassLock();
    // The reload's form of the page's enable rules: the select-all boxes' grids and the bypass
    // lock, from the values the reload has just read, without talking to the camera.
    void ApplyEnableRules();

private:
    void OnGamma();
    void OnSelectAll(int checkId);
    void EnableGrid(int checkId);
    void ShowStatus(int textId, const char* mnemonic, bool request,
                    std::string (*text)(int answer));
    void ReadLutEntry(int channel);
    void WriteLutEntry(int channel);
    void LockForBypass();
    void EnableAfterBypass(bool binning);
    void UnlockFromCamera();
    bool BinningOnThisModel() const;

    static constexpr std::array<int, 1> kReplaceLists = {ctl::kLUTGamma};
    static constexpr std::array<int, 1> kBeforeLists = {ctl::kLUTLUTMode};
    static constexpr std::array<int, 1> kAfterLists = {ctl::kVideoProcessBypassMode};
    static constexpr std::array<int, 2> kChecks = {ctl::kALCChannelAreaSelectAll,
                                                   ctl::kAWBChannelAreaSelectAll};
    static constexpr auto kButtons =
        JoinIds(ctl::kShadingCorrectionRecalibrateShadingButton, ctl::kLUTOpenLUTTableButton,
                ctl::kALCControlStatusReadButton, ctl::kAWBControlResultReadButton,
                ctl::kShadingCorrectionResultReadButton, kLutReadButtons, kLutWriteButtons);
};

}  // namespace zz
