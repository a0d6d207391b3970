/*
 * Builds and evaluates a natural cubic spline over knots spaced one unit apart. Build copies the
 * values into a_, solves a tridiagonal system for c_ by forward elimination, and derives d_ and b_
 * for each segment. Evaluate then picks a segment and sums its cubic. Build must run before
 * Evaluate.
 */
#include "lut/CurveSpline.h"

#include <algorithm>
#include <cmath>

namespace zz {

void CurveSpline::Build(const double* values, int count) {
    // A count of 5 gives m_ = 4 segments.
    count = std::clamp(count, 2, kCapacity);
    m_ = count - 1;
    for (int k = 0; k <= m_; ++k) a_[k] = values[k];

    // c_{k-1} + 4 c_k + c_{k+1} = 3 (a_{k+1} - 2 a_k + a_{k-1}), c_0 = c_m = 0: forward
    // elimination, then back substitution.
    std::array<double, kCapacity> w{};
    c_[0] = 0.0;
    c_[m_] = 0.0;
    for (int k = 1; k < m_; ++k) c_[k] = 3.0 * (a_[k - 1] - 2.0 * a_[k] + a_[k + 1]);
    w[0] = 0.0;
    for (int k = 1; k < m_; ++k) {
        // With w at most 1/3, the pivot stays between 3 2/3 and 4, so the division never meets
        // zero.
        const double pivot = 4.0 - w[k - 1];
        c_[k] = (c_[k] - c_[k - 1]) / pivot;
        w[k] = 1.0 / pivot;
    }
    for (int k = m_ - 1; k > 0; --k) c_[k] = c_[k] - c_[k + 1] * w[k];

    b_[m_] = 0.0;
    d_[m_] = 0.0;
    // Spacing 1 reduces the segment formulas to these differences.
    for (int k = 0; k < m_; ++k) {
        d_[k] = (c_[k + 1] - c_[k]) / 3.0;
        b_[k] = a_[k + 1] - a_[k] - c_[k] - d_[k];
    }
}

double CurveSpline::Evaluate(double t) const {
    // The segment is chosen by floor and then clamped. For example, t = 2.5 gives k = 2 and u =
    // 0.5, and t = m_ gives k = m_ - 1 and u = 1.
    int k = static_cast<int>(std::floor(t));
    if (k < 0)
        k = 0;
    else if (k >= m_)
        k = m_ - 1;
    const double u = t - static_cast<double>(k);
    return a_[k] + (b_[k] + (c_[k] + d_[k] * u) * u) * u;
}

}  // namespace zz
