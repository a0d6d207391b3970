/*
 * Builds the spec of page 125, "User E", by calling a PageBuilder in order and taking the result
 * at the end. Each Group call is followed by the controls added under it: lists for modes and
 * switches, plain edits for the colour matrix and enhancer values, edits with their own spinners
 * for offsets, coefficients and positions, and buttons paired with read-only result fields. The
 * three blemish colour groups share one layout, so their control ids sit in a table of
 * BlemishColourIds and one loop adds the same eleven controls for each colour.
 */
#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

namespace {

// The control ids of one blemish colour group, with group as its caption. The table below fills
// these fields by position, so two ids written in the wrong order are wired to the wrong controls
// without any error.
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
    // Shared option lists: offOn serves the mode switches and falseTrue the enable switches below.
    const std::vector<std::string> offOn = {"Off", "On"};
    const std::vector<std::string> falseTrue = {"False", "True"};

    p.Group("Color Transformation");
    p.List(ctl::kColorTransformationMode, "Mode", {"RGB", "XYZ", "HSI"});
    p.List(ctl::kColorTransformationRGBMode, "RGB Mode", {"Off", "sRGB", "AdobeRGB", "UserCustom"});

    // The matrix and enhancer values have no spinners: the logic clamps and sends them itself.
    p.Group("Color Matrix");
    // Row r, column c holds the id named by rgb[r] then rgb[c]; for example, matrix[0][2] is
    // kColorMatrixRB.
    const int matrix[3][3] = {{ctl::kColorMatrixRR, ctl::kColorMatrixRG, ctl::kColorMatrixRB},
                              {ctl::kColorMatrixGR, ctl::kColorMatrixGG, ctl::kColorMatrixGB},
                              {ctl::kColorMatrixBR, ctl::kColorMatrixBG, ctl::kColorMatrixBB}};
    // Each matrix edit takes its row letter as its label and its column letter through Column, so
    // kColorMatrixGB gets "G" and "B".
    const char* const rgb[3] = {"R", "G", "B"};
    // The nine edits are added row by row: RR, RG, RB, GR, and so on up to BB.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.Edit(matrix[r][c], rgb[r], 0).Column(rgb[c]);

    p.Group("Pixel Shift Alignment");
    p.List(ctl::kPixelShiftAlignmentMode, "Mode", offOn);
    // One on/off mode list plus four offsets: horizontal and vertical, each for R and for B.
    p.EditWithOwnSpinner(ctl::kPixelShiftAlignmentHorizontalR, "Horizontal R");
    p.EditWithOwnSpinner(ctl::kPixelShiftAlignmentHorizontalB, "Horizontal B");
    p.EditWithOwnSpinner(ctl::kPixelShiftAlignmentVerticalR, "Vertical R");
    p.EditWithOwnSpinner(ctl::kPixelShiftAlignmentVerticalB, "Vertical B");

    p.Group("Pixel Shift Check");
    // Three choices here, not the on/off pair shared by the other mode lists.
    p.List(ctl::kPixelShiftCheckMode, "Mode", {"Off", "RG", "BG"});

    p.Group("Chromatic Aberration");
    p.List(ctl::kChromaticAberrationMode, "Mode", offOn);
    // The R and B presets offer the same three choices but are separate controls.
    p.List(ctl::kChromaticAberrationPresetR, "Preset R", {"Preset1", "Preset2", "Preset3"});
    p.List(ctl::kChromaticAberrationPresetB, "Preset B", {"Preset1", "Preset2", "Preset3"});
    // Coefficients and offsets get spinners, unlike the matrix edits.
    p.EditWithOwnSpinner(ctl::kChromaticAberrationCoeffR, "Coeff R");
    p.EditWithOwnSpinner(ctl::kChromaticAberrationCoeffB, "Coeff B");
    p.EditWithOwnSpinner(ctl::kChromaticAberrationOffsetH, "Offset H");
    p.EditWithOwnSpinner(ctl::kChromaticAberrationOffsetV, "Offset V");

    p.Group("Edge Enhancer");
    // The enable switch uses the False/True list; the level has four steps.
    p.List(ctl::kEdgeEnhancerEnable, "Enable", falseTrue);
    p.List(ctl::kEdgeEnhancerLevel, "Level", {"Low", "Middle", "High", "Strong"});

    p.Group("Color Enhancer");
    p.List(ctl::kColorEnhancerEnable, "Enable", falseTrue);
    // The six enhancer edits follow the order red, cyan, green, magenta, blue, yellow, each with 0
    // as the third argument, as the matrix edits have.
    p.Edit(ctl::kColorEnhancerRed, "Red", 0);
    p.Edit(ctl::kColorEnhancerCyan, "Cyan", 0);
    p.Edit(ctl::kColorEnhancerGreen, "Green", 0);
    p.Edit(ctl::kColorEnhancerMagenta, "Magenta", 0);
    p.Edit(ctl::kColorEnhancerBlue, "Blue", 0);
    p.Edit(ctl::kColorEnhancerYellow, "Yellow", 0);

    p.Group("Blemish Control");
    // One enable switch and three buttons, with the outcome shown in a read-only field.
    p.List(ctl::kBlemishControlEnable, "Enable", falseTrue);
    p.Button(ctl::kBlemishControlDetectButton, "Detect");
    p.Button(ctl::kBlemishControlStoreButton, "Store");
    p.Button(ctl::kBlemishControlResultReadButton, "Result Read");
    p.ReadOnlyEdit(ctl::kBlemishControlResult, "Result");

    // Index and position fields are only collected; the buttons talk to the camera.
    const BlemishColourIds colours[3] = {
        {"Blemish White (Red)", ctl::kBlemishWhiteRedThreshold,
         ctl::kBlemishWhiteRedThresholdReadButton, ctl::kBlemishWhiteRedCompensationNumber,
         ctl::kBlemishWhiteRedIndex, ctl::kBlemishWhiteRedClearButton,
         ctl::kBlemishWhiteRedHorizontal, ctl::kBlemishWhiteRedHorizontalWriteButton,
         ctl::kBlemishWhiteRedHorizontalReadButton, ctl::kBlemishWhiteRedVertical,
         ctl::kBlemishWhiteRedVerticalWriteButton, ctl::kBlemishWhiteRedVerticalReadButton},
        {"Blemish White (Green)", ctl::kBlemishWhiteGreenThreshold,
         ctl::kBlemishWhiteGreenThresholdReadButton, ctl::kBlemishWhiteGreenCompensationNumber,
         ctl::kBlemishWhiteGreenIndex, ctl::kBlemishWhiteGreenClearButton,
         ctl::kBlemishWhiteGreenHorizontal, ctl::kBlemishWhiteGreenHorizontalWriteButton,
         ctl::kBlemishWhiteGreenHorizontalReadButton, ctl::kBlemishWhiteGreenVertical,
         ctl::kBlemishWhiteGreenVerticalWriteButton, ctl::kBlemishWhiteGreenVerticalReadButton},
        {"Blemish White (Blue)", ctl::kBlemishWhiteBlueThreshold,
         ctl::kBlemishWhiteBlueThresholdReadButton, ctl::kBlemishWhiteBlueCompensationNumber,
         ctl::kBlemishWhiteBlueIndex, ctl::kBlemishWhiteBlueClearButton,
         ctl::kBlemishWhiteBlueHorizontal, ctl::kBlemishWhiteBlueHorizontalWriteButton,
         ctl::kBlemishWhiteBlueHorizontalReadButton, ctl::kBlemishWhiteBlueVertical,
         ctl::kBlemishWhiteBlueVerticalWriteButton, ctl::kBlemishWhiteBlueVerticalReadButton},
    };
    // Each colour gets its own group with the same eleven controls in the same order. Labels such
    // as "Read" and "Write" repeat within and across groups; only the ids tell the controls apart.
    for (const BlemishColourIds& c : colours) {
        p.Group(c.group);
        // The threshold is followed by a Read button and the read-only compensation number it
        // belongs with.
        p.EditWithOwnSpinner(c.threshold, "Threshold (%)");
        p.Button(c.numberRead, "Read");
        p.ReadOnlyEdit(c.number, "Compensation Number");
        // Index plus Clear, then two positions, each followed by its Write and Read buttons.
        p.EditWithOwnSpinner(c.index, "Index");
        p.Button(c.clear, "Clear");
        p.EditWithOwnSpinner(c.horizontal, "Horizontal");
        p.Button(c.horizontalWrite, "Write");
        p.Button(c.horizontalRead, "Read");
        // The vertical position takes the same Write and Read pair as the horizontal one.
        p.EditWithOwnSpinner(c.vertical, "Vertical");
        p.Button(c.verticalWrite, "Write");
        p.Button(c.verticalRead, "Read");
    }
    // The builder is not used after Take.
    return p.Take();
}

}  // namespace zz
