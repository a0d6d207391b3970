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
    p.List(1422, "Baud Rate", {"Baud9600", "Baud19200", "Baud38400", "Baud57600", "Baud115200"});
    p.DisabledGroup("SupportedBaudRate");
    p.ReadOnlyEdit(2898, "Max Rate");

    p.Group("");
    p.Button(1024, "Store All");
    p.Button(1012, "Terminal");
    p.Button(1014, "Camera Reset");

    // Shown as a.b.c on one row, one digit per field.
    p.Group("XML Version");
    p.Edit(2602, "Version", 0);
    p.Edit(2603, ".", 0).SameRow();
    p.Edit(2604, ".", 0).SameRow();
    p.Button(2605, "Read");
    p.Button(2606, "Write").Disabled();

    p.Group("Camera Model");
    p.List(1855, "Model", {"QR-880X-SLK", "QR-240X-HSLK", "QR-460X-HSLK"}).Hidden();
    p.Button(1016, "Set").Hidden();

    p.DisabledGroup("HightSpeedCom Mode");
    p.CheckBox(2876, "Hight Speed ON");

    p.Group("Boot Area Set");
    p.List(1470, "Area", {"Default Area", "Update Area"}).Hidden();

    p.Group("Temperature Factor");
    p.Edit(2708, "Factor", 0).Hidden();

    // Factory blemish maps: recalibrate, then per direction an index, a position and Write / Read.
    p.Group("Blemish White");
    p.Button(2553, "Recalibrate").Hidden();
    p.Button(2584, "Read Compensation Number").Hidden();
    p.EditWithOwnSpinner(2557, "Index").Hidden();
    p.EditWithOwnSpinner(2559, "Horizontal").Hidden();
    p.Button(2561, "Write").Hidden();
    p.Button(2562, "Read").Hidden();
    p.EditWithOwnSpinner(2563, "Index").Hidden();
    p.EditWithOwnSpinner(2565, "Vertical").Hidden();
    p.Button(2567, "Write").Hidden();
    p.Button(2568, "Read").Hidden();

    p.Group("Blemish Black");
    p.Button(1650, "Recalibrate").Hidden();
    p.Button(2588, "Read Compensation Number").Hidden();
    p.EditWithOwnSpinner(1452, "Index").Hidden();
    p.EditWithOwnSpinner(1457, "Horizontal").Hidden();
    p.Button(1520, "Write").Hidden();
    p.Button(1522, "Read").Hidden();
    p.EditWithOwnSpinner(1461, "Index").Hidden();
    p.EditWithOwnSpinner(1465, "Vertical").Hidden();
    p.Button(1523, "Write").Hidden();
    p.Button(1524, "Read").Hidden();
    return p.Take();
}

}  // namespace zz
