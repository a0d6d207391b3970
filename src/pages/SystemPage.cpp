/*
 * Handles the system page's baud-rate list, buttons and check box. Commands go to the camera
 * through the context. Results are reported in its message boxes or written into page text fields.
 */
#include "pages/SystemPage.h"

#include <chrono>
#include <thread>

namespace zz {

Ids SystemPage::Owned(PageEvent event) const {
    switch (event) {
        case PageEvent::ReplaceListChange: return kReplaceLists;
        case PageEvent::AfterCheckClick: return kChecks;
        case PageEvent::ButtonAction: return kButtons;
        default: return {};
    }
}

// Maps an SBDRT answer to its display text; any code not listed here, 0 included, gives the 9600
// text.
std::string SystemPage::SupportedRateText(int code) {
    switch (code) {
        case 3: return "BaudRateMax 19200";
        case 7: return "BaudRateMax 38400";
        case 15: return "BaudRateMax 57600";
        case 31: return "BaudRateMax 115200";
        case 63: return "BaudRateMax 230400";
        case 127: return "BaudRateMax 460800";
        case 255: return "BaudRateMax 921600";
        default: return "BaudRateMax 9600";
    }
}

void SystemPage::ApplyBaudRateLimit() {
    int code = 0;
    // When the query fails, the supported-rate text keeps its previous contents.
    if (ctx_.Query("SBDRT", code))
        ctx_.SetText(ctl::kSupportedBaudRateMaxRate, SupportedRateText(code));
}

void SystemPage::ReplaceListChange(int ctrlId) {
    if (ctrlId != ctl::kDeviceSerialPortBaudRate) return;
    const int index = ctx_.Selection(ctl::kDeviceSerialPortBaudRate);
    if (index < 0 || index > 7) return;
    // Entry i stands for the rate bit 2^i. Only the camera's side changes; the host's port
    // keeps its rate (the communication dialog sets that).
    const int code = 1 << index;
    // Example: entry 3 sends 8. The list's value is stored only when the set succeeds.
    if (ctx_.SendSetLine("FCBDRT", code)) {
        ctx_.Store(ctl::kDeviceSerialPortBaudRate, code);
        ctx_.MarkAllSent();
    }
}

void SystemPage::ButtonAction(int ctrlId) {
    switch (ctrlId) {
        case ctl::kTerminalButton: ctx_.TerminalWindow().ShowTerminalWindow(); break;
        case ctl::kStoreAllButton: StoreAll(); break;
        case ctl::kCameraResetButton: CameraReset(); break;
        case ctl::kXMLVersionReadButton: ReadXmlVersion(); break;
        default: break;
    }
}

void SystemPage::StoreAll() {
    if (!ctx_.Ask(kStoreAllQuestion, "")) return;
    int failed = 0;
    // Areas are written in the order 3, 2, 1, each after a 20 ms pause. A failed area does not
    // stop the others, and one message reports the overall result.
    for (int area : {3, 2, 1}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kStorePauseMs));
        if (!ctx_.Set("SA", area, kStoreTimeoutMs)) ++failed;
    }
    if (failed == 0) {
        ctx_.Message(kStoreAllDone, "", MsgIcon::Information);
    } else {
        ctx_.Message(kStoreAllFailed, "", MsgIcon::Warning);
    }
}

void SystemPage::CameraReset() {
    // If the reset command fails, the error is shown and the tool stays open.
    if (!ctx_.Set("CRS00", 1, kResetTimeoutMs)) {
        ctx_.Message(kResetFailed, "", MsgIcon::Error);
        return;
    }
    // The camera restarts with its stored settings; the tool ends without the exit question.
    ctx_.State().exitWithoutAsking = true;
    ctx_.Shell().CloseWithoutAsking();
}

void SystemPage::ReadXmlVersion() {
    int version = 0;
    if (!ctx_.Query("XMLVR", version)) return;
    // Example: 123 splits into 1, 2 and 3. When the query fails, all three fields stay unchanged.
    const int digits[] = {version / 100, (version % 100) / 10, version % 10};
    for (size_t i = 0; i < kXmlVersionDigits.size(); ++i) {
        ctx_.SetText(kXmlVersionDigits[i], std::to_string(digits[i]));
    }
}

}  // namespace zz
