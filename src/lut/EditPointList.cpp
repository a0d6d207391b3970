/*
 * Keeps up to 16 curve points in a fixed array, with a parallel array of valid flags. count_ marks
 * how many leading slots are in use. Every mouse edit and every Assign ends in Sort, so slot 0
 * holds the leftmost point and slot count-1 the rightmost. Deleting a point clears its flag and
 * then compacts the survivors downwards.
 */
#include "lut/EditPointList.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zz {

EditPointList::EditPointList() {
    valid_[0] = 1;
    valid_[1] = 1;
}

void EditPointList::Reset() {
    // y grows downwards, so the left point sits at the bottom and the line rises.
    points_[0] = {0, lutgraph::kSize};
    points_[1] = {lutgraph::kSize, 0};
    valid_[0] = 1;
    valid_[1] = 1;
    for (int i = 2; i < kSlots; ++i) valid_[i] = 0;
    count_ = 2;
}

void EditPointList::Assign(const EditPoint* points, int count) {
    // Slots past the new count keep their old flags, because only Reset clears them.
    count_ = std::clamp(count, 2, kSlots);
    for (int i = 0; i < count_; ++i) {
        points_[i] = points[i];
        valid_[i] = 1;
    }
    Sort();
}

void EditPointList::LeftAt(EditPoint p) {
    bool moved = false;
    for (int i = 0; i < count_; ++i) {
        // The test is a square, not a circle: both |dx| and |dy| must be at most 32. A click at
        // (40, 100) grabs (10, 120), and the lowest slot that matches wins.
        if (std::abs(points_[i].x - p.x) <= kGrabDistance &&
            std::abs(points_[i].y - p.y) <= kGrabDistance) {
            points_[i] = p;
            moved = true;
            break;
        }
    }
    // Mouse adds stop at 15 points; a 16th can only come through Assign.
    if (!moved && count_ < kMouseAddLimit) {
        points_[count_] = p;
        valid_[count_] = 1;
        ++count_;
    }
    Sort();
}

bool EditPointList::RightAt(EditPoint p) {
    int found = -1;
    // Starting at 1 and stopping at count-2 leaves the end points out of the search.
    for (int i = 1; i <= count_ - 2; ++i) {
        if (std::abs(points_[i].x - p.x) <= kDeleteDistance &&
            std::abs(points_[i].y - p.y) <= kDeleteDistance) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        valid_[found] = 0;
        int to = 0;
        for (int from = 0; from < count_; ++from) {
            if (!valid_[from]) continue;
            points_[to] = points_[from];
            valid_[to] = 1;
            ++to;
        }
        for (int i = to; i < count_; ++i) valid_[i] = 0;
        // A deletion needs an inner point, so count_ is at least 3 here.
        count_ = std::max(count_ - 1, 2);
    }
    Sort();
    return found >= 0;
}

// This is an O(n²) sort. After it, x never decreases from slot 0 to slot count-1.
void EditPointList::Sort() {
    for (int i = 0; i < count_; ++i) {
        for (int j = 0; j < count_; ++j) {
            if (points_[i].x < points_[j].x) {
                std::swap(points_[i], points_[j]);
                std::swap(valid_[i], valid_[j]);
            }
        }
    }
}

}  // namespace zz
