/*
 * Loads, queries and releases one dynamic library through dlopen, dlsym and dlclose. Open and move
 * assignment release any handle already held, so one object holds at most one library.
 */
#include "transport/SharedLibrary.h"

#include <dlfcn.h>

namespace zz {

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        // Nulls the source's handle so that its destructor cannot dlclose the library this object
        // now owns.
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool SharedLibrary::Open(const std::string& pathOrName) {
    Close();
    error_.clear();
    // RTLD_LOCAL: two vendors' libraries export the same names and must not see each other's.
    handle_ = ::dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        // dlerror can return null, so a fallback message names the path.
        error_ = why ? why : "cannot load " + pathOrName;
    }
    return handle_ != nullptr;
}

void SharedLibrary::Close() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return ::dlsym(handle_, name);
}

}  // namespace zz
