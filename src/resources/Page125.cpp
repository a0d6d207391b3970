#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

namespace {

struct BlemishColourIds {
    const char* group;
    int threshold, numberRead, number, index, clear;
    int horizontal, horizontalWrite, horizontalRead;
    int vertical, verticalWrite, verticalRead;
};

}  // namespace

// "User E": colour processing and blemish correction.
PageSpec Page125() {
    PageBuilder p(125, "User E");
    const std::vector<std::string> offOn = {"Off", "On"};
    const std::vector<std::string> falseTrue = {"False", "True"};

    p.Group("Color Transformation");
    p.List(2660, "Mode", {"RGB", "XYZ", "HSI"});
    p.List(2662, "RGB Mode", {"Off", "sRGB", "AdobeRGB", "UserCustom"});

    // The matrix and enhancer values have no spinners: the logic clamps and sends them itself.
    p.Group("Color Matrix");
    const int matrix[3][3] = {{2631, 2633, 2635}, {2637, 2640, 2643}, {2646, 2649, 2652}};
    const char* const rgb[3] = {"R", "G", "B"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.Edit(matrix[r][c], rgb[r], 0).Column(rgb[c]);

    p.Group("Pixel Shift Alignment");
    p.List(5143, "Mode", offOn);
    p.EditWithOwnSpinner(5144, "Horizontal R");
    p.EditWithOwnSpinner(5145, "Horizontal B");
    p.EditWithOwnSpinner(5146, "Vertical R");
    p.EditWithOwnSpinner(5147, "Vertical B");

    p.Group("Pixel Shift Check");
    p.List(5152, "Mode", {"Off", "RG", "BG"});

    p.Group("Chromatic Aberration");
    p.List(5153, "Mode", offOn);
    p.List(5154, "Preset R", {"Preset1", "Preset2", "Preset3"});
    p.List(5155, "Preset B", {"Preset1", "Preset2", "Preset3"});
    p.EditWithOwnSpinner(5158, "Coeff R");
    p.EditWithOwnSpinner(5160, "Coeff B");
    p.EditWithOwnSpinner(5162, "Offset H");
    p.EditWithOwnSpinner(5164, "Offset V");

    p.Group("Edge Enhancer");
    p.List(2665, "Enable", falseTrue);
    p.List(2675, "Level", {"Low", "Middle", "High", "Strong"});

    p.Group("Color Enhancer");
    p.List(2667, "Enable", falseTrue);
    p.Edit(2655, "Red", 0);
    p.Edit(2657, "Cyan", 0);
    p.Edit(2659, "Green", 0);
    p.Edit(2669, "Magenta", 0);
    p.Edit(2671, "Blue", 0);
    p.Edit(2673, "Yellow", 0);

    p.Group("Blemish Control");
    p.List(1387, "Enable", falseTrue);
    p.Button(1409, "Detect");
    p.Button(1413, "Store");
    p.Button(5166, "Result Read");
    p.ReadOnlyEdit(5167, "Result");

    // Index and position fields are only collected; the buttons talk to the camera.
    const BlemishColourIds colours[3] = {
        {"Blemish White (Red)", 1410, 2581, 2583, 1417, 2882, 1424, 1430, 1512, 1438, 1431, 1513},
        {"Blemish White (Green)", 1415, 2585, 2587, 1423, 2883, 1427, 1433, 1515, 1441, 1437, 1517},
        {"Blemish White (Blue)", 1445, 2589, 2592, 1456, 2884, 1449, 1453, 1519, 1460, 1464, 1521},
    };
    for (const BlemishColourIds& c : colours) {
        p.Group(c.group);
        p.EditWithOwnSpinner(c.threshold, "Threshold (%)");
        p.Button(c.numberRead, "Read");
        p.ReadOnlyEdit(c.number, "Compensation Number");
        p.EditWithOwnSpinner(c.index, "Index");
        p.Button(c.clear, "Clear");
        p.EditWithOwnSpinner(c.horizontal, "Horizontal");
        p.Button(c.horizontalWrite, "Write");
        p.Button(c.horizontalRead, "Read");
        p.EditWithOwnSpinner(c.vertical, "Vertical");
        p.Button(c.verticalWrite, "Write");
        p.Button(c.verticalRead, "Read");
    }
    return p.Take();
}

}  // namespace zz
