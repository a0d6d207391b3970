#pragma once
// A natural cubic spline through values at the knots t = 0, 1, ..., m (unit spacing). Outside
// 0..m the end segment's cubic continues.
#include <array>

namespace zz {

class CurveSpline {
public:
    static constexpr int kCapacity = 101;

    // Builds the spline through values[0..count-1]; count is kept within 2..kCapacity.
    void Build(const double* values, int count);
    double Evaluate(double t) const;

    int Segments() const { return m_; }

private:
    int m_ = 0;
    std::array<double, kCapacity> a_{};
    std::array<double, kCapacity> b_{};
    std::array<double, kCapacity> c_{};
    std::array<double, kCapacity> d_{};
};

}  // namespace zz
