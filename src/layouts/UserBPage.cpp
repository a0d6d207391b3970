#include "layouts/PageBuilder.h"
#include "layouts/Pages.h"

namespace zz {

namespace {

// The sixteen measuring-area boxes of one grid, rows top to bottom, columns left to right.
// ids[r][c] is the box of row r and column c.
void AreaGrid(PageBuilder& p, const int (&ids)[4][4]) {
    static const char* const kRows[4] = {"High", "Mid-High", "Mid-Low", "Low"};
    static const char* const kColumns[4] = {"Left", "Mid-Left", "Mid-Right", "Right"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) p.CheckBox(ids[r][c], kRows[r]).Column(kColumns[c]);
}

}  // namespace

// "User B": image processing (ALC and AWB areas and control, shading, LUT, bypass).
PageSpec UserBPage() {
    PageBuilder p(113, "User B");
    const std::vector<std::string> offOn = {"Off", "On"};

    p.Group("ALC Channel Area");
    AreaGrid(p, {{1958, 1957, 1956, 1955},
                 {1954, 1953, 1952, 1951},
                 {1950, 1949, 1948, 1947},
                 {1946, 1945, 1944, 1943}});
    p.CheckBox(2540, "Select all");

    p.Group("AWB Channel Area");
    AreaGrid(p, {{1974, 1973, 1972, 1971},
                 {1970, 1969, 1968, 1967},
                 {1966, 1965, 1964, 1963},
                 {1962, 1961, 1960, 1959}});
    p.CheckBox(2543, "Select all");

    p.Group("ALC Control");
    p.List(5119, "Control Reference", {"PeakChannel", "SelectedChannel"});
    p.List(5120, "Control Channel", {"Red", "Green", "Blue"});
    p.Edit(1366, "Target Level (%)", 1371);
    p.Edit(2896, "Control Ratio (%)", 5121);
    p.Button(1871, "Status Read");
    p.ReadOnlyEdit(1873, "Status");

    p.Group("AWB Control");
    p.Edit(2703, "Control Speed", 2704);
    p.Button(2920, "Result Read");
    p.ReadOnlyEdit(2904, "Result");

    // The type list depends on the model: the logic removes "ColorShading" where it is missing.
    p.Group("Shading Correction");
    p.List(1404, "Mode", {"Off", "User1", "User2", "User3"});
    p.List(1868, "Type", {"FlatShading", "ColorShading"});
    p.Button(1405, "Recalibrate Shading");
    p.Button(2921, "Result Read");
    p.ReadOnlyEdit(1875, "Result");

    // Index and data fields are only collected; the Read and Write buttons talk to the camera.
    p.Group("LUT");
    p.List(1381, "LUT Mode", {"Off", "Gamma", "UserLUT"});
    p.List(2575, "Gamma", {"0.45", "0.5", "0.55", "0.6", "0.65", "0.75", "0.8", "0.9", "1.0"})
        .LabelId(1848);
    p.Button(1573, "Open LUT Table");
    p.Edit(2518, "Index", 2519).Column("R");
    p.Edit(2520, "Data", 2521).Column("R");
    p.Button(2522, "Read").Column("R");
    p.Button(2523, "Write").Column("R");
    p.Edit(2524, "Index", 2525).Column("G");
    p.Edit(2526, "Data", 2527).Column("G");
    p.Button(2528, "Read").Column("G");
    p.Button(2529, "Write").Column("G");
    p.Edit(2530, "Index", 2531).Column("B");
    p.Edit(2532, "Data", 2533).Column("B");
    p.Button(2534, "Read").Column("B");
    p.Button(2535, "Write").Column("B");

    p.Group("Video Process Bypass");
    p.List(2594, "Mode", offOn);
    return p.Take();
}

}  // namespace zz
