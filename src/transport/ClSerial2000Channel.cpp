/*
 * Finds the 2000 edition's per-vendor libraries by scanning the configured folder for file names
 * that match the vendor pattern, keeping a sorted list whose position is the index Init uses. Init
 * loads the chosen file with only the four common entry points and opens the port with that same
 * index. A baud-rate request other than 9600 is refused with a warning and never reaches the
 * library.
 */
#include "transport/ClSerial2000Channel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "settings/SettingsStore.h"

namespace zz {

namespace {

// The calls every generation has are all this one needs.
constexpr std::initializer_list<const char*> kRequired = {"clSerialInit", "clSerialClose",
                                                          "clSerialRead", "clSerialWrite"};

// Lower-cases byte by byte through unsigned char, so tolower never receives a negative value from
// a byte with the high bit set.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

ClSerial2000Channel::ClSerial2000Channel(MessageSink& sink, std::string folder,
                                         std::string excludedName)
    : ClSerialChannel(sink, std::move(folder)), excludedName_(std::move(excludedName)) {}

void ClSerial2000Channel::ApplySettings(const SettingsStore& store) {
    SetFolder(store.CameraLinkFolder());
    SetExcludedName(store.CameraLink2001Library());
}

bool ClSerial2000Channel::IsVendorLibraryName(const std::string& fileName) {
    const std::string name = Lower(fileName);
    // Matching ignores case: "LibCLSer_x.SO" passes, while "clser.so.1" fails because the name has
    // to end in .so.
    return (StartsWith(name, "clser") || StartsWith(name, "libclser")) && EndsWith(name, ".so");
}

int ClSerial2000Channel::Enumerate() {
    choices_.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    // With no folder nothing is scanned; this mode never uses the loader's search path.
    if (folder_.empty()) return 0;
    // The error_code forms keep an unreadable folder or entry from throwing; the loop stops at the
    // first error.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Both names are lower-cased before comparing, so the 2001 library is skipped whatever its
        // letter case.
        if (!IsVendorLibraryName(name) || Lower(name) == Lower(excludedName_)) continue;
        std::error_code typeEc;
        // A directory named like a library is dropped; an entry whose type cannot be read counts
        // as not a directory and is kept.
        if (it->is_directory(typeEc)) continue;
        choices_.push_back(name);
    }
    // The directory order is arbitrary; the stored index has to mean the same file next time.
    std::sort(choices_.begin(), choices_.end());
    return ChoiceCount();
}

bool ClSerial2000Channel::Init(int index) {
    Close();
    // Init indexes the list from Enumerate, and the base Open runs one when the list is empty; an
    // index outside the list fails before anything loads.
    if (index < 0 || index >= ChoiceCount()) return false;
    const std::string path =
        (std::filesystem::path(folder_) / choices_[static_cast<size_t>(index)]).string();
    return LoadLibrary(path, kRequired) && InitPort(index);
}

bool ClSerial2000Channel::SetBaudRate(int rate) {
    // 9600 needs no library call and always succeeds; every other rate is refused, including one
    // that BaudBit knows.
    if (rate == 9600) return true;
    sink_.Show("Selected baud rate is not supported.", "", MsgIcon::Warning);
    return false;
}

}  // namespace zz
