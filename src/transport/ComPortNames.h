#pragma once
// COM port names on Linux. The names stay "COM1" .. "COM32" (stored settings and the
// communication dialog use them); each name stands for a device path:
//   1. the settings entry for the name ([ComPorts] COM3=/dev/ttyUSB0), when there is one;
//   2. otherwise the default order of the serial devices present on this machine, numbered
//      from COM1: /dev/ttyUSB* then /dev/ttyACM* (each in numeric order: ttyUSB2 before
//      ttyUSB10), then the /dev/ttyS* ports that have real hardware behind them (sysfs shows
//      a bound driver and a UART type other than 0);
//   3. otherwise no device (opening the name fails with a message that says so).
#include <string>
#include <vector>

namespace zz {

class SettingsStore;

class ComPortNames {
public:
    static constexpr int kCount = 32;

    // "COM1" for index 0 ... "COM32" for index 31.
    static std::string Name(int index);
    // The serial devices present, in the default COM order. The roots are parameters so that a
    // test can describe a machine in a temporary folder.
    static std::vector<std::string> DetectDevices(const std::string& devDir = "/dev",
                                                  const std::string& sysTtyDir = "/sys/class/tty");
    // The device path behind COM(index + 1), or "" when nothing is mapped or present.
    static std::string DeviceFor(const SettingsStore& store, int index);
    // A port given directly as a path (anything containing '/').
    static bool IsPath(const std::string& port) { return port.find('/') != std::string::npos; }
};

}  // namespace zz
