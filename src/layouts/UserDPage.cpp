/*
 * Builds dialog 115, the "User D" tab, in three groups: sequencer control, multi-ROI and the
 * editor for one sequencer entry. The multi-ROI fields are generated by a loop over an 8x4 id
 * table. Each field's spinner id is taken as the field id plus one, so this relies on the id
 * numbering keeping that gap. In the entry editor, the exposure and gain edits share a label set
 * and are told apart by the column they are placed in.
 */
#include "layouts/PageBuilder.h"
#include "layouts/Pages.h"

namespace zz {

// "User D": sequencer control, multi-ROI and the sequencer entry editor.
PageSpec UserDPage() {
    // The constructor defaults apply: a user page with a tab.
    PageBuilder p(115, "User D");
    // The shared list puts "Off" at index 0 and "On" at index 1; three mode lists on this page
    // reuse it.
    const std::vector<std::string> offOn = {"Off", "On"};

    p.Group("Sequencer Control");
    p.List(ctl::kSequencerControlMode, "Mode", offOn);
    // The entries are added in the order written, so "TriggerSequencerMode" comes before
    // "CommandSequencerMode".
    p.List(ctl::kSequencerControlType, "Type", {"TriggerSequencerMode", "CommandSequencerMode"});
    p.Edit(ctl::kSequencerControlStartIndex, "Start Index", ctl::kSequencerControlStartIndexSpin);
    p.Edit(ctl::kSequencerControlCommandSequencerIndex, "Command Sequencer Index",
           ctl::kSequencerControlCommandSequencerIndexSpin);
    // The read button comes just before the read-only field that sits beside it.
    p.Button(ctl::kSequencerControlReadActiveIndexButton, "Read Active Index");
    p.ReadOnlyEdit(ctl::kSequencerControlActiveIndex, "Active Index");
    p.Button(ctl::kSequencerControlResetButton, "Reset");

    p.Group("Multi ROI");
    p.List(ctl::kMultiROIMode, "Mode", offOn);
    // Unlike the table below, these two edits name their spinner ids explicitly.
    p.Edit(ctl::kMultiROIHEnable, "H Enable", ctl::kMultiROIHEnableSpin);
    p.Edit(ctl::kMultiROIVEnable, "V Enable", ctl::kMultiROIVEnableSpin);
    // Column k is "Index k"; each edit's spinner has the next id.
    const int columns[8][4] = {
        {ctl::kMultiROIWidthIndex1, ctl::kMultiROIHeightIndex1, ctl::kMultiROIOffsetXIndex1,
         ctl::kMultiROIOffsetYIndex1},
        {ctl::kMultiROIWidthIndex2, ctl::kMultiROIHeightIndex2, ctl::kMultiROIOffsetXIndex2,
         ctl::kMultiROIOffsetYIndex2},
        {ctl::kMultiROIWidthIndex3, ctl::kMultiROIHeightIndex3, ctl::kMultiROIOffsetXIndex3,
         ctl::kMultiROIOffsetYIndex3},
        {ctl::kMultiROIWidthIndex4, ctl::kMultiROIHeightIndex4, ctl::kMultiROIOffsetXIndex4,
         ctl::kMultiROIOffsetYIndex4},
        {ctl::kMultiROIWidthIndex5, ctl::kMultiROIHeightIndex5, ctl::kMultiROIOffsetXIndex5,
         ctl::kMultiROIOffsetYIndex5},
        {ctl::kMultiROIWidthIndex6, ctl::kMultiROIHeightIndex6, ctl::kMultiROIOffsetXIndex6,
         ctl::kMultiROIOffsetYIndex6},
        {ctl::kMultiROIWidthIndex7, ctl::kMultiROIHeightIndex7, ctl::kMultiROIOffsetXIndex7,
         ctl::kMultiROIOffsetYIndex7},
        {ctl::kMultiROIWidthIndex8, ctl::kMultiROIHeightIndex8, ctl::kMultiROIOffsetXIndex8,
         ctl::kMultiROIOffsetYIndex8},
    };
    // The row labels, in the order of the second index of columns.
    const char* const rows[4] = {"Width", "Height", "Offset X", "Offset Y"};
    // The controls are added column by column, so all four fields of "Index 1" come before any
    // field of "Index 2".
    for (int k = 0; k < 8; ++k) {
        // For example, k = 0 gives "Index 1" and k = 7 gives "Index 8".
        const std::string column = "Index " + std::to_string(k + 1);
        // The spinner id is columns[k][r] + 1, so if kMultiROIWidthIndex1 is N, its spinner is N +
        // 1. Renumbering the ids without keeping that gap would pair an edit with the wrong
        // spinner.
        for (int r = 0; r < 4; ++r)
            p.Edit(columns[k][r], rows[r], columns[k][r] + 1).Column(column);
    }

    // One entry of the sequencer table, edited here and sent as a whole by "Write". The binning
    // lists are emptied and refilled with "1" and "2" at set-up.
    p.Group("Sequencer Settings");
    // The index, frame count and next index edits come first, ahead of the binning lists.
    p.Edit(ctl::kSequencerSettingsIndex, "Index", ctl::kSequencerSettingsIndexSpin);
    p.Edit(ctl::kSequencerSettingsFrameCount, "Frame Count", ctl::kSequencerSettingsFrameCountSpin);
    p.Edit(ctl::kSequencerSettingsNextIndex, "Next Index", ctl::kSequencerSettingsNextIndexSpin);
    // The entries are given here as "1" and "2".
    p.List(ctl::kSequencerSettingsBinningH, "Binning H", {"1", "2"});
    p.List(ctl::kSequencerSettingsBinningV, "Binning V", {"1", "2"});
    p.Edit(ctl::kSequencerSettingsWidth, "Width", ctl::kSequencerSettingsWidthSpin);
    p.Edit(ctl::kSequencerSettingsHeight, "Height", ctl::kSequencerSettingsHeightSpin);
    p.Edit(ctl::kSequencerSettingsOffsetX, "OffsetX", ctl::kSequencerSettingsOffsetXSpin);
    p.Edit(ctl::kSequencerSettingsOffsetY, "OffsetY", ctl::kSequencerSettingsOffsetYSpin);
    // The four exposure edits share the column "Exposure Time", and their labels name the channel.
    p.Edit(ctl::kSequencerSettingsCommonExposureTime, "Common",
           ctl::kSequencerSettingsCommonExposureTimeSpin)
        .Column("Exposure Time");
    p.Edit(ctl::kSequencerSettingsRedExposureTime, "Red",
           ctl::kSequencerSettingsRedExposureTimeSpin)
        .Column("Exposure Time");
    p.Edit(ctl::kSequencerSettingsGreenExposureTime, "Green",
           ctl::kSequencerSettingsGreenExposureTimeSpin)
        .Column("Exposure Time");
    p.Edit(ctl::kSequencerSettingsBlueExposureTime, "Blue",
           ctl::kSequencerSettingsBlueExposureTimeSpin)
        .Column("Exposure Time");
    // The four gain edits share the column "Gain".
    p.Edit(ctl::kSequencerSettingsAnalogAllGain, "Analog All ",
           ctl::kSequencerSettingsAnalogAllGainSpin)
        .Column("Gain");
    p.Edit(ctl::kSequencerSettingsAnalogRedGain, "Analog Red",
           ctl::kSequencerSettingsAnalogRedGainSpin)
        .Column("Gain");
    p.Edit(ctl::kSequencerSettingsAnalogGreenGain, "Analog Green",
           ctl::kSequencerSettingsAnalogGreenGainSpin)
        .Column("Gain");
    p.Edit(ctl::kSequencerSettingsAnalogBlueGain, "Analog Blue",
           ctl::kSequencerSettingsAnalogBlueGainSpin)
        .Column("Gain");
    p.Edit(ctl::kSequencerSettingsBlackLevel, "Black Level", ctl::kSequencerSettingsBlackLevelSpin);
    // This list reuses the Off/On entries, so index 0 is "Off".
    p.List(ctl::kSequencerSettingsLutEnable, "Lut Enable", offOn);
    // This is the last control of the group.
    p.Button(ctl::kSequencerSettingsWriteButton, "Write");
    return p.Take();
}

}  // namespace zz
