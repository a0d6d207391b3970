#pragma once
// The edit points of the curve: 16 slots, the first count in use and ordered by x. The first and
// the last point can be moved but never deleted.
#include <array>
#include <cstdint>

#include "lut/LutTypes.h"

namespace zz {

class EditPointList {
public:
    static constexpr int kSlots = 16;
    // A left click away from every point adds one only below this count.
    static constexpr int kMouseAddLimit = 15;
    // How far from a point a left click still takes it, and a right click deletes it.
    static constexpr int kGrabDistance = 32;
    static constexpr int kDeleteDistance = 16;

    // Two valid points, all coordinates 0.
    EditPointList();

    // The straight line: (0, 256) and (256, 0); every other slot invalid.
    void Reset();
    // Replaces the list with the given points (2..16), all valid, then sorts.
    void Assign(const EditPoint* points, int count);

    // Left button at graph point p: moves the first point within kGrabDistance, else adds p
    // while fewer than kMouseAddLimit points exist. Sorts either way.
    void LeftAt(EditPoint p);
    // Right button at graph point p: deletes the first inner point within kDeleteDistance.
    // Returns whether one was deleted.
    bool RightAt(EditPoint p);

    // Exchange sort by x over the first count slots (points and valid flags together).
    void Sort();

    int Count() const { return count_; }
    const EditPoint& Point(int slot) const { return points_[slot]; }
    bool Valid(int slot) const { return valid_[slot] != 0; }

private:
    std::array<EditPoint, kSlots> points_{};
    std::array<int32_t, kSlots> valid_{};
    int32_t count_ = 2;
};

}  // namespace zz
