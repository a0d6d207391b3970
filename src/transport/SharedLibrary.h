#pragma once
// Owns one dlopen() handle: loaded on Open, released on Close or destruction.
#include <string>
#include <utility>

namespace zz {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary() { Close(); }
    SharedLibrary(SharedLibrary&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // A path containing '/' is loaded from there; a bare name goes through the loader's search.
    bool Open(const std::string& pathOrName);
    void Close();
    bool IsLoaded() const { return handle_ != nullptr; }
    // The symbol's address, or nullptr when the library lacks it.
    void* Symbol(const char* name) const;
    // Resolves name into fn; false when it is missing.
    template <typename Fn>
    bool Resolve(const char* name, Fn& fn) const {
        fn = reinterpret_cast<Fn>(Symbol(name));
        return fn != nullptr;
    }
    // The loader's reason for the last failed Open.
    const std::string& Error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace zz
