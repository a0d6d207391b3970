/*
 * Maps each COM index to a device path: DeviceFor takes the settings entry for the name first and
 * otherwise falls back to DetectDevices, which lists ttyUSB entries, then ttyACM entries, then the
 * ttyS entries HasUart accepts. NumberedDevices keeps names made of a prefix and digits only, and
 * HasUart checks sysfs for real hardware.
 */
#include "transport/ComPortNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "settings/SettingsStore.h"

namespace zz {

namespace {

namespace fs = std::filesystem;

// Entries of devDir named prefix + digits, in numeric order.
std::vector<std::string> NumberedDevices(const std::string& devDir, const std::string& prefix) {
    // Number first in each pair, so sorting orders by value: ttyUSB2 (2) comes before ttyUSB10
    // (10).
    std::vector<std::pair<unsigned long, std::string>> found;
    std::error_code ec;
    // The error_code form never throws: a missing or unreadable directory ends the loop with
    // whatever was found so far.
    for (fs::directory_iterator it(devDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
        // Six digits at most keeps stoul in range; a suffix with any other character is skipped.
        if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), isDigit)) continue;
        found.emplace_back(std::stoul(digits), it->path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

// The kernel creates ttyS0..ttyS31 whether or not a UART is fitted; only ports with a bound
// driver and a known UART type are real.
bool HasUart(const std::string& sysTtyDir, const std::string& name) {
    const fs::path dir = fs::path(sysTtyDir) / name;
    std::error_code ec;
    // No bound driver means no hardware, whatever the device node says.
    if (!fs::exists(dir / "device" / "driver", ec)) return false;
    std::ifstream typeFile(dir / "type");
    int type = -1;
    // A type of 0 rejects the port; an unreadable type attribute falls through and accepts it.
    if (typeFile >> type) return type != 0;
    return true;  // no type attribute: trust the bound driver
}

}  // namespace

std::string ComPortNames::Name(int index) { return "COM" + std::to_string(index + 1); }

std::vector<std::string> ComPortNames::DetectDevices(const std::string& devDir,
                                                     const std::string& sysTtyDir) {
    std::vector<std::string> devices = NumberedDevices(devDir, "ttyUSB");
    for (auto& p : NumberedDevices(devDir, "ttyACM")) devices.push_back(std::move(p));
    for (auto& p : NumberedDevices(devDir, "ttyS")) {
        if (HasUart(sysTtyDir, fs::path(p).filename().string())) devices.push_back(std::move(p));
    }
    return devices;
}

std::string ComPortNames::DeviceFor(const SettingsStore& store, int index) {
    if (index < 0) return {};
    std::string mapped = store.ComDevice(Name(index));
    if (!mapped.empty()) return mapped;
    // Devices are detected afresh on each call without a settings entry, so the index follows the
    // devices present at that moment.
    const std::vector<std::string> devices = DetectDevices();
    if (static_cast<size_t>(index) < devices.size()) return devices[index];
    return {};
}

}  // namespace zz
