/*
 * Caches the "Control Mode" setting on first read; Toggle and Set change only the cache, and Store
 * writes it back.
 */
#include "settings/FactoryControlMode.h"

namespace zz {

int FactoryControlMode::Value() const {
    if (!value_) value_ = store_.ReadNumberOr(kSetControlMode, 0);
    return *value_;
}

void FactoryControlMode::Toggle() { value_ = IsOn() ? 0 : 1; }

void FactoryControlMode::Set(int value) { value_ = value; }

bool FactoryControlMode::Store() { return store_.WriteNumber(kSetControlMode, Value()); }

}  // namespace zz
