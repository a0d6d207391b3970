/*
 * Runs the image processing page, which is routed by Owned to separate handlers for gamma and
 * LUT-mode list changes, bypass changes, select-all checks and buttons. The buttons cover status
 * reads, shading recalibration, single LUT entry reads and writes, and opening the LUT editor.
 * Everything goes through ctx_, which holds the page's control state and camera link. The bypass
 * list decides between two paths. LockForBypass resets and disables the processing controls
 * without sending anything, while UnlockFromCamera re-enables them and asks the camera for the
 * current settings. ApplyEnableRules is the reload form of this rule and asks the camera nothing.
 * ApplyBypassLock only locks again, so a reload's later steps cannot re-enable what bypass keeps
 * locked. ApplyModelLayout adds or removes the ColorShading entry by model.
 */
#include "pages/ImageProcessing.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "command/CameraIdentity.h"
#include "pages/WhiteBalanceList.h"

namespace zz {

namespace {

// The recalibration time-out, 20 s.
constexpr int kShadingTimeoutMs = 20000;

// Entries of the LUT mode and bypass lists.
constexpr int kLutOff = 0, kLutGamma = 1, kLutUser = 2;
// The bypass list's "on" entry; any other selection counts as not bypassed.
constexpr int kBypassOn = 1;

constexpr const char* kAlcStatusTexts[] = {"Idle",
                                           "Processing - Exposure Time",
                                           "Processing - Gain",
                                           "Converging - Exposure Time",
                                           "Converging - Gain",
                                           "Error1 - Could not processing",
                                           "Error1 - Timeout"};
constexpr const char* kAwbResultTexts[] = {"Idle",
                                           "Processing",
                                           "Converging",
                                           "Succeeded",
                                           "Error1 - G image was too bright",
                                           "Error2 - G image was too dark",
                                           "Error3 - Timeout",
                                           "Error4 - Could not processing",
                                           "Error5 - R or B image was out of range"};
constexpr const char* kShadingResultTexts[] = {"Idle",
                                               "Succeeded",
                                               "Error1 - Image was too bright",
                                               "Error2 - Image was too dark",
                                               "Error3 - Could not calibrated",
                                               "Error4 - Correction Limit",
                                               "Error5 - Timeout"};

// N is taken from the array, so the bounds follow each list. For example, AWB answer 8 gives
// "Error5 - R or B image was out of range" and 9 gives an empty string.
template <size_t N>
std::string TextOf(const char* const (&texts)[N], int answer) {
    return answer >= 0 && answer < static_cast<int>(N) ? texts[answer] : "";
}

// One colour channel's single-entry LUT access.
struct LutChannel {
    const char* mnemonic;
    // The edit whose text is sent as the entry index.
    int indexEdit;
    // The edit that shows a read value and supplies a written one.
    int dataEdit;
};
// Ordered red, green, blue, matching the channel numbers 0 to 2 that ButtonAction gets from
// kLutReadButtons and kLutWriteButtons.
constexpr LutChannel kLutChannels[] = {{"LUTR", ctl::kLUTIndexR, ctl::kLUTDataR},
                                       {"LUTG", ctl::kLUTIndexG, ctl::kLUTDataG},
                                       {"LUTB", ctl::kLUTIndexB, ctl::kLUTDataB}};

// The index goes to the camera as typed (leading zeros kept), so it must be nothing but digits:
// anything else could end the line early and smuggle a second command in.
bool IsIndexText(std::string_view text) {
    // An empty text is refused; "007" passes and is sent as "007".
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ImageProcessing::AlcStatusText(int answer) { return TextOf(kAlcStatusTexts, answer); }

std::string ImageProcessing::AwbResultText(int answer) { return TextOf(kAwbResultTexts, answer); }

std::string ImageProcessing::ShadingResultText(int answer) {
    return TextOf(kShadingResultTexts, answer);
}

// Each event has its own id list, and events not listed here are not routed to this page.
Ids ImageProcessing::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::BeforeListChange: return kBeforeLists;
        case PageEvent::AfterListChange: return kAfterLists;
        case PageEvent::AfterCheckClick: return kChecks;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

void ImageProcessing::ReplaceListChange(int ctrlId) {
    if (ctrlId == ctl::kLUTGamma) OnGamma();
}

void ImageProcessing::BeforeListChange(int ctrlId) {
    if (ctrlId == ctl::kLUTLUTMode) ApplyLutModeRule();
}

void ImageProcessing::AfterListChange(int ctrlId) {
    if (ctrlId == ctl::kVideoProcessBypassMode) ApplyBypassRule();
}

void ImageProcessing::AfterCheckClick(int ctrlId) { OnSelectAll(ctrlId); }

// The ALC and AWB status reads send a built request line, while the shading result goes through
// Query.
void ImageProcessing::ButtonAction(int ctrlId) {
    switch (ctrlId) {
        case ctl::kALCControlStatusReadButton:
            ShowStatus(ctl::kALCControlStatus, "ATCS", true, &AlcStatusText);
            return;
        case ctl::kAWBControlResultReadButton:
            ShowStatus(ctl::kAWBControlResult, "AWRS", true, &AwbResultText);
            return;
        case ctl::kShadingCorrectionResultReadButton:
            ShowStatus(ctl::kShadingCorrectionResult, "SDRS", false, &ShadingResultText);
            return;
        case ctl::kShadingCorrectionRecalibrateShadingButton:
            ctx_.Set("RS", 0, kShadingTimeoutMs);
            return;
        case ctl::kLUTOpenLUTTableButton: ctx_.LutEditor().ShowMonochromeEditor(); return;
        default: break;
    }
    // Each channel's read and write buttons are checked, and any other id does nothing.
    for (int channel = 0; channel < 3; ++channel) {
        if (ctrlId == kLutReadButtons[channel]) ReadLutEntry(channel);
        if (ctrlId == kLutWriteButtons[channel]) WriteLutEntry(channel);
    }
}

// ---- Handlers ------------------------------------------------------------------------------

void ImageProcessing::OnGamma() {
    const int index = ctx_.Selection(ctl::kLUTGamma);
    // Selection 0, a negative selection or one past the end all store kGammaCodes[0]. Selection 2,
    // for example, stores kGammaCodes[2]. The list position is replaced by the camera's code.
    const bool inList = index > 0 && index < static_cast<int>(kGammaCodes.size());
    ctx_.Store(ctl::kLUTGamma, inList ? kGammaCodes[index] : kGammaCodes[0]);
    ctx_.Refresh();
    ctx_.Flush();
}

void ImageProcessing::ShowStatus(int textId, const char* mnemonic, bool request,
                                 std::string (*text)(int answer)) {
    int answer = 0;
    // For example "ATCS" with request set becomes the line "ATCS?\r\n".
    const bool answered = request ? ctx_.Request(std::string(mnemonic) + "?\r\n", answer)
                                  : ctx_.Query(mnemonic, answer);
    // Without an answer the status text keeps what it showed.
    if (answered) ctx_.SetText(textId, text(answer));
}

void ImageProcessing::ReadLutEntry(int channel) {
    const LutChannel& lut = kLutChannels[channel];
    const ControlState* index = ctx_.Model().Find(lut.indexEdit);
    // Without a control state for the index edit there is nothing to send.
    if (index == nullptr) return;
    if (!IsIndexText(index->text)) {
        ctx_.Message("The LUT index must be a whole number from 0 to 256.", "", MsgIcon::Warning);
        return;
    }
    int value = 0;
    // For example, red with index text "12" sends "LUTR?12\r\n".
    if (!ctx_.Request(std::string(lut.mnemonic) + "?" + index->text + "\r\n", value)) return;
    ctx_.StoreAndShow(lut.dataEdit, value);
    // Marks the fields sent so the value just read back is not sent to the camera again.
    ctx_.MarkAllSent();
}

void ImageProcessing::WriteLutEntry(int channel) {
    const LutChannel& lut = kLutChannels[channel];
    // Both edits are sent as numbers, so an index typed "007" goes as "7". For example, green
    // sends "7,100".
    const std::string argument = std::to_string(ctx_.EditNumber(lut.indexEdit)) + "," +
                                 std::to_string(ctx_.EditNumber(lut.dataEdit));
    ctx_.SetText(lut.mnemonic, argument, PageContext::kPageSetTimeoutMs);
}

// ---- Rules ---------------------------------------------------------------------------------

void ImageProcessing::ApplyLutModeRule() {
    int mode = ctx_.Selection(ctl::kLUTLUTMode);
    // Any selection other than Gamma or UserLUT, including -1, is treated as Off.
    if (mode != kLutGamma && mode != kLutUser) mode = kLutOff;
    // The editor is hidden only on Off; in Gamma mode it is left as it is, with its button
    // disabled.
    if (mode == kLutOff) ctx_.LutEditor().HideMonochromeEditor();
    // The editor edits the user table, so it opens in "UserLUT" mode only.
    ctx_.Enable(ctl::kLUTOpenLUTTableButton, mode == kLutUser);
    ctx_.Enable({ctl::kLUTGamma, ctl::kLUTGammaLabel}, mode == kLutGamma);
}

void ImageProcessing::EnableGrid(int checkId) {
    // Each grid is kAreaCount consecutive ids that start at its low-right area.
    const int first = checkId == ctl::kALCChannelAreaSelectAll ? ctl::kALCChannelAreaLowRight
                                                               : ctl::kAWBChannelAreaLowRight;
    // A checked select-all disables every area of its grid, and an unchecked one enables them all.
    const bool all = ctx_.Value(checkId) == 1;
    for (int id = first; id < first + kAreaCount; ++id) ctx_.Enable(id, !all);
}

void ImageProcessing::OnSelectAll(int checkId) {
    EnableGrid(checkId);
    // The camera sets or keeps the areas itself; show what it now measures.
    const int first = checkId == ctl::kALCChannelAreaSelectAll ? ctl::kALCChannelAreaLowRight
                                                               : ctl::kAWBChannelAreaLowRight;
    // After the enable rule, each area of the grid is read back from the camera.
    for (int id = first; id < first + kAreaCount; ++id) ctx_.Reread(id);
}

bool ImageProcessing::BinningOnThisModel() const {
    // Binning is handled on any model other than an unsupported one.
    return ctx_.IdentifiedModel() != kModelUnsupported;
}

void ImageProcessing::ApplyBypassRule() {
    if (ctx_.Selection(ctl::kVideoProcessBypassMode) == kBypassOn) {
        LockForBypass();
    } else {
        UnlockFromCamera();
    }
}

void ImageProcessing::ApplyBypassLock() {
    // Locks when bypass is on and never unlocks, so a second pass after reload cannot undo an
    // earlier rule.
    if (ctx_.Selection(ctl::kVideoProcessBypassMode) == kBypassOn) LockForBypass();
}

void ImageProcessing::LockForBypass() {
    // Only shown: the camera ignores these while it bypasses the chain, so nothing is sent.
    if (BinningOnThisModel()) {
        for (int id : {ctl::kBinningHorizontal, ctl::kBinningVertical}) {
            // Set to the first entry and disabled, only on a model that has binning.
            ctx_.Select(id, 0);
            ctx_.Enable(id, false);
        }
    }
    for (int id :
         {ctl::kGainAutoMode, ctl::kBalanceWhiteAutoMode, ctl::kShadingCorrectionMode,
          ctl::kALCControlControlReference, ctl::kALCControlControlChannel, ctl::kLUTLUTMode}) {
        // Each of these six lists is reset to its first entry and disabled.
        ctx_.Select(id, 0);
        ctx_.Enable(id, false);
    }
    // With their labels, as the white-balance rule and the LUT-mode rule lock them.
    WhiteBalanceList(ctx_).ApplyEnableRule();
    ctx_.Enable({ctl::kShadingCorrectionType, ctl::kShadingCorrectionRecalibrateShadingButton,
                 ctl::kLUTGamma, ctl::kLUTGammaLabel, ctl::kLUTOpenLUTTableButton,
                 ctl::kSequencerSettingsWriteButton, ctl::kALCChannelAreaSelectAll,
                 ctl::kAWBChannelAreaSelectAll},
                false);
    ctx_.Enable(kLutWriteButtons, false);
    // Covers every id from the ALC grid's first area through the AWB grid's last.
    for (int id = ctl::kALCChannelAreaLowRight; id < ctl::kAWBChannelAreaLowRight + kAreaCount;
         ++id)
        ctx_.Enable(id, false);
}

void ImageProcessing::UnlockFromCamera() {
    int answer = 0;
    if (BinningOnThisModel()) {
        for (auto [id, line] : {std::pair{ctl::kBinningHorizontal, "HB?\r\n"},
                                std::pair{ctl::kBinningVertical, "VB?\r\n"}}) {
            // The binning factor is 1-based, so answer 2 selects entry 1. The list is enabled even
            // when the camera does not answer.
            if (ctx_.Request(line, answer)) ctx_.Select(id, answer - 1);
            ctx_.Enable(id, true);
        }
    }
    // The same answer variable is reused by every request, and each Select or Show runs only when
    // its own request succeeded.
    if (ctx_.Request("AGC?\r\n", answer)) ctx_.Select(ctl::kGainAutoMode, answer);
    WhiteBalanceList whiteBalance(ctx_);
    if (ctx_.Request("AWB?\r\n", answer)) {
        // The camera value is turned into a list position; -1 leaves the current selection.
        const int index = whiteBalance.IndexOf(answer);
        if (index >= 0) ctx_.Select(ctl::kBalanceWhiteAutoMode, index);
    }
    // Both lists come back as individual gain allows: gain auto stays locked while it is on.
    whiteBalance.ApplyEnableRule();
    if (ctx_.Request("SDM?\r\n", answer)) ctx_.Show(ctl::kShadingCorrectionMode, answer);
    ctx_.Enable({ctl::kShadingCorrectionMode, ctl::kShadingCorrectionType,
                 ctl::kShadingCorrectionRecalibrateShadingButton},
                true);
    if (ctx_.Request("ALCCR?\r\n", answer)) ctx_.Show(ctl::kALCControlControlReference, answer);
    ctx_.Enable(ctl::kALCControlControlReference, true);
    if (ctx_.Request("ALCCC?\r\n", answer)) ctx_.Show(ctl::kALCControlControlChannel, answer);
    ctx_.Enable(ctl::kALCControlControlChannel, true);
    if (ctx_.Request("LUTC?\r\n", answer)) {
        ctx_.Show(ctl::kLUTLUTMode, answer);
        // Gamma and the editor button are only ever enabled here, and only for the matching LUT
        // mode.
        if (answer == kLutGamma) ctx_.Enable(ctl::kLUTGamma, true);
        if (answer == kLutUser) ctx_.Enable(ctl::kLUTOpenLUTTableButton, true);
    }
    // The label follows whatever the gamma list's enabled state now is.
    ctx_.Enable(ctl::kLUTGammaLabel, ctx_.IsEnabled(ctl::kLUTGamma));
    ctx_.Enable(ctl::kLUTLUTMode, true);
    ctx_.Enable(kLutWriteButtons, true);
    ctx_.Enable(ctl::kSequencerSettingsWriteButton, true);
    // Applies the grid's enable rule and rereads its areas before the check itself is enabled
    // again.
    OnSelectAll(ctl::kALCChannelAreaSelectAll);
    ctx_.Enable(ctl::kALCChannelAreaSelectAll, true);
    OnSelectAll(ctl::kAWBChannelAreaSelectAll);
    ctx_.Enable(ctl::kAWBChannelAreaSelectAll, true);
}

void ImageProcessing::ApplyEnableRules() {
    // With bypass on, the rule only locks and returns without re-enabling anything.
    if (ctx_.Selection(ctl::kVideoProcessBypassMode) == kBypassOn) {
        LockForBypass();
        return;
    }
    // What an earlier bypass locked comes back; the white-balance and gain-auto lists are
    // enabled by their own rule, gamma and the editor button by the LUT-mode rule.
    if (BinningOnThisModel()) ctx_.Enable({ctl::kBinningHorizontal, ctl::kBinningVertical}, true);
    ctx_.Enable(
        {ctl::kShadingCorrectionMode, ctl::kShadingCorrectionType,
         ctl::kShadingCorrectionRecalibrateShadingButton, ctl::kALCControlControlReference,
         ctl::kALCControlControlChannel, ctl::kLUTLUTMode, ctl::kSequencerSettingsWriteButton,
         ctl::kALCChannelAreaSelectAll, ctl::kAWBChannelAreaSelectAll},
        true);
    ctx_.Enable(kLutWriteButtons, true);
    // Each grid again follows its select-all check, as on a click but without rereading the areas.
    EnableGrid(ctl::kALCChannelAreaSelectAll);
    EnableGrid(ctl::kAWBChannelAreaSelectAll);
}

void ImageProcessing::ApplyModelLayout() {
    // The ColorShading entry is kept at position 1 on a supported model and removed on an
    // unsupported one.
    if (ctx_.IdentifiedModel() == kModelUnsupported) {
        ctx_.RemoveEntries(ctl::kShadingCorrectionType, "ColorShading");
    } else {
        ctx_.InsertEntryIfMissing(ctl::kShadingCorrectionType, 1, "ColorShading");
    }
}

}  // namespace zz
