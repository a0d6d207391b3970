#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

// "User A": how a frame is triggered, exposed, amplified and balanced, then the image format and
// the Camera Link output. Coded lists get their camera codes from the logic at set-up.
PageSpec Page112() {
    PageBuilder p(112, "User A");
    const std::vector<std::string> offOn = {"Off", "On"};
    const std::vector<std::string> falseTrue = {"False", "True"};
    const std::vector<std::string> offOnceContinuous = {"Off", "Once", "Continuous"};

    p.Group("Trigger");
    p.List(1341, "Mode", offOn);
    p.List(1349, "Source",
           {"PulseGenerator0", "PulseGenerator1", "PulseGenerator2", "PulseGenerator3",
            "UserOutput0", "UserOutput1", "UserOutput2", "UserOutput3", "Software", "Line4-TTLIn1",
            "Line5-OptIn1", "Line6-OptIn2", "Line7-CC1", "Line10-TTLIn2", "Nand0Out", "Nand1Out"});
    p.List(1350, "Activation", {"RisingEdge", "FallingEdge", "LevelHigh", "LevelLow"});
    p.List(1352, "Overlap", {"Off", "ReadOut"});
    p.Edit(1382, "Delay (us)", 1383);
    p.Button(1882, "Soft Trigger");

    p.Group("Frame Rate");
    p.Edit(1363, "Period (us)", 1364);

    p.Group("Exposure");
    p.List(1337, "Mode", {"Off", "Timed", "TriggerWidth"});
    p.List(2541, "Option", {"Off", "RCT"});

    p.Group("Exposure Time");
    p.List(1368, "Mode", {"Common", "Individual"});
    p.Edit(1338, "Common (us)", 1339);
    p.Edit(1343, "Red (us)", 1344);
    p.Edit(1345, "Green (us)", 1346);
    p.Edit(1347, "Blue (us)", 1348);

    p.Group("Gain");
    p.List(2542, "Individual Mode", offOn);
    p.Edit(1055, "Analog All", 1059);
    p.Edit(1787, "Analog Red", 1794);
    p.Edit(1789, "Analog Green", 1796);
    p.Edit(1791, "Analog Blue", 1800);
    p.Edit(1782, "Digital Red", 1783);
    p.Edit(1786, "Digital Blue", 1792);

    p.Group("Gain Auto");
    p.List(2539, "Mode", offOnceContinuous).LabelId(1020);
    p.Edit(1369, "Max", 1373);
    p.Edit(1370, "Min", 1374);

    // Rebuilt by the logic whenever individual gain or exposure-time mode changes; it starts
    // with the list for individual gain "Off" and exposure-time mode "Common".
    p.Group("Balance White Auto");
    p.List(
         1580, "Mode",
         {"Off", "Once", "Continuous", "Preset3200K", "Preset5000K", "Preset6500K", "Preset7500K"})
        .LabelId(1803);

    p.Group("Exposure Auto");
    p.List(2538, "Mode", offOnceContinuous);
    p.Edit(1377, "Min (us)", 1380);
    p.Edit(1376, "Max (us)", 1379);

    p.Group("Black Level");
    p.Edit(1797, "All", 1806);
    p.Edit(1754, "Red", 1757);
    p.Edit(1759, "Blue", 1838);

    // Image format half of the page. The four Camera Link lists are emptied and refilled from the
    // camera at set-up; they start with the same entries.
    p.Group("Image Format");
    p.List(1354, "Pixel Format", {"RGB8", "RGB10", "RGB12"});
    p.Edit(2515, "Width", 2516);
    p.Edit(1359, "Height", 1579);
    p.Edit(2513, "Offset X", 2514);
    p.Edit(1357, "Offset Y", 1358);
    p.List(5127, "ROI Centered", offOn);
    p.List(5128, "FD2x2 Binning Mode", offOn);

    p.Group("Binning");
    p.List(2661, "Mode", {"Sum", "Average"}).Column("Horizontal");
    p.List(1406, "Value", {"1", "2"}).Column("Horizontal");
    p.List(2664, "Mode", {"Sum", "AVerage"}).Column("Vertical");
    p.List(1408, "Value", {"1", "2"}).Column("Vertical");

    p.Group("Camera Link");
    p.List(5129, "Tap Geometry", {"1X_1Y", "1X2_1Y", "1X8_1Y", "1X3_1Y", "1X10_1Y"});
    p.List(1407, "Configuration", {"Base", "Medium", "Full", "Eighty-Bit"}).Disabled();
    p.List(2573, "Clock Frequency", {"50MHz", "65MHz", "85MHz"});

    p.Group("Image Scaling");
    p.List(5130, "Mode", offOn);
    p.List(5131, "Sum Mode", offOn);
    p.Edit(5132, "Horizontal", 5133);
    p.Edit(5134, "Vertical", 5135);

    p.Group("Reverse");
    p.List(5122, "X", falseTrue);
    p.List(5123, "Y", falseTrue);

    // The test patterns of models 0 to 2; the logic drops the colour bars for other models.
    p.Group("");
    p.List(1386, "Test Pattern",
           {"Off", "GreyHorizontalRamp", "GreyVerticalRamp", "GreyHorizontalRampMoving",
            "HorizontalColorBar", "VerticalColorBar", "HorizontalColorBarMoving"});
    p.List(5138, "Overlay Mode", {"Off", "MultiRoiAreaMode", "ALCAreaMode", "AWBAreaMode"});
    return p.Take();
}

}  // namespace zz
