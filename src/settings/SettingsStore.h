#pragma once
// The tool's remembered settings: ten indexed values (numbers or folder texts) plus the named
// extras of the Linux port, kept in one text file that is replaced atomically when written.
// The file is read once, when the store is created (at most kMaxFileBytes); a write that does
// not change a value writes nothing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zz {

enum SettingIndex : int {
    kSetShutdownStatus = 0,
    kSetCommMode = 1,
    kSetBaudrate = 2,
    kSetComPortNo = 3,
    kSetCl2000Index = 4,
    kSetCl2001Index = 5,
    kSetCl11Index = 6,
    kSetControlMode = 7,
    kSetCameraFilePath = 8,
    kSetCommandLogFilePath = 9,
};

class SettingsStore {
public:
    // When changed values reach the file.
    enum class Writes {
        kImmediate,  // at once, one write per change (the desktop tool: a crash keeps them)
        kAtEnd,      // once, when the store is destroyed, and only when a value changed
        kNever,      // never: the run works on what it read (an empty path: on the defaults)
    };
    // A settings file holds some dozen short lines; far more is no settings file.
    static constexpr size_t kMaxFileBytes = 1024u * 1024u;

    // Per-user default: $ZADIZAVU_SETTINGS if set, else
    // ${XDG_CONFIG_HOME:-~/.config}/Velmora/QR-880X-SLK Rarari Radeviz Oded.conf
    static std::filesystem::path DefaultPath();
    static const char* ValueName(int index);  // "Previous Application Shutdown Status", ...

    // Reads index 0 into previousShutdownStatus and writes 0 (shutdown tracking starts here).
    explicit SettingsStore(std::filesystem::path file = DefaultPath(),
                           Writes writes = Writes::kImmediate);
    // Writes index 0 = 1 (a normal end). Destroy this after everything that stores settings.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& Path() const { return file_; }
    // Why the file could not be read when the store was created ("" when it could, or when
    // there was none): every read then gives its default and nothing is ever written.
    const std::string& LoadProblem() const { return loadProblem_; }
    // kAtEnd: writes the changed values now (the destructor does it otherwise). True when
    // nothing needed writing or the write succeeded.
    bool Flush();

    bool ReadNumber(int index, int32_t defaultValue, int32_t& value) const;
    int32_t ReadNumberOr(int index, int32_t defaultValue) const;
    bool WriteNumber(int index, int32_t value);
    std::string ReadFolder(int index) const;
    bool WriteText(int index, const std::string& text);
    bool PreviousRunEndedNormally() const { return previousShutdownStatus_ == 1; }
    // Folder part of a chosen path: the text before its last '/'.
    static std::string FolderOf(const std::string& path);

    // Named extras (not among the ten values), each with a built-in default.
    // "COM1" .. "COM32" -> device path; empty when the file has no entry for the name.
    std::string ComDevice(const std::string& portName) const;
    bool SetComDevice(const std::string& portName, const std::string& devicePath);
    std::string FactoryAccessCode() const;      // three upper-case letters, default in the .cpp
    uint32_t CameraIdUnlockNumber() const;      // default in the .cpp
    // Requests in a row without an answer that end a long pass; 0 never ends one.
    int UnansweredRequestsBeforeStop() const;
    std::string CameraLinkFolder() const;       // folder of the Camera Link serial libraries
    std::string CameraLink2001Library() const;  // "libclserial.so"
    std::string CameraLink11Library() const;    // "libclallserial.so"
    std::string ReadExtra(const std::string& name, const std::string& defaultValue) const;
    bool WriteExtra(const std::string& name, const std::string& value);
    // The stored data of name, exactly as the file has it after '='; false when absent.
    bool Raw(const std::string& name, std::string& data) const;

    // Names and built-in defaults of the extras (the only place they are written down).
    static constexpr const char* kKeyName = "QR-880X-SLK Rarari Radeviz Oded";
    static constexpr const char* kComPortPrefix = "ComPort.";  // + "COM1" .. "COM32"
    static constexpr const char* kFactoryAccessCodeName = "Factory Access Code";
    static constexpr const char* kDefaultFactoryAccessCode = "ZDZ";
    static constexpr const char* kCameraIdUnlockNumberName = "Camera ID Unlock Number";
    static constexpr uint32_t kDefaultCameraIdUnlockNumber = 0x5A5A5A5Au;  // 1515870810
    static constexpr const char* kUnansweredBeforeStopName = "Unanswered Requests Before Stop";
    static constexpr int kDefaultUnansweredBeforeStop = 3;
    static constexpr const char* kCameraLinkFolderName = "Camera Link Library Folder";
    static constexpr const char* kCameraLinkFolderEnv = "ZADIZAVU_CL_DIR";
    static constexpr const char* kDefaultCameraLinkFolder = "/opt/cameralink/lib";
    static constexpr const char* kCameraLink2001LibraryName = "Camera Link 2001 Library";
    static constexpr const char* kDefaultCameraLink2001Library = "libclserial.so";
    static constexpr const char* kCameraLink11LibraryName = "Camera Link 1.1 Library";
    // The network mode's port, "host:port" or a rfc2217:// / tcp:// address; a key older
    // builds skip.
    static constexpr const char* kNetworkPortName = "Network Port";
    static constexpr const char* kDefaultCameraLink11Library = "libclallserial.so";
    static constexpr int kValueCount = 10;

private:
    // Stores data as the value name (see Writes); false when it could not be stored.
    bool Put(const std::string& name, const std::string& data);

    std::filesystem::path file_;
    Writes writes_;
    bool loaded_ = false;      // content_ holds the file (or the defaults of a new one)
    std::string content_;      // the file as read, with this run's changes
    std::string loadProblem_;  // see LoadProblem
    // kAtEnd: the changed values by name, in order of their first change.
    std::vector<std::pair<std::string, std::string>> pending_;
    int32_t previousShutdownStatus_ = 0;
};

}  // namespace zz
