// Feeds arbitrary settings files to the settings reader, then writes a value and an extra text
// and reads them back: every write that reports success must read back exactly, and must leave
// the other values as they were.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/SettingsStore.h"

namespace {

#define Check(condition) CheckAt(condition, __LINE__)
void CheckAt(bool condition, int line) {
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

// The run's own folder, removed when the fuzzer exits (a run must leave nothing behind).
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zz-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& Folder() {
    static const RunFolder folder;
    return folder.Path();
}

struct Snapshot {
    bool found[zz::SettingsStore::kValueCount];
    int32_t value[zz::SettingsStore::kValueCount];
};

Snapshot Take(const zz::SettingsStore& store) {
    Snapshot s{};
    for (int i = 0; i < zz::SettingsStore::kValueCount; ++i) {
        s.found[i] = store.ReadNumber(i, -7, s.value[i]);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0 picks the value to write, bytes 1..4 are the number, byte 5 the length of the extra
    // text that follows; the rest is the file.
    if (size < 6) return 0;
    const int index = 1 + data[0] % (zz::SettingsStore::kValueCount - 1);
    int32_t number = 0;
    std::memcpy(&number, data + 1, sizeof number);
    const size_t textLength = std::min<size_t>(data[5], size - 6);
    const std::string text(reinterpret_cast<const char*>(data + 6), textLength);
    const std::string content(reinterpret_cast<const char*>(data + 6 + textLength),
                              size - 6 - textLength);

    const std::filesystem::path file = Folder() / "settings.conf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    {
        zz::SettingsStore store(file);
        // Whatever the file holds, every reader gives an answer.
        const Snapshot before = Take(store);
        (void)store.ReadFolder(zz::kSetCameraFilePath);
        (void)store.ComDevice("COM1");
        (void)store.FactoryAccessCode();
        (void)store.CameraIdUnlockNumber();
        (void)store.CameraLinkFolder();

        if (store.WriteNumber(index, number)) {
            int32_t back = 0;
            Check(store.ReadNumber(index, 0, back) && back == number);
            const Snapshot after = Take(store);
            for (int i = 1; i < zz::SettingsStore::kValueCount; ++i) {
                if (i == index) continue;
                Check(after.found[i] == before.found[i] && after.value[i] == before.value[i]);
            }
        }
        // A text never holds a NUL byte (the stored form ends there, as a registry string does).
        if (text.find('\0') == std::string::npos && store.WriteExtra("Fuzz Extra", text)) {
            Check(store.ReadExtra("Fuzz Extra", "\x01") == text);
        }
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
