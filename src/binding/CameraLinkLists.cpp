/*
 * Rebuilds the Camera Link format lists and the baud-rate list in the control model from fixed
 * entry tables and camera queries. Refill walks a static table of four lists, each with its
 * control id, query mnemonic, entries and the code of its first entry, then refills each list and
 * selects the entry the camera reports. FillBaudList adds five base rates, adds more according to
 * the SBDRT reply, and selects the FCBDRT entry through BaudEntryForCode.
 */
#include "binding/CameraLinkLists.h"

#include <vector>

#include "command/CommandTable.h"
#include "resources/ControlIds.h"

namespace zz {

namespace {

struct Entry {
    const char* text;
    int code;
};

struct FormatList {
    int ctrlId;
    const char* mnemonic;
    std::vector<Entry> entries;
    int firstCode;  // the entry selected for a reply is reply - firstCode
};

// Built on first use. The pixel format list starts at code 3, so a reply of 4 selects entry 1,
// RGB10; the other three lists start at 0.
const std::vector<FormatList>& FormatLists() {
    static const std::vector<FormatList> lists = {
        {ctl::kCameraLinkConfiguration,
         "CLCFG",
         {{"Base", 0}, {"Medium", 1}, {"Full", 2}, {"Eighty-Bit", 3}},
         0},
        {ctl::kCameraLinkTapGeometry,
         "TAGM",
         {{"1X_1Y", 0}, {"1X2_1Y", 1}, {"1X8_1Y", 2}, {"1X3_1Y", 3}, {"1X10_1Y", 4}},
         0},
        {ctl::kCameraLinkClockFrequency, "CLCF", {{"50MHz", 0}, {"65MHz", 1}, {"85MHz", 2}}, 0},
        {ctl::kImageFormatPixelFormat, "BA", {{"RGB8", 3}, {"RGB10", 4}, {"RGB12", 5}}, 3},
    };
    return lists;
}

}  // namespace

// Maps the doubling rate codes to positions in the list as FillBaudList builds it: code 8 was the
// fourth entry added, so it is index 3; code 1 and unknown codes give the first entry.
int CameraLinkLists::BaudEntryForCode(int code) {
    switch (code) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        case 16: return 4;
        case 32: return 5;
        case 64: return 6;
        case 128: return 7;
        default: return 0;
    }
}

void CameraLinkLists::Refill() {
    for (const FormatList& list : FormatLists()) {
        const ControlState* control = model_.Find(list.ctrlId);
        // Read before the list is emptied, so a failed query can put the same selection back; a
        // control missing from the model gives -1.
        const int previous = control != nullptr ? control->selection : -1;
        model_.ClearEntries(list.ctrlId);
        for (const Entry& entry : list.entries)
            model_.AddEntry(list.ctrlId, entry.text, entry.code);
        int32_t reply = 0;
        const int cmdId = CommandTable::FindByMnemonic(list.mnemonic);
        // Without an answer the list keeps showing what it showed; its entries are the same.
        const int entry = core_.command.QueryValue(cmdId, kFormatQueryTimeoutMs, reply)
                              ? reply - list.firstCode
                              : previous;
        model_.SetSelection(list.ctrlId, entry);
    }
}

void CameraLinkLists::FillBaudList() {
    int32_t highest = 0;
    core_.command.QueryValue(CommandTable::FindByMnemonic("SBDRT"), kBaudQueryTimeoutMs, highest);
    model_.ClearEntries(ctl::kDeviceSerialPortBaudRate);
    model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud9600", 1);
    model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud19200", 2);
    model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud38400", 4);
    model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud57600", 8);
    model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud115200", 16);
    // The SBDRT reply sets how many entries follow the base five: above 62 adds 230400, above 126
    // also adds 460800, and exactly 255 also adds 921600. A reply of 127 gives seven entries, and
    // a failed query leaves 0 and the base five.
    if (highest > 62) {
        model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud230400", 32);
        if (highest > 126) {
            model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud460800", 64);
            if (highest == 255) model_.AddEntry(ctl::kDeviceSerialPortBaudRate, "Baud921600", 128);
        }
    }
    int32_t current = 0;
    core_.command.QueryValue(CommandTable::FindByMnemonic("FCBDRT"), kBaudQueryTimeoutMs, current);
    // A failed query gives 0, which selects the first entry as any unknown code does.
    model_.SetSelection(ctl::kDeviceSerialPortBaudRate, BaudEntryForCode(current));
}

}  // namespace zz
