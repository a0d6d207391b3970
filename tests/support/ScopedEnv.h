/*
 * Sets or unsets one environment variable on construction and puts the earlier state back on
 * destruction: the saved value is set again, or the name is unset when it had none before.
 */
#pragma once
// Sets an environment variable for the life of the object (nullptr unsets it).
#include <stdlib.h>

#include <optional>
#include <string>

namespace zz::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied into old_ before setenv runs, since the pointer getenv returns may
        // be overwritten by a later setenv or unsetenv.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace zz::test
