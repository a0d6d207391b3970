#pragma once
// The factory control flag: shows the factory page, the Utility menu and the maker-level
// controls. Its value comes from the setting "Control Mode" on first use and goes back there at
// program end. Order at program end: SerialChannel's destructor and FactoryControlMode::Store()
// write their settings while the SettingsStore still exists; the store's own destructor (which
// marks the run as ended normally) comes last.
#include <optional>

#include "settings/SettingsStore.h"

namespace zz {

class FactoryControlMode {
public:
    explicit FactoryControlMode(SettingsStore& store) : store_(store) {}
    FactoryControlMode(const FactoryControlMode&) = delete;
    FactoryControlMode& operator=(const FactoryControlMode&) = delete;

    // The raw setting: a hand-edited file may hold any number, not only 0 or 1.
    int Value() const;
    // Tests that ask for non-zero: tabs, factory parameters, communication dialog.
    bool IsOn() const { return Value() != 0; }
    // Tests that ask for exactly 1: Utility menu, read-all total, re-identification before save.
    bool IsExactlyOne() const { return Value() == 1; }
    // The hidden key sequence: on becomes 0, off becomes 1.
    void Toggle();
    void Set(int value);
    // Writes the current value to "Control Mode"; call at orderly program end.
    bool Store();

private:
    SettingsStore& store_;
    mutable std::optional<int> value_;  // read lazily: the first use is what reads the setting
};

}  // namespace zz
