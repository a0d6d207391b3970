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
    static constexpr int kLutMode = 1381;  // LUTC
    static constexpr int kGamma = 2575;    // GMA, coded
    static constexpr int kGammaLabel = 1848;
    static constexpr int kBypass = 2594;        // VPB
    static constexpr int kAlcSelectAll = 2540;  // ALCA
    static constexpr int kAwbSelectAll = 2543;  // AWBA
    static constexpr int kAlcReference = 5119;  // ALCCR
    static constexpr int kAlcChannel = 5120;    // ALCCC
    static constexpr int kShadingMode = 1404;   // SDM
    static constexpr int kShadingType = 1868;   // SDCM
    static constexpr int kRecalibrateShading = 1405;
    static constexpr int kOpenLutTable = 1573;
    static constexpr int kAlcStatusRead = 1871;
    static constexpr int kAlcStatus = 1873;
    static constexpr int kAwbResultRead = 2920;
    static constexpr int kAwbResult = 2904;
    static constexpr int kShadingResultRead = 2921;
    static constexpr int kShadingResult = 1875;
    static constexpr std::array<int, 3> kLutReadButtons = {2522, 2528, 2534};
    static constexpr std::array<int, 3> kLutWriteButtons = {2523, 2529, 2535};
    // The measuring-area boxes in id order (ALCLR ... ALCHL, AWBLR ... AWBHL).
    static constexpr int kAlcFirstArea = 1943;
    static constexpr int kAwbFirstArea = 1959;
    static constexpr int kAreaCount = 16;
    // Controls of other pages that the bypass locks.
    static constexpr int kBinningH = 1406, kBinningV = 1408;  // HB, VB
    static constexpr int kGainAuto = 2539;                    // AGC
    static constexpr int kWhiteBalance = 1580;                // AWB
    static constexpr int kSequencerWrite = 2806;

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

    static constexpr std::array<int, 1> kReplaceLists = {kGamma};
    static constexpr std::array<int, 1> kBeforeLists = {kLutMode};
    static constexpr std::array<int, 1> kAfterLists = {kBypass};
    static constexpr std::array<int, 2> kChecks = {kAlcSelectAll, kAwbSelectAll};
    static constexpr auto kButtons =
        JoinIds(kRecalibrateShading, kOpenLutTable, kAlcStatusRead, kAwbResultRead,
                kShadingResultRead, kLutReadButtons, kLutWriteButtons);
};

}  // namespace zz
