#pragma once
// The command ids the simulated camera gives a meaning of its own to (the others just hold a
// value within the control table's limits), and what kind of request each one takes.
#include <array>

namespace zz::sim {

enum : int {
    kVN = 3,
    kMD = 4,
    kUD = 5,
    kDV = 6,
    kCRS00 = 8,
    kPE = 11,
    kPEB = 14,
    kTM = 16,
    kSTRG = 17,
    kTI = 19,
    kOFL = 76,
    kHTL = 77,
    kOFC = 78,
    kWTC = 79,
    kFGA = 94,
    kAGC = 98,
    kATCS = 99,
    kAGCF = 100,
    kAGCGA = 101,
    kAGCGI = 102,
    kPGR = 103,
    kPGB = 104,
    kAWB = 127,
    kAWRS = 128,
    kASC = 133,
    kASCEA = 136,
    kASCEI = 137,
    kLUTSR = 140,
    kLUTSB = 142,
    kLUTR = 143,
    kLUTB = 145,
    kRS = 152,
    kSDRS = 153,
    kHB = 154,
    kVB = 155,
    kBMRCW = 157,
    kBNUM = 162,
    kBMTHWR = 163,
    kBMCLRR = 164,
    kBMPXWR = 166,
    kBMPYWR = 167,
    kBNUMR = 168,
    kBMTHWG = 169,
    kBMCLRG = 170,
    kBMPXWG = 172,
    kBMPYWG = 173,
    kBNUMG = 174,
    kBMTHWB = 175,
    kBMCLRB = 176,
    kBMPXWB = 178,
    kBMPYWB = 179,
    kBNUMB = 180,
    kBMR = 181,
    kTMP0 = 182,
    kSQSS = 222,
    kSQIDX = 382,
    kSQRST = 383,
    kLD = 395,
    kSA = 396,
    kSA00 = 398,
    kULCK = 399,
    kID = 400,
    kMD00 = 401,
    kFPVN = 403,
    kXMLVR = 536,
    kMRW0 = 556,
    kMRH0 = 564,
    kMROX0 = 572,
    kMROY0 = 580,
    kCE0 = 605,
    kCR0 = 606,
    kCV0 = 607,
    kSBDRT = 623,
    kFirstSequencerId = 242,
    kLastSequencerId = 381
};
constexpr std::array<int, 3> kCounterSource = {kCE0, kCE0 + 3, kCE0 + 6};
constexpr std::array<int, 3> kBlemishThreshold = {kBMTHWR, kBMTHWG, kBMTHWB};

bool IsTextCommand(int id);
bool IsReadOnly(int id);
// Image and multi-ROI region sizes and offsets: their limits follow the sensor and the binning.
bool IsRegionCommand(int id);
// Blemish position command -> colour and axis (0 horizontal, 1 vertical); false for others.
bool BlemishPosition(int id, int& colour, int& axis);
// The colour a blemish clear (BMCLR?) or count (BNUM?) command is for; -1 for others.
int BlemishClearColour(int id);
int BlemishCountColour(int id);

}  // namespace zz::sim
