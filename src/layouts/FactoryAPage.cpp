#include "layouts/PageBuilder.h"
#include "layouts/Pages.h"

namespace zz {

// "Factory A": camera-wide housekeeping, shown only in factory control mode. The hidden and
// disabled groups are factory work the tool never offers; they stay in the template so that the
// bindings that name them have a control.
PageSpec FactoryAPage() {
    PageBuilder p(107, "Factory A", /*factoryOnly=*/true);

    // The logic fills the list from the rates the camera supports; it starts with the five that
    // every camera offers.
    p.Group("DeviceSerialPort");
    p.List(ctl::kDeviceSerialPortBaudRate, "Baud Rate",
           {"Baud9600", "Baud19200", "Baud38400", "Baud57600", "Baud115200"});
    p.DisabledGroup("SupportedBaudRate");
    p.ReadOnlyEdit(ctl::kSupportedBaudRateMaxRate, "Max Rate");

    p.Group("");
    p.Button(ctl::kStoreAllButton, "Store All");
    p.Button(ctl::kTerminalButton, "Terminal");
    p.Button(ctl::kCameraResetButton, "Camera Reset");

    // Shown as a.b.c on one row, one digit per field.
    p.Group("XML Version");
    p.Edit(ctl::kXMLVersionMajor, "Version", 0);
    p.Edit(ctl::kXMLVersionMinor, ".", 0).SameRow();
    p.Edit(ctl::kXMLVersionSub, ".", 0).SameRow();
    p.Button(ctl::kXMLVersionReadButton, "Read");
    p.Button(ctl::kXMLVersionWriteButton, "Write").Disabled();

    p.Group("Camera Model");
    p.List(ctl::kCameraModel, "Model", {"QR-880X-SLK", "QR-240X-HSLK", "QR-460X-HSLK"}).Hidden();
    p.Button(ctl::kCameraModelSetButton, "Set").Hidden();

    p.DisabledGroup("HightSpeedCom Mode");
    p.CheckBox(ctl::kHightSpeedComModeHightSpeedON, "Hight Speed ON");

    p.Group("Boot Area Set");
    p.List(ctl::kBootAreaSetArea, "Area", {"Default Area", "Update Area"}).Hidden();

    p.Group("Temperature Factor");
    p.Edit(ctl::kTemperatureFactorFactor, "Factor", 0).Hidden();

    // Factory blemish maps: recalibrate, then per direction an index, a position and Write / Read.
    p.Group("Blemish White");
    p.Button(ctl::kBlemishWhiteRecalibrateButton, "Recalibrate").Hidden();
    p.Button(ctl::kBlemishWhiteReadCompensationNumberButton, "Read Compensation Number").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishWhiteHorizontalIndex, "Index").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishWhiteHorizontal, "Horizontal").Hidden();
    p.Button(ctl::kBlemishWhiteHorizontalWriteButton, "Write").Hidden();
    p.Button(ctl::kBlemishWhiteHorizontalReadButton, "Read").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishWhiteVerticalIndex, "Index").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishWhiteVertical, "Vertical").Hidden();
    p.Button(ctl::kBlemishWhiteVerticalWriteButton, "Write").Hidden();
    p.Button(ctl::kBlemishWhiteVerticalReadButton, "Read").Hidden();

    p.Group("Blemish Black");
    p.Button(ctl::kBlemishBlackRecalibrateButton, "Recalibrate").Hidden();
    p.Button(ctl::kBlemishBlackReadCompensationNumberButton, "Read Compensation Number").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishBlackHorizontalIndex, "Index").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishBlackHorizontal, "Horizontal").Hidden();
    p.Button(ctl::kBlemishBlackHorizontalWriteButton, "Write").Hidden();
    p.Button(ctl::kBlemishBlackHorizontalReadButton, "Read").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishBlackVerticalIndex, "Index").Hidden();
    p.EditWithOwnSpinner(ctl::kBlemishBlackVertical, "Vertical").Hidden();
    p.Button(ctl::kBlemishBlackVerticalWriteButton, "Write").Hidden();
    p.Button(ctl::kBlemishBlackVerticalReadButton, "Read").Hidden();
    return p.Take();
}

}  // namespace zz
