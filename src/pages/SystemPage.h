#pragma once
// The system page: the camera's baud rate and its supported-rate text, store all, camera reset,
// the terminal button, the XML version read and the hidden factory controls.
#include <array>
#include <string>

#include "pages/PageUnit.h"

namespace zz {

class SystemPage : public PageUnit {
public:
    static constexpr std::array<int, 3> kXmlVersionDigits = {
        ctl::kXMLVersionMajor, ctl::kXMLVersionMinor, ctl::kXMLVersionSub};
    // The hidden factory groups' buttons.
    static constexpr std::array<int, 12> kFactoryButtons = {
        ctl::kBlemishBlackHorizontalWriteButton,
        ctl::kBlemishBlackHorizontalReadButton,
        ctl::kBlemishBlackVerticalWriteButton,
        ctl::kBlemishBlackVerticalReadButton,
        ctl::kBlemishBlackRecalibrateButton,
        ctl::kBlemishWhiteRecalibrateButton,
        ctl::kBlemishWhiteHorizontalWriteButton,
        ctl::kBlemishWhiteHorizontalReadButton,
        ctl::kBlemishWhiteVerticalWriteButton,
        ctl::kBlemishWhiteVerticalReadButton,
        ctl::kBlemishWhiteReadCompensationNumberButton,
        ctl::kBlemishBlackReadCompensationNumberButton};

    static constexpr const char* kStoreAllQuestion =
        "Are you sure you want to overwrite into all EEPROM areas?";
    static constexpr const char* kStoreAllDone = "Completed to store current setting data!";
    static constexpr const char* kStoreAllFailed = "Couldn't store current setting data!";
    static constexpr const char* kResetFailed = "Failed sending \"Camera Reset Command\".";

    static constexpr int kStoreTimeoutMs = 10000;
    static constexpr int kStorePauseMs = 20;
    static constexpr int kResetTimeoutMs = 5000;

    explicit SystemPage(PageContext& ctx) : PageUnit(ctx) {}

    const char* Name() const override { return "SystemPage"; }
    Ids Owned(PageEvent event) const override;

    void ReplaceListChange(int ctrlId) override;
    // "Hight Speed ON" stays disabled: its click has no follow-up.
    void AfterCheckClick(int /*ctrlId*/) override {}
    // The terminal button's window is shown by the desktop tool's own hook (the terminal
    // dialog joins the button path); the factory buttons have no action.
    void ButtonAction(int ctrlId) override;

    // The supported-rate text (reload and reconnection).
    void ApplyBaudRateLimit();
    // "BaudRateMax ..." for an SBDRT answer.
    static std::string SupportedRateText(int code);

private:
    void StoreAll();
    void CameraReset();
    void ReadXmlVersion();

    static constexpr std::array<int, 1> kReplaceLists = {ctl::kDeviceSerialPortBaudRate};
    static constexpr std::array<int, 1> kChecks = {ctl::kHightSpeedComModeHightSpeedON};
    static constexpr auto kButtons =
        JoinIds(ctl::kTerminalButton, ctl::kCameraResetButton, ctl::kStoreAllButton,
                ctl::kXMLVersionReadButton, kFactoryButtons);
};

}  // namespace zz
