/*
 * Builds the layout of dialog 113, the "User B" tab, by adding controls one call at a time to a
 * PageBuilder. Each Group call starts a new group box, and every control added after it sits in
 * that box. Two 4x4 check-box grids, laid out by AreaGrid, are each followed by a "Select all"
 * box. The rest of the page pairs lists and spinner edits with read buttons and read-only fields.
 * Take moves the finished page out, so the builder is not used after it.
 */
#include "layouts/PageBuilder.h"
#include "layouts/Pages.h"

namespace zz {

namespace {

// The sixteen measuring-area boxes of one grid, rows top to bottom, columns left to right.
// ids[r][c] is the box of row r and column c.
void AreaGrid(PageBuilder& p, const int (&ids)[4][4]) {
    // A box's label is its row name and its column is the column name, so ids[1][2] becomes a box
    // labelled "Mid-High" in column "Mid-Right".
    static const char* const kRows[4] = {"High", "Mid-High", "Mid-Low", "Low"};
    static const char* const kColumns[4] = {"Left", "Mid-Left", "Mid-Right", "Right"};
    // The sixteen boxes are added in row-major order: all four "High" boxes come first, then
    // "Mid-High", and so on, so the control order inside the group follows the rows.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) p.CheckBox(ids[r][c], kRows[r]).Column(kColumns[c]);
}

}  // namespace

// "User B": image processing (ALC and AWB areas and control, shading, LUT, bypass).
PageSpec UserBPage() {
    // The constructor defaults apply here: not factory-only, and with a tab.
    PageBuilder p(113, "User B");
    // The shared two-entry list puts "Off" at index 0 and "On" at index 1; the bypass mode list
    // reuses it.
    const std::vector<std::string> offOn = {"Off", "On"};

    p.Group("ALC Channel Area");
    // The braced table becomes a temporary 4x4 array for this call, and its brace rows must run in
    // the same top-to-bottom order as kRows.
    AreaGrid(p, {{ctl::kALCChannelAreaHighLeft, ctl::kALCChannelAreaHighMidLeft,
                  ctl::kALCChannelAreaHighMidRight, ctl::kALCChannelAreaHighRight},
                 {ctl::kALCChannelAreaMidHighLeft, ctl::kALCChannelAreaMidHighMidLeft,
                  ctl::kALCChannelAreaMidHighMidRight, ctl::kALCChannelAreaMidHighRight},
                 {ctl::kALCChannelAreaMidLowLeft, ctl::kALCChannelAreaMidLowMidLeft,
                  ctl::kALCChannelAreaMidLowMidRight, ctl::kALCChannelAreaMidLowRight},
                 {ctl::kALCChannelAreaLowLeft, ctl::kALCChannelAreaLowMidLeft,
                  ctl::kALCChannelAreaLowMidRight, ctl::kALCChannelAreaLowRight}});
    // It is added after the grid, so it falls in the same group and follows the sixteen boxes.
    p.CheckBox(ctl::kALCChannelAreaSelectAll, "Select all");

    p.Group("AWB Channel Area");
    AreaGrid(p, {{ctl::kAWBChannelAreaHighLeft, ctl::kAWBChannelAreaHighMidLeft,
                  ctl::kAWBChannelAreaHighMidRight, ctl::kAWBChannelAreaHighRight},
                 {ctl::kAWBChannelAreaMidHighLeft, ctl::kAWBChannelAreaMidHighMidLeft,
                  ctl::kAWBChannelAreaMidHighMidRight, ctl::kAWBChannelAreaMidHighRight},
                 {ctl::kAWBChannelAreaMidLowLeft, ctl::kAWBChannelAreaMidLowMidLeft,
                  ctl::kAWBChannelAreaMidLowMidRight, ctl::kAWBChannelAreaMidLowRight},
                 {ctl::kAWBChannelAreaLowLeft, ctl::kAWBChannelAreaLowMidLeft,
                  ctl::kAWBChannelAreaLowMidRight, ctl::kAWBChannelAreaLowRight}});
    p.CheckBox(ctl::kAWBChannelAreaSelectAll, "Select all");

    // List entries are added in the order written, so "PeakChannel" comes first and
    // "SelectedChannel" second.
    p.Group("ALC Control");
    p.List(ctl::kALCControlControlReference, "Control Reference",
           {"PeakChannel", "SelectedChannel"});
    p.List(ctl::kALCControlControlChannel, "Control Channel", {"Red", "Green", "Blue"});
    p.Edit(ctl::kALCControlTargetLevel, "Target Level (%)", ctl::kALCControlTargetLevelSpin);
    p.Edit(ctl::kALCControlControlRatio, "Control Ratio (%)", ctl::kALCControlControlRatioSpin);
    // The read button is placed directly before the read-only status field it sits beside.
    p.Button(ctl::kALCControlStatusReadButton, "Status Read");
    p.ReadOnlyEdit(ctl::kALCControlStatus, "Status");

    p.Group("AWB Control");
    p.Edit(ctl::kAWBControlControlSpeed, "Control Speed", ctl::kAWBControlControlSpeedSpin);
    p.Button(ctl::kAWBControlResultReadButton, "Result Read");
    p.ReadOnlyEdit(ctl::kAWBControlResult, "Result");

    // The type list depends on the model: the logic removes "ColorShading" where it is missing.
    p.Group("Shading Correction");
    p.List(ctl::kShadingCorrectionMode, "Mode", {"Off", "User1", "User2", "User3"});
    // Both types are listed here; the list shown at run time may be shorter.
    p.List(ctl::kShadingCorrectionType, "Type", {"FlatShading", "ColorShading"});
    p.Button(ctl::kShadingCorrectionRecalibrateShadingButton, "Recalibrate Shading");
    p.Button(ctl::kShadingCorrectionResultReadButton, "Result Read");
    p.ReadOnlyEdit(ctl::kShadingCorrectionResult, "Result");

    // Index and data fields are only collected; the Read and Write buttons talk to the camera.
    p.Group("LUT");
    p.List(ctl::kLUTLUTMode, "LUT Mode", {"Off", "Gamma", "UserLUT"});
    // Each gamma entry is a text string, from "0.45" first to "1.0" last (nine entries), and the
    // label gets its own id through LabelId.
    p.List(ctl::kLUTGamma, "Gamma",
           {"0.45", "0.5", "0.55", "0.6", "0.65", "0.75", "0.8", "0.9", "1.0"})
        .LabelId(ctl::kLUTGammaLabel);
    p.Button(ctl::kLUTOpenLUTTableButton, "Open LUT Table");
    // The "Index" and "Data" labels repeat for every channel; the column name "R", "G" or "B" is
    // what tells the three sets apart.
    p.Edit(ctl::kLUTIndexR, "Index", ctl::kLUTIndexRSpin).Column("R");
    p.Edit(ctl::kLUTDataR, "Data", ctl::kLUTDataRSpin).Column("R");
    p.Button(ctl::kLUTReadRButton, "Read").Column("R");
    p.Button(ctl::kLUTWriteRButton, "Write").Column("R");
    p.Edit(ctl::kLUTIndexG, "Index", ctl::kLUTIndexGSpin).Column("G");
    p.Edit(ctl::kLUTDataG, "Data", ctl::kLUTDataGSpin).Column("G");
    p.Button(ctl::kLUTReadGButton, "Read").Column("G");
    p.Button(ctl::kLUTWriteGButton, "Write").Column("G");
    p.Edit(ctl::kLUTIndexB, "Index", ctl::kLUTIndexBSpin).Column("B");
    p.Edit(ctl::kLUTDataB, "Data", ctl::kLUTDataBSpin).Column("B");
    p.Button(ctl::kLUTReadBButton, "Read").Column("B");
    p.Button(ctl::kLUTWriteBButton, "Write").Column("B");

    // The bypass group holds a single Off/On list.
    p.Group("Video Process Bypass");
    p.List(ctl::kVideoProcessBypassMode, "Mode", offOn);
    return p.Take();
}

}  // namespace zz
