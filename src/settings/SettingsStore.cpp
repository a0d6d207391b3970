#include "settings/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/UniqueFd.h"
#include "settings/AtomicFileWriter.h"
#include "settings/InputFile.h"

namespace zz {

namespace fs = std::filesystem;

namespace {

const char* const kValueNames[SettingsStore::kValueCount] = {
    "Previous Application Shutdown Status",
    "Communication Mode",
    "Baudrate",
    "Com Port No",
    "Cameralink 2000 Dll Index",
    "Cameralink 2001 Dll Index",
    "Cameralink Ver11 Dll Index",
    "Control Mode",
    "Camera File Path",
    "Command Log File Path",
};

// A registry text value is read into a 512-byte buffer, terminating zero included.
constexpr size_t kMaxTextBytes = 512;
// Longest folder text that is accepted as a folder (the classic path limit).
constexpr size_t kMaxFolderChars = 260;

// One stored value as found in the file.
struct Stored {
    enum Kind { Dword, Text, Other } kind = Other;
    uint32_t number = 0;
    std::string text;  // Text: unescaped; Other: the raw data after '=', trimmed
};

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Parses a quoted, escaped string starting at s[pos] == '"'. On success pos is just past the
// closing quote.
bool ParseQuoted(const std::string& s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"') return false;
    out.clear();
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return true;
        }
        if (c == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += c;
        }
    }
    return false;
}

// `"Name"=data` -> name and data (the text after '='). False for any other line.
bool SplitValueLine(const std::string& rawLine, std::string& name, std::string& data) {
    std::string line = Trim(rawLine);
    size_t pos = 0;
    if (!ParseQuoted(line, pos, name)) return false;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return false;
    data = Trim(line.substr(pos + 1));
    return true;
}

bool IsHeader(const std::string& rawLine, std::string& section) {
    std::string line = Trim(rawLine);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    section = line.substr(1, line.size() - 2);
    return true;
}

Stored Classify(const std::string& data) {
    Stored v;
    v.text = data;
    if (data.size() > 6 && EqualsNoCase(data.substr(0, 6), "dword:")) {
        std::string hex = data.substr(6);
        if (!hex.empty() && hex.size() <= 8 &&
            hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            v.kind = Stored::Dword;
            v.number = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
            return v;
        }
        return v;
    }
    size_t pos = 0;
    std::string text;
    if (ParseQuoted(data, pos, text) && Trim(data.substr(pos)).empty()) {
        v.kind = Stored::Text;
        v.text = text;
    }
    return v;
}

std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t nl = content.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Lines before any header are taken as the key's own (a hand-written file may lack the header).
bool IsMainSection(const std::string& section, bool seenHeader) {
    return !seenHeader || EqualsNoCase(section, SettingsStore::kKeyName);
}

// The data of the value's first line (the text after '=', trimmed), as the file has it.
bool FindRaw(const std::string& content, const std::string& name, std::string& out) {
    bool seenHeader = false;
    std::string section;
    for (const std::string& line : SplitLines(content)) {
        std::string header;
        if (IsHeader(line, header)) {
            seenHeader = true;
            section = header;
            continue;
        }
        std::string lineName, data;
        if (IsMainSection(section, seenHeader) && SplitValueLine(line, lineName, data) &&
            EqualsNoCase(lineName, name)) {
            out = data;
            return true;
        }
    }
    return false;
}

// "text" with its quotes, appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
// "literal" + string in optimised builds.
std::string Quoted(const std::string& text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

// Puts `"name"=data` in place of the value's first line (dropping later duplicates so the file
// stays unambiguous), or after the key's last line; every other line stays as it was.
std::string ReplaceValue(const std::string& content, const std::string& name,
                         const std::string& data) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, a false positive) on "literal" + string.
    std::string newLine(1, '"');
    newLine += Escape(name);
    newLine += "\"=";
    newLine += data;
    std::vector<std::string> lines = SplitLines(content);
    std::vector<std::string> out;
    out.reserve(lines.size() + 2);
    bool seenHeader = false, replaced = false;
    std::string section;
    long lastMain = -1;  // index in `out` of the key's last non-blank line (or its header)
    for (const std::string& line : lines) {
        std::string header;
        if (IsHeader(line, header)) {
            seenHeader = true;
            section = header;
            out.push_back(line);
            if (IsMainSection(section, true)) lastMain = static_cast<long>(out.size()) - 1;
            continue;
        }
        bool main = IsMainSection(section, seenHeader);
        std::string lineName, data2;
        if (main && SplitValueLine(line, lineName, data2) && EqualsNoCase(lineName, name)) {
            if (replaced) continue;
            replaced = true;
            out.push_back(newLine);
            lastMain = static_cast<long>(out.size()) - 1;
            continue;
        }
        out.push_back(line);
        if (main && !Trim(line).empty()) lastMain = static_cast<long>(out.size()) - 1;
    }
    if (!replaced) {
        if (lastMain < 0) {
            // No line of the key yet: a header of its own at the end.
            if (!out.empty() && !Trim(out.back()).empty()) out.push_back("");
            out.push_back(std::string("[") + SettingsStore::kKeyName + "]");
            out.push_back(newLine);
        } else {
            out.insert(out.begin() + lastMain + 1, newLine);
        }
    }
    std::string result;
    for (const std::string& line : out) {
        result += line;
        result += '\n';
    }
    return result;
}

enum class Load { Ok, Missing, Failed };

constexpr InputFile::Kind kSettingsFile{"a settings file", SettingsStore::kMaxFileBytes};

Load LoadFile(const fs::path& file, std::string& content, std::string& reason) {
    content.clear();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return Load::Missing;
    }
    return InputFile::Read(file.string(), kSettingsFile, content, reason) == InputFile::Outcome::kOk
               ? Load::Ok
               : Load::Failed;
}

// The missing-key rule: make the folder and an empty file now; the access in progress fails.
void CreateEmpty(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    UniqueFd created(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
}

// Holds an exclusive lock on the settings folder so that two processes' read-modify-write
// cycles do not interleave (each then keeps the other's values). Without a lock the rename still
// keeps the file whole; the last writer wins.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_.Valid()) {
            while (::flock(fd_.Get(), LOCK_EX) < 0 && errno == EINTR) {
            }
        }
    }

private:
    UniqueFd fd_;  // closing releases the lock
};

using Changes = std::vector<std::pair<std::string, std::string>>;

// Writes the changed values into the file as it is now, so that another process's values
// written since this run read the file are kept.
bool Persist(const fs::path& configured, const Changes& changes) {
    // Not even created through a link another user planted in a shared folder.
    if (!AtomicFileWriter::LinkRefusal(configured).empty()) return false;
    // A symlinked settings file (dotfile managers) keeps its link: write the target.
    fs::path file = configured;
    std::error_code ec;
    if (fs::is_symlink(configured, ec)) {
        fs::path target = fs::weakly_canonical(configured, ec);
        if (!ec) file = target;
    }
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        CreateEmpty(file);
        return false;
    }
    FolderLock lock(folder);
    std::string content, reason;
    switch (LoadFile(file, content, reason)) {
        case Load::Missing: CreateEmpty(file); return false;
        case Load::Failed: return false;  // never replace a file we could not read
        case Load::Ok: break;
    }
    std::string next = content;
    for (const auto& [name, data] : changes) next = ReplaceValue(next, name, data);
    if (next == content) return true;
    // 0600: the file may hold the factory access code.
    return AtomicFileWriter::WriteFile(file, next, 0600);
}

bool Lookup(const SettingsStore& store, const std::string& name, Stored& out) {
    std::string data;
    if (!store.Raw(name, data)) return false;
    out = Classify(data);
    return true;
}

std::string CurrentFolder() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

// A decimal integer, optionally signed and surrounded by blanks, within 32 bits.
bool ParseDecimal(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i >= t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        if (v > 0x1FFFFFFFFll) return false;
    }
    if (negative) v = -v;
    if (v < min || v > max) return false;
    out = v;
    return true;
}

// The decimal reading of a number stored as text: optional leading blanks and sign, then the
// digits up to the first other character ("19200x" is 19200); no digits gives 0. A value beyond
// 32 bits cannot be read.
bool ReadLeadingDecimal(const std::string& text, int32_t& out) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 0x80000000ll) return false;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool ValidIndex(int index) { return index >= 0 && index < SettingsStore::kValueCount; }

// "COM1" .. "COM32" (any case) -> the canonical upper-case name, else "".
std::string CanonicalComName(const std::string& portName) {
    if (portName.size() < 4 || !EqualsNoCase(portName.substr(0, 3), "COM")) return "";
    int64_t n = 0;
    std::string digits = portName.substr(3);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return "";
    if (!ParseDecimal(digits, 1, 32, n)) return "";
    return "COM" + std::to_string(n);
}

}  // namespace

fs::path SettingsStore::DefaultPath() {
    if (const char* explicitPath = std::getenv("ZADIZAVU_SETTINGS"); explicitPath && *explicitPath)
        return fs::path(explicitPath);
    fs::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') {  // relative values are to be ignored
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = home && *home ? home : "";
        if (homeDir.empty()) {
            if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
        }
        base = homeDir.empty() ? fs::path(".config") : fs::path(homeDir) / ".config";
    }
    return base / "Velmora" / (std::string(kKeyName) + ".conf");
}

const char* SettingsStore::ValueName(int index) {
    return ValidIndex(index) ? kValueNames[index] : "";
}

SettingsStore::SettingsStore(fs::path file, Writes writes)
    : file_(file.empty() && writes != Writes::kNever ? DefaultPath() : std::move(file)),
      writes_(writes) {
    if (file_.empty()) {
        loaded_ = true;  // a run on the defaults
    } else {
        switch (LoadFile(file_, content_, loadProblem_)) {
            case Load::Ok: loaded_ = true; break;
            case Load::Missing:
                // The missing key is created by the first access, which fails (reads its
                // default); the following ones find it.
                if (writes_ != Writes::kNever) CreateEmpty(file_);
                loaded_ = true;
                break;
            case Load::Failed: break;
        }
    }
    previousShutdownStatus_ = ReadNumberOr(kSetShutdownStatus, 0);
    WriteNumber(kSetShutdownStatus, 0);
}

SettingsStore::~SettingsStore() {
    WriteNumber(kSetShutdownStatus, 1);
    Flush();
}

bool SettingsStore::Flush() {
    if (writes_ != Writes::kAtEnd || pending_.empty()) return true;
    const bool written = Persist(file_, pending_);
    pending_.clear();
    return written;
}

bool SettingsStore::Raw(const std::string& name, std::string& data) const {
    return loaded_ && FindRaw(content_, name, data);
}

bool SettingsStore::Put(const std::string& name, const std::string& data) {
    if (!loaded_) return false;  // never replace a file we could not read
    if (std::string old; Raw(name, old) && old == data) return true;
    switch (writes_) {
        case Writes::kImmediate:
            if (!Persist(file_, {{name, data}})) return false;
            break;
        case Writes::kAtEnd: {
            bool known = false;
            for (auto& [pendingName, pendingData] : pending_) {
                if (!EqualsNoCase(pendingName, name)) continue;
                pendingData = data;
                known = true;
            }
            if (!known) pending_.emplace_back(name, data);
            break;
        }
        case Writes::kNever: break;
    }
    content_ = ReplaceValue(content_, name, data);
    return true;
}

bool SettingsStore::ReadNumber(int index, int32_t defaultValue, int32_t& value) const {
    value = defaultValue;
    if (!ValidIndex(index)) return false;
    Stored stored;
    if (!Lookup(*this, kValueNames[index], stored)) return false;
    if (stored.kind == Stored::Dword) {
        value = static_cast<int32_t>(stored.number);
        return true;
    }
    if (stored.text.size() >= kMaxTextBytes) return false;
    // A value of another type ("hex:...", a dword of too many digits) has no text to read.
    if (stored.kind != Stored::Text && stored.text.find(':') != std::string::npos) return false;
    return ReadLeadingDecimal(stored.text, value);
}

int32_t SettingsStore::ReadNumberOr(int index, int32_t defaultValue) const {
    int32_t value = defaultValue;
    ReadNumber(index, defaultValue, value);
    return value;
}

bool SettingsStore::WriteNumber(int index, int32_t value) {
    if (!ValidIndex(index)) return false;
    char data[32];
    std::snprintf(data, sizeof data, "dword:%08x", static_cast<uint32_t>(value));
    return Put(kValueNames[index], data);
}

std::string SettingsStore::ReadFolder(int index) const {
    if (!ValidIndex(index)) return CurrentFolder();
    Stored stored;
    if (!Lookup(*this, kValueNames[index], stored) || stored.kind == Stored::Dword)
        return CurrentFolder();
    const std::string& text = stored.text;
    if (text.empty() || text.size() >= kMaxTextBytes || text.size() >= kMaxFolderChars)
        return CurrentFolder();
    std::error_code ec;
    if (!fs::exists(fs::path(text), ec)) return CurrentFolder();
    return text;
}

bool SettingsStore::WriteText(int index, const std::string& text) {
    if (!ValidIndex(index)) return false;
    // A registry string ends at its first zero.
    std::string stored = text.substr(0, text.find('\0'));
    return Put(kValueNames[index], Quoted(Escape(stored)));
}

std::string SettingsStore::FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";  // a file in the root folder
    return path.substr(0, slash);
}

std::string SettingsStore::ReadExtra(const std::string& name,
                                     const std::string& defaultValue) const {
    Stored stored;
    if (name.empty() || !Lookup(*this, name, stored)) return defaultValue;
    if (stored.kind == Stored::Dword) return std::to_string(stored.number);
    return stored.text;
}

bool SettingsStore::WriteExtra(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    std::string stored = value.substr(0, value.find('\0'));
    return Put(name, Quoted(Escape(stored)));
}

std::string SettingsStore::ComDevice(const std::string& portName) const {
    std::string name = CanonicalComName(portName);
    if (name.empty()) return "";
    return Trim(ReadExtra(kComPortPrefix + name, ""));
}

bool SettingsStore::SetComDevice(const std::string& portName, const std::string& devicePath) {
    std::string name = CanonicalComName(portName);
    if (name.empty()) return false;
    return WriteExtra(kComPortPrefix + name, devicePath);
}

std::string SettingsStore::FactoryAccessCode() const {
    std::string code = ReadExtra(kFactoryAccessCodeName, kDefaultFactoryAccessCode);
    bool valid = code.size() == 3;
    for (char c : code) valid = valid && c >= 'A' && c <= 'Z';
    return valid ? code : kDefaultFactoryAccessCode;
}

uint32_t SettingsStore::CameraIdUnlockNumber() const {
    std::string text = Trim(ReadExtra(kCameraIdUnlockNumberName, ""));
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string hex = text.substr(2);
        if (hex.size() <= 8 && hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
            return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        return kDefaultCameraIdUnlockNumber;
    }
    int64_t value = 0;
    if (text.find_first_of("+-") == std::string::npos && ParseDecimal(text, 0, UINT32_MAX, value))
        return static_cast<uint32_t>(value);
    return kDefaultCameraIdUnlockNumber;
}

int SettingsStore::UnansweredRequestsBeforeStop() const {
    int64_t value = 0;
    const std::string text = Trim(ReadExtra(kUnansweredBeforeStopName, ""));
    if (text.find_first_of("+-") == std::string::npos && ParseDecimal(text, 0, 1000000, value))
        return static_cast<int>(value);
    return kDefaultUnansweredBeforeStop;
}

std::string SettingsStore::CameraLinkFolder() const {
    if (const char* env = std::getenv(kCameraLinkFolderEnv); env && *env) return env;
    std::string folder = Trim(ReadExtra(kCameraLinkFolderName, ""));
    return folder.empty() ? kDefaultCameraLinkFolder : folder;
}

std::string SettingsStore::CameraLink2001Library() const {
    std::string name = Trim(ReadExtra(kCameraLink2001LibraryName, ""));
    return name.empty() ? kDefaultCameraLink2001Library : name;
}

std::string SettingsStore::CameraLink11Library() const {
    std::string name = Trim(ReadExtra(kCameraLink11LibraryName, ""));
    return name.empty() ? kDefaultCameraLink11Library : name;
}

}  // namespace zz
