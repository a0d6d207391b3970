/*
 * Times LutEditor::TableFromCurve over 200 runs on one fixed 16-point curve and prints the median,
 * the worst run and the sample count.
 */
#include "LutBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "lut/EditPointList.h"
#include "lut/LutEditor.h"

namespace zz::bench {

void PrintLutFigures() {
    using Clock = std::chrono::steady_clock;
    // The largest case: 16 points (8000 samples, 32 nearest-sample searches over all of them).
    EditPointList points;
    EditPoint p[16];
    // Integer maths: i=0 gives (0,256), i=1 gives (17,255), i=15 gives (256,0), a falling curve
    // across the full range.
    for (int i = 0; i < 16; ++i) p[i] = {i * 256 / 15, 256 - (i * i * 256) / 225};
    points.Assign(p, 16);
    LutTable table;
    table.FillPositions();

    std::vector<double> ms;
    int samples = 0;
    for (int run = 0; run < 200; ++run) {
        const auto start = Clock::now();
        LutEditor::TableFromCurve(points, table, &samples);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 200 runs this reads ms[100], the upper of the two middle values.
    std::printf("lut_table_from_curve_16_points_median: %.3f ms\n", ms[ms.size() / 2]);
    std::printf("lut_table_from_curve_16_points_max: %.3f ms\n", ms.back());
    std::printf("lut_table_from_curve_samples: %d\n", samples);
    std::fflush(stdout);
}

}  // namespace zz::bench
