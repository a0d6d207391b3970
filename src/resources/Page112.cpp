/*
 * Builds page 112 group by group: each call adds one control with its id and label, lists with
 * their starting entries, and edits paired with their spinner ids. Lists that other code enables
 * together with their labels give those labels their own ids. Take hands the finished page spec
 * back.
 */
#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

// "User A": how a frame is triggered, exposed, amplified and balanced, then the image format and
// the Camera Link output. Coded lists get their camera codes from the logic at set-up.
PageSpec Page112() {
    PageBuilder p(112, "User A");
    // Entry sets shared by several lists on this page.
    const std::vector<std::string> offOn = {"Off", "On"};
    const std::vector<std::string> falseTrue = {"False", "True"};
    const std::vector<std::string> offOnceContinuous = {"Off", "Once", "Continuous"};

    p.Group("Trigger");
    // Index 0 is Off and index 1 is On, as in every offOn list.
    p.List(ctl::kTriggerMode, "Mode", offOn);
    // Sixteen sources; the camera codes are attached to these entries at set-up, so their order
    // and count must stay matched with the binding layer.
    p.List(ctl::kTriggerSource, "Source",
           {"PulseGenerator0", "PulseGenerator1", "PulseGenerator2", "PulseGenerator3",
            "UserOutput0", "UserOutput1", "UserOutput2", "UserOutput3", "Software", "Line4-TTLIn1",
            "Line5-OptIn1", "Line6-OptIn2", "Line7-CC1", "Line10-TTLIn2", "Nand0Out", "Nand1Out"});
    p.List(ctl::kTriggerActivation, "Activation",
           {"RisingEdge", "FallingEdge", "LevelHigh", "LevelLow"});
    p.List(ctl::kTriggerOverlap, "Overlap", {"Off", "ReadOut"});
    // An edit passes its own id and the id of the spinner that goes with it.
    p.Edit(ctl::kTriggerDelay, "Delay (us)", ctl::kTriggerDelaySpin);
    // The only button on this page that TriggerExposureGain handles, as its soft trigger.
    p.Button(ctl::kTriggerSoftTriggerButton, "Soft Trigger");

    p.Group("Frame Rate");
    p.Edit(ctl::kFrameRatePeriod, "Period (us)", ctl::kFrameRatePeriodSpin);

    p.Group("Exposure");
    // Exposure mode is one of TriggerExposureGain's before-change lists.
    p.List(ctl::kExposureMode, "Mode", {"Off", "Timed", "TriggerWidth"});
    p.List(ctl::kExposureOption, "Option", {"Off", "RCT"});

    p.Group("Exposure Time");
    // Index 1, "Individual", is the value WhiteBalanceList tests to pick its entries.
    p.List(ctl::kExposureTimeMode, "Mode", {"Common", "Individual"});
    p.Edit(ctl::kExposureTimeCommon, "Common (us)", ctl::kExposureTimeCommonSpin);
    // The red, green and blue times are the fields TriggerExposureGain groups as its per-colour
    // exposure controls.
    p.Edit(ctl::kExposureTimeRed, "Red (us)", ctl::kExposureTimeRedSpin);
    p.Edit(ctl::kExposureTimeGreen, "Green (us)", ctl::kExposureTimeGreenSpin);
    p.Edit(ctl::kExposureTimeBlue, "Blue (us)", ctl::kExposureTimeBlueSpin);

    p.Group("Gain");
    // Switching this re-ranges analog red and blue: 47 to 400 when off, 100 to 6400 when on.
    p.List(ctl::kGainIndividualMode, "Individual Mode", offOn);
    p.Edit(ctl::kGainAnalogAll, "Analog All", ctl::kGainAnalogAllSpin);
    p.Edit(ctl::kGainAnalogRed, "Analog Red", ctl::kGainAnalogRedSpin);
    p.Edit(ctl::kGainAnalogGreen, "Analog Green", ctl::kGainAnalogGreenSpin);
    p.Edit(ctl::kGainAnalogBlue, "Analog Blue", ctl::kGainAnalogBlueSpin);
    p.Edit(ctl::kGainDigitalRed, "Digital Red", ctl::kGainDigitalRedSpin);
    p.Edit(ctl::kGainDigitalBlue, "Digital Blue", ctl::kGainDigitalBlueSpin);

    p.Group("Gain Auto");
    // The label id lets WhiteBalanceList::ApplyEnableRule enable or disable the label together
    // with the list.
    p.List(ctl::kGainAutoMode, "Mode", offOnceContinuous).LabelId(ctl::kGainAutoModeLabel);
    p.Edit(ctl::kGainAutoMax, "Max", ctl::kGainAutoMaxSpin);
    p.Edit(ctl::kGainAutoMin, "Min", ctl::kGainAutoMinSpin);

    // Rebuilt by the logic whenever individual gain or exposure-time mode changes; it starts
    // with the list for individual gain "Off" and exposure-time mode "Common".
    p.Group("Balance White Auto");
    // These seven entries equal the common table that WhiteBalanceList::Rebuild writes for
    // individual gain Off and Common time.
    p.List(
         ctl::kBalanceWhiteAutoMode, "Mode",
         {"Off", "Once", "Continuous", "Preset3200K", "Preset5000K", "Preset6500K", "Preset7500K"})
        .LabelId(ctl::kBalanceWhiteAutoModeLabel);

    p.Group("Exposure Auto");
    p.List(ctl::kExposureAutoMode, "Mode", offOnceContinuous);
    p.Edit(ctl::kExposureAutoMin, "Min (us)", ctl::kExposureAutoMinSpin);
    p.Edit(ctl::kExposureAutoMax, "Max (us)", ctl::kExposureAutoMaxSpin);

    p.Group("Black Level");
    p.Edit(ctl::kBlackLevelAll, "All", ctl::kBlackLevelAllSpin);
    p.Edit(ctl::kBlackLevelRed, "Red", ctl::kBlackLevelRedSpin);
    p.Edit(ctl::kBlackLevelBlue, "Blue", ctl::kBlackLevelBlueSpin);

    // Image format half of the page. The four Camera Link lists are emptied and refilled from the
    // camera at set-up; they start with the same entries.
    p.Group("Image Format");
    p.List(ctl::kImageFormatPixelFormat, "Pixel Format", {"RGB8", "RGB10", "RGB12"});
    p.Edit(ctl::kImageFormatWidth, "Width", ctl::kImageFormatWidthSpin);
    p.Edit(ctl::kImageFormatHeight, "Height", ctl::kImageFormatHeightSpin);
    p.Edit(ctl::kImageFormatOffsetX, "Offset X", ctl::kImageFormatOffsetXSpin);
    p.Edit(ctl::kImageFormatOffsetY, "Offset Y", ctl::kImageFormatOffsetYSpin);
    p.List(ctl::kImageFormatROICentered, "ROI Centered", offOn);
    p.List(ctl::kImageFormatFD2x2BinningMode, "FD2x2 Binning Mode", offOn);

    p.Group("Binning");
    // Column places the binning controls into Horizontal and Vertical columns within the group.
    p.List(ctl::kBinningModeHorizontal, "Mode", {"Sum", "Average"}).Column("Horizontal");
    p.List(ctl::kBinningHorizontal, "Value", {"1", "2"}).Column("Horizontal");
    p.List(ctl::kBinningModeVertical, "Mode", {"Sum", "AVerage"}).Column("Vertical");
    p.List(ctl::kBinningVertical, "Value", {"1", "2"}).Column("Vertical");

    p.Group("Camera Link");
    p.List(ctl::kCameraLinkTapGeometry, "Tap Geometry",
           {"1X_1Y", "1X2_1Y", "1X8_1Y", "1X3_1Y", "1X10_1Y"});
    // Built disabled, so the configuration list starts unusable.
    p.List(ctl::kCameraLinkConfiguration, "Configuration", {"Base", "Medium", "Full", "Eighty-Bit"})
        .Disabled();
    // Starting entries only; the existing comment above says the camera refills this group at
    // set-up.
    p.List(ctl::kCameraLinkClockFrequency, "Clock Frequency", {"50MHz", "65MHz", "85MHz"});

    p.Group("Image Scaling");
    p.List(ctl::kImageScalingMode, "Mode", offOn);
    p.List(ctl::kImageScalingSumMode, "Sum Mode", offOn);
    p.Edit(ctl::kImageScalingHorizontal, "Horizontal", ctl::kImageScalingHorizontalSpin);
    p.Edit(ctl::kImageScalingVertical, "Vertical", ctl::kImageScalingVerticalSpin);

    p.Group("Reverse");
    p.List(ctl::kReverseX, "X", falseTrue);
    p.List(ctl::kReverseY, "Y", falseTrue);

    // The test patterns of models 0 to 2; the logic drops the colour bars for other models.
    p.Group("");
    // Seven patterns, the last three being the colour bars.
    p.List(ctl::kTestPattern, "Test Pattern",
           {"Off", "GreyHorizontalRamp", "GreyVerticalRamp", "GreyHorizontalRampMoving",
            "HorizontalColorBar", "VerticalColorBar", "HorizontalColorBarMoving"});
    p.List(ctl::kOverlayMode, "Overlay Mode",
           {"Off", "MultiRoiAreaMode", "ALCAreaMode", "AWBAreaMode"});
    // Hands over the finished page spec.
    return p.Take();
}

}  // namespace zz
