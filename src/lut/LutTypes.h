#pragma once
// The data of one gamma look-up table editor: channel, table, edit points and mode, with the
// graph geometry they are drawn in.
#include <array>
#include <cstdint>

namespace zz {

enum LutChannel : int { kLutRed = 0, kLutGreen = 1, kLutBlue = 2 };
constexpr int kLutChannelCount = 3;

enum LutMode : int32_t { kLutEdit = 0, kLutView = 1 };

constexpr int kLutEntryCount = 32;
constexpr uint32_t kLutMaxValue = 4095;

// The table: 32 input positions (i * 128, the last one 4095) and their output values.
struct LutTable {
    std::array<uint32_t, kLutEntryCount> position{};
    std::array<uint32_t, kLutEntryCount> value{};

    // The fixed input positions.
    void FillPositions() {
        for (int i = 0; i < kLutEntryCount - 1; ++i) position[i] = static_cast<uint32_t>(i * 128);
        position[kLutEntryCount - 1] = kLutMaxValue;
    }
};

// A point of the edit curve in graph pixels: origin top-left, y downwards, both 0..256.
struct EditPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const EditPoint&) const = default;
};

// The graph: a 256 x 256 client area whose top-left corner sits at (160, 20) in the window's
// client coordinates; 16 table units per pixel.
namespace lutgraph {
constexpr int kLeft = 160;
constexpr int kTop = 20;
constexpr int kSize = 256;
constexpr int kUnitsPerPixel = 16;
// What an edit invalidates, in window client coordinates: the graph with a 5-pixel margin.
constexpr int kRepaintLeft = 155;
constexpr int kRepaintTop = 15;
constexpr int kRepaintRight = 424;
constexpr int kRepaintBottom = 284;
}  // namespace lutgraph

// Text of the mode display (control 1578).
inline const char* LutModeText(int32_t mode) {
    switch (mode) {
        case kLutEdit: return "Edit Mode";
        case kLutView: return "View Mode";
        default: return "Unknown Mode";
    }
}

}  // namespace zz
