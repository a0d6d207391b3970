/*
 * Sorts the ids of CommandIds.h by how a request to them is handled: text or integer, writable or
 * read-only, region or not, and which colour and axis a blemish command addresses.
 */
#include "sim/CommandIds.h"

namespace zz::sim {

bool IsTextCommand(int id) {
    return id == kVN || id == kMD || id == kUD || id == kDV || id == kID || id == kMD00 ||
           id == kFPVN;
}

bool IsReadOnly(int id) {
    switch (id) {
        case kVN:
        case kMD:
        case kFPVN:
        case kATCS:
        case kAWRS:
        case kSDRS:
        case kBNUM:
        case kBNUMR:
        case kBNUMG:
        case kBNUMB:
        case kBMR:
        case kTMP0:
        case kXMLVR:
        case kSBDRT: return true;
        default: return false;
    }
}

bool IsRegionCommand(int id) {
    // The last clause covers 556..587, four blocks of eight ids that start at MRW0, MRH0, MROX0
    // and MROY0.
    return id == kWTC || id == kOFC || id == kHTL || id == kOFL || (id >= kMRW0 && id < kMROY0 + 8);
}

bool BlemishPosition(int id, int& colour, int& axis) {
    static constexpr std::array<int, 6> ids = {kBMPXWR, kBMPYWR, kBMPXWG,
                                               kBMPYWG, kBMPXWB, kBMPYWB};
    // ids holds X then Y for each colour in R, G, B order, so i / 2 is the colour and i % 2 the
    // axis. For example, kBMPYWG is index 3, which gives colour 1 and axis 1. On no match, colour
    // and axis are left untouched.
    for (int i = 0; i < 6; ++i) {
        if (ids[i] == id) {
            colour = i / 2;
            axis = i % 2;
            return true;
        }
    }
    return false;
}

int BlemishClearColour(int id) {
    return id == kBMCLRR ? 0 : id == kBMCLRG ? 1 : id == kBMCLRB ? 2 : -1;
}

int BlemishCountColour(int id) {
    return id == kBNUMR ? 0 : id == kBNUMG ? 1 : id == kBNUMB ? 2 : -1;
}

}  // namespace zz::sim
