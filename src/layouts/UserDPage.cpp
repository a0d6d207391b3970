#include "layouts/PageBuilder.h"
#include "layouts/Pages.h"

namespace zz {

// "User D": sequencer control, multi-ROI and the sequencer entry editor.
PageSpec UserDPage() {
    PageBuilder p(115, "User D");
    const std::vector<std::string> offOn = {"Off", "On"};

    p.Group("Sequencer Control");
    p.List(2901, "Mode", offOn);
    p.List(2902, "Type", {"TriggerSequencerMode", "CommandSequencerMode"});
    p.Edit(2910, "Start Index", 2911);
    p.Edit(2807, "Command Sequencer Index", 2808);
    p.Button(2569, "Read Active Index");
    p.ReadOnlyEdit(2570, "Active Index");
    p.Button(2571, "Reset");

    p.Group("Multi ROI");
    p.List(5174, "Mode", offOn);
    p.Edit(5175, "H Enable", 5176);
    p.Edit(5177, "V Enable", 5178);
    // Column k is "Index k"; each edit's spinner has the next id.
    const int columns[8][4] = {
        {2712, 2720, 2728, 2736}, {2714, 2722, 2730, 2738}, {2716, 2724, 2732, 2740},
        {2718, 2726, 2734, 2742}, {2744, 2746, 2748, 2750}, {2752, 2754, 2756, 2758},
        {2760, 2762, 2764, 2766}, {2768, 2770, 2772, 2774},
    };
    const char* const rows[4] = {"Width", "Height", "Offset X", "Offset Y"};
    for (int k = 0; k < 8; ++k) {
        const std::string column = "Index " + std::to_string(k + 1);
        for (int r = 0; r < 4; ++r)
            p.Edit(columns[k][r], rows[r], columns[k][r] + 1).Column(column);
    }

    // One entry of the sequencer table, edited here and sent as a whole by "Write". The binning
    // lists are emptied and refilled with "1" and "2" at set-up.
    p.Group("Sequencer Settings");
    p.Edit(2779, "Index", 2780);
    p.Edit(2781, "Frame Count", 2782);
    p.Edit(2783, "Next Index", 2784);
    p.List(2797, "Binning H", {"1", "2"});
    p.List(2798, "Binning V", {"1", "2"});
    p.Edit(2785, "Width", 2786);
    p.Edit(2787, "Height", 2788);
    p.Edit(2789, "OffsetX", 2790);
    p.Edit(2791, "OffsetY", 2792);
    p.Edit(2795, "Common", 2796).Column("Exposure Time");
    p.Edit(2912, "Red", 2913).Column("Exposure Time");
    p.Edit(2914, "Green", 2915).Column("Exposure Time");
    p.Edit(2916, "Blue", 2917).Column("Exposure Time");
    p.Edit(2793, "Analog All ", 2794).Column("Gain");
    p.Edit(2802, "Analog Red", 2803).Column("Gain");
    p.Edit(2918, "Analog Green", 2919).Column("Gain");
    p.Edit(2804, "Analog Blue", 2805).Column("Gain");
    p.Edit(2800, "Black Level", 2801);
    p.List(2799, "Lut Enable", offOn);
    p.Button(2806, "Write");
    return p.Take();
}

}  // namespace zz
