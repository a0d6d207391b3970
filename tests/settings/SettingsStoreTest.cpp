/*
 * Exercises SettingsStore against a real file in the fixture's temporary folder: each test shapes
 * or removes the file, builds a store on it, then checks both what the store reports and the bytes
 * left on disk. Forked children stand in for a run that dies without destructors and for processes
 * writing at once, so those tests depend on waitpid and on destructors not running in the child.
 * ScopedEnv guards the environment variables that DefaultPath and CameraLinkFolder consult, and
 * must stay alive across the calls it affects. Permission tests skip or change meaning depending
 * on whether the process runs as root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "settings/SettingsStore.h"

namespace zz {
namespace {

namespace fs = std::filesystem;
using test::SettingsFixture;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Saves any current value before changing it so the destructor can put it back; a null value
    // unsets the variable for the scope instead of setting it.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restores the saved value, or unsets the variable when it was absent at construction, so the
    // environment after the scope matches the one before it.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the guard; every use here
    // passes a string literal.
    const char* name_;
    // Empty when the variable was unset at construction, which tells the destructor to unset
    // rather than restore.
    std::optional<std::string> old_;
};

class SettingsStoreTest : public SettingsFixture {};

TEST_F(SettingsStoreTest, FirstRunCreatesTheFileYieldsDefaultsAndMarksTheRunAsStarted) {
    // The fixture's folder starts absent, so the store must create the folder as well as the file.
    ASSERT_FALSE(fs::exists(file.parent_path()));
    {
        // While this store is alive the file holds status 0, as the expected contents below show;
        // only destruction turns it into 1.
        SettingsStore store(file);
        // The first access found no file: it created one and read the default; the following
        // write of the shutdown status succeeded.
        EXPECT_TRUE(fs::exists(file));
        // With no earlier file there is no status 1 to find, so the previous run counts as not
        // ended normally.
        EXPECT_FALSE(store.PreviousRunEndedNormally());
        EXPECT_EQ(ReadFile(),
                  "[QR-880X-SLK Rarari Radeviz Oded]\n"
                  "\"Previous Application Shutdown Status\"=dword:00000000\n");
        int32_t value = -1;
        // Nothing is stored yet: ReadNumber reports false but still hands back the default 9600
        // through the out parameter.
        EXPECT_FALSE(store.ReadNumber(kSetBaudrate, 9600, value));
        EXPECT_EQ(value, 9600);
        // With no stored folder the current working directory is the fallback.
        EXPECT_EQ(store.ReadFolder(kSetCameraFilePath), fs::current_path().string());
    }
    // Destruction rewrote the status as 1, which the second store then reads as a normal end.
    EXPECT_NE(ReadFile().find("\"Previous Application Shutdown Status\"=dword:00000001"),
              std::string::npos);
    SettingsStore second(file);
    EXPECT_TRUE(second.PreviousRunEndedNormally());
}

TEST_F(SettingsStoreTest, AMissingFileFailsThatOneAccessAndTheNextOneWorks) {
    SettingsStore store(file);
    ASSERT_TRUE(store.WriteNumber(kSetBaudrate, 38400));

    // Removes folder and file behind the live store's back.
    fs::remove_all(file.parent_path());
    EXPECT_FALSE(store.WriteNumber(kSetBaudrate, 19200));  // recreates folder and empty file
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadFile(), "");
    // The empty file left by the failed call is enough for this write to succeed, so the failure
    // lasts exactly one access.
    EXPECT_TRUE(store.WriteNumber(kSetBaudrate, 19200));
    EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 19200);
}

TEST_F(SettingsStoreTest, ARunThatNeverReachedItsEndIsSeenByTheNextRun) {
    // A real crash: the child creates the store and dies without running destructors.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Allocated with new and never deleted, and _exit skips destructors, so the status 0
        // written at start stays on disk as after a real crash.
        SettingsStore* store = new SettingsStore(file);
        // The one-argument store writes each change at once, so this value reaches the file before
        // the child dies.
        store->WriteNumber(kSetCommMode, 3);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));

    SettingsStore next(file);
    // The status 0 left by the child reads as an abnormal end of the previous run.
    EXPECT_FALSE(next.PreviousRunEndedNormally());
    EXPECT_EQ(next.ReadNumberOr(kSetCommMode, 0), 3);  // the stored mode is still there
}

TEST_F(SettingsStoreTest, AFileCopiedWhileAStoreIsAliveLooksLikeACrashedRun) {
    const fs::path copy = root / "copy.conf";
    { SettingsStore normal(file); }
    {
        SettingsStore alive(file);
        EXPECT_TRUE(alive.PreviousRunEndedNormally());
        // The copy is taken while the live store's status 0 is on disk, freezing that mid-run
        // state.
        fs::copy_file(file, copy);
    }
    // The copy never received the status 1 that the original got when alive was destroyed.
    SettingsStore fromCopy(copy);
    EXPECT_FALSE(fromCopy.PreviousRunEndedNormally());
    SettingsStore fromOriginal(file);
    EXPECT_TRUE(fromOriginal.PreviousRunEndedNormally());
}

TEST_F(SettingsStoreTest, ReadNumberTakesDwordsUnchangedAndOtherTypesAsDecimalText) {
    struct Case {
        const char* data;
        bool found;
        int32_t value;
    };
    const std::string longDigits(600, '1');
    // Dword data is up to eight hex digits in either case, reinterpreted as signed 32 bits, so
    // 00004b00 gives 4×4096 + 11×256 = 19200 and ffffffff gives -1. Quoted or bare text is read as
    // decimal, skipping leading whitespace, taking a sign, stopping at the first non-digit and
    // requiring the result to fit in int32. Every case marked not found expects the default 9600
    // back.
    const std::vector<Case> cases = {
        {"dword:00004b00", true, 19200},
        {"DWORD:4B00", true, 19200},
        {"dword:ffffffff", true, -1},
        {"\"19200\"", true, 19200},
        {"19200", true, 19200},  // a hand-written value without quotes is read as text
        {"\" 57600 \"", true, 57600},
        {"\"-12\"", true, -12},
        {"\"2147483647\"", true, 2147483647},
        {"\"2147483648\"", false, 9600},  // beyond 32 bits
        {"\"-2147483648\"", true, INT32_MIN},
        {"\"99999999999999999999\"", false, 9600},
        // The decimal reading: digits up to the first other character, none gives 0.
        {"\"19200x\"", true, 19200},
        {"\"12abc\"", true, 12},
        {"\"\t+38400 bit/s\"", true, 38400},
        {"\"abc\"", true, 0},
        {"\"\"", true, 0},
        {"hex:01,02", false, 9600},
        {"dword:123456789", false, 9600},  // nine hex digits are no dword
    };
    // A fresh store per case, each on a newly written file holding one Baudrate line.
    for (const Case& c : cases) {
        WriteValues(std::string("\"Baudrate\"=") + c.data + "\n");
        SettingsStore store(file);
        int32_t value = 0;
        EXPECT_EQ(store.ReadNumber(kSetBaudrate, 9600, value), c.found) << c.data;
        EXPECT_EQ(value, c.value) << c.data;
    }
    // Text beyond the 512-byte read buffer cannot be read.
    WriteValues("\"Baudrate\"=\"" + longDigits + "\"\n");
    SettingsStore store(file);
    int32_t value = 0;
    // Six hundred digits exceed the buffer, so the read fails and yields the default rather than a
    // truncated number.
    EXPECT_FALSE(store.ReadNumber(kSetBaudrate, 9600, value));
    EXPECT_EQ(value, 9600);
}

TEST_F(SettingsStoreTest, ValueNamesAndSectionsAreMatchedLikeTheRegistry) {
    WriteFile(
        "\"Baudrate\"=dword:00000001\n"  // before any header: taken as the key's own
        "[Other Key]\n"
        "\"Com Port No\"=dword:00000005\n"
        "[qr-880x-slk rarari radeviz oded]\n"
        "\"COMMUNICATION MODE\"=dword:00000002\n");
    SettingsStore store(file);
    EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 1);
    EXPECT_EQ(store.ReadNumberOr(kSetComPortNo, 0), 0);  // belongs to another key
    // Both the section header and the value name match without regard to case: the header is
    // lowercase, the name uppercase.
    EXPECT_EQ(store.ReadNumberOr(kSetCommMode, 0), 2);
}

TEST_F(SettingsStoreTest, IndicesOutsideTheTenValuesAreRefused) {
    SettingsStore store(file);
    const std::string before = ReadFile();
    // ValueName shows the valid indices run from 0 to 9; -1, 10 and 1000 fall outside on both
    // sides.
    for (int index : {-1, 10, 1000}) {
        int32_t value = 0;
        EXPECT_FALSE(store.ReadNumber(index, 77, value)) << index;
        // A refused read still sets the out parameter to the default.
        EXPECT_EQ(value, 77);
        EXPECT_FALSE(store.WriteNumber(index, 5)) << index;
        EXPECT_FALSE(store.WriteText(index, "/tmp")) << index;
        // A refused index falls back to the working directory, as if nothing were stored.
        EXPECT_EQ(store.ReadFolder(index), fs::current_path().string());
        EXPECT_STREQ(SettingsStore::ValueName(index), "");
    }
    // None of the refused writes touched the file.
    EXPECT_EQ(ReadFile(), before);
    EXPECT_STREQ(SettingsStore::ValueName(0), "Previous Application Shutdown Status");
    EXPECT_STREQ(SettingsStore::ValueName(9), "Command Log File Path");
}

TEST_F(SettingsStoreTest, ReadFolderReturnsOnlyExistingShortPaths) {
    SettingsStore store(file);
    const std::string cwd = fs::current_path().string();
    const fs::path folder = root / "cams";
    fs::create_directories(folder);
    const fs::path plainFile = root / "setup.cam";
    // A plain file, not a folder: the read below shows ReadFolder accepts any existing path.
    std::ofstream(plainFile) << "x";

    ASSERT_TRUE(store.WriteText(kSetCameraFilePath, folder.string()));
    EXPECT_EQ(store.ReadFolder(kSetCameraFilePath), folder.string());
    ASSERT_TRUE(store.WriteText(kSetCommandLogFilePath, plainFile.string()));
    EXPECT_EQ(store.ReadFolder(kSetCommandLogFilePath), plainFile.string());

    fs::remove_all(folder);
    // Once the folder is gone the stored text is ignored and the working directory returned.
    EXPECT_EQ(store.ReadFolder(kSetCameraFilePath), cwd);

    // An existing folder whose path has 260 characters or more is not taken.
    fs::path deep = root;
    while (deep.string().size() < 270) deep /= "abcdefghijklmnopqrstuvwxyz";
    fs::create_directories(deep);
    ASSERT_TRUE(store.WriteText(kSetCameraFilePath, deep.string()));
    // The loop built a path of at least 270 characters; it exists but is refused for length.
    EXPECT_EQ(store.ReadFolder(kSetCameraFilePath), cwd);

    // Writing a number over the stored text replaces it, and ReadFolder accepts only text.
    ASSERT_TRUE(store.WriteNumber(kSetCameraFilePath, 5));  // a number is no folder text
    EXPECT_EQ(store.ReadFolder(kSetCameraFilePath), cwd);
}

TEST_F(SettingsStoreTest, TextWithQuotesBackslashesAndNewlinesSurvivesOnOneLine) {
    SettingsStore store(file);
    const fs::path odd = root / "a \"quoted\" \\ back\nslash";
    fs::create_directories(odd);
    // The folder name holds a quote, a backslash and a newline, each of which must be escaped to
    // keep the value on one line.
    ASSERT_TRUE(store.WriteText(kSetCameraFilePath, odd.string()));
    EXPECT_EQ(store.ReadFolder(kSetCameraFilePath), odd.string());
    const std::string content = ReadFile();
    // Expected escapes: a quote becomes backslash-quote, a backslash is doubled and a newline
    // becomes backslash-n.
    EXPECT_NE(content.find("\"Camera File Path\"=\"" + root.string() +
                           "/a \\\"quoted\\\" \\\\ back\\nslash\"\n"),
              std::string::npos)
        << content;
    // Still a file of whole lines: the header, two values.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 3);
}

TEST_F(SettingsStoreTest, AWriteReplacesOnlyItsOwnLineAndKeepsEverythingElse) {
    WriteFile(
        "; written by hand\n"
        "[QR-880X-SLK Rarari Radeviz Oded]\n"
        "\"Baudrate\"=dword:00002580\n"
        "\"Some Future Value\"=hex:01,02\n"
        "not a value line at all\n"
        "\"Baudrate\"=dword:00000001\n"
        "\n"
        "[Another Tool]\n"
        "\"Communication Mode\"=dword:00000003\n");
    {
        SettingsStore store(file);
        // 115200 is 0x1c200, so the first Baudrate line becomes dword:0001c200.
        ASSERT_TRUE(store.WriteNumber(kSetBaudrate, 115200));
        ASSERT_TRUE(store.WriteNumber(kSetCommMode, 2));
    }
    // The later duplicate Baudrate line is gone; the status and Communication Mode, absent from
    // this key, are added after its last line and before the blank line, while the same name under
    // Another Tool, the comment and the non-value line stay as they were.
    EXPECT_EQ(ReadFile(),
              "; written by hand\n"
              "[QR-880X-SLK Rarari Radeviz Oded]\n"
              "\"Baudrate\"=dword:0001c200\n"
              "\"Some Future Value\"=hex:01,02\n"
              "not a value line at all\n"
              "\"Previous Application Shutdown Status\"=dword:00000001\n"
              "\"Communication Mode\"=dword:00000002\n"
              "\n"
              "[Another Tool]\n"
              "\"Communication Mode\"=dword:00000003\n");
    // No temporary file is left beside the settings.
    int entries = 0;
    // Counts every entry in the settings folder; anything besides the settings file would be left
    // over from writing.
    for (auto& e : fs::directory_iterator(file.parent_path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheFileAsItWas) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    SettingsStore store(file);
    ASSERT_TRUE(store.WriteNumber(kSetBaudrate, 19200));
    const std::string before = ReadFile();
    // Takes write permission from the folder only; the file itself stays writable, so the refusal
    // comes from the folder.
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(store.WriteNumber(kSetBaudrate, 57600));
    // The failed write leaves the store's own value at 19200 as well as the file.
    EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 19200);
    // Reopens the folder before comparing the file's bytes.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile(), before);
}

TEST_F(SettingsStoreTest, ASettingsPathThatCannotBeReadIsNeverReplaced) {
    fs::create_directories(file / "keep");  // something unreadable as a file sits at the path
    SettingsStore store(file);
    // A directory at the settings path can be neither read nor replaced, so the write fails and
    // reads give defaults.
    EXPECT_FALSE(store.WriteNumber(kSetBaudrate, 19200));
    EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 9600);
    // The directory and its content survive: nothing was removed or renamed over it.
    EXPECT_TRUE(fs::is_directory(file / "keep"));
}

TEST_F(SettingsStoreTest, ASymlinkedSettingsFileKeepsItsLink) {
    const fs::path target = root / "dotfiles" / "zz.conf";
    fs::create_directories(target.parent_path());
    std::ofstream(target) << "";
    fs::create_directories(file.parent_path());
    // The settings path becomes a link into another folder.
    fs::create_symlink(target, file);
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.WriteNumber(kSetBaudrate, 19200));
    }
    // After the write the path is still a link, and the new value landed in the link's target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(ReadFile(target).find("\"Baudrate\"=dword:00004b00"), std::string::npos);
}

TEST_F(SettingsStoreTest, ConcurrentProcessesNeverSeeATornFileAndKeepEachOthersValues) {
    { SettingsStore init(file); }
    constexpr int kWriters = 4;
    constexpr int kWrites = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child writes only its own value name, so any missing value at the end means one
            // process's write dropped another's.
            SettingsStore store(file);
            bool ok = true;
            for (int i = 0; i < kWrites; ++i) {
                // A long value makes a torn write easy to see.
                ok = store.WriteExtra("Writer " + std::to_string(w),
                                      std::to_string(i) + std::string(2000, 'x')) &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Meanwhile every read sees a whole file: the header first and only complete lines.
    int reads = 0;
    bool running = true;
    while (running) {
        const std::string content = ReadFile();
        // rfind from position 0 checks the header is the very start of the file; the size is
        // printed on failure.
        ASSERT_EQ(content.rfind("[QR-880X-SLK Rarari Radeviz Oded]\n", 0), 0u) << content.size();
        ASSERT_EQ(content.back(), '\n');
        ++reads;
        running = false;
        // waitpid with WNOHANG returns 0 while a child still runs; once a child has been reaped
        // later calls return an error, not 0, so the loop ends when no child remains running.
        for (pid_t pid : children) {
            if (::waitpid(pid, nullptr, WNOHANG) == 0) running = true;
        }
    }
    // Reaps any child the loop did not collect.
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    EXPECT_GT(reads, 0);
    SettingsStore store(file);
    for (int w = 0; w < kWriters; ++w) {
        // Each writer's last value, index kWrites - 1 = 39 followed by 2000 x's, must have
        // survived the other writers.
        EXPECT_EQ(store.ReadExtra("Writer " + std::to_string(w), ""),
                  std::to_string(kWrites - 1) + std::string(2000, 'x'));
    }
}

TEST(SettingsStorePaths, DefaultPathFollowsTheEnvironment) {
    // Unset first because the explicit variable takes precedence over both others, as the last
    // block shows.
    ScopedEnv noExplicit("ZADIZAVU_SETTINGS", nullptr);
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/conf");
        EXPECT_EQ(SettingsStore::DefaultPath(),
                  fs::path("/xdg/conf/Velmora/QR-880X-SLK Rarari Radeviz Oded.conf"));
    }
    {
        // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead.
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/op");
        EXPECT_EQ(SettingsStore::DefaultPath(),
                  fs::path("/home/op/.config/Velmora/QR-880X-SLK Rarari Radeviz Oded.conf"));
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/conf");
        ScopedEnv explicitFile("ZADIZAVU_SETTINGS", "/etc/zz/test.conf");
        EXPECT_EQ(SettingsStore::DefaultPath(), fs::path("/etc/zz/test.conf"));
    }
}

TEST(SettingsStorePaths, FolderOfIsTheTextBeforeTheLastSlash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/op/cams/line1.cam", "/home/op/cams"},
        {"/home/op/cams/", "/home/op/cams"},
        {"/setup.cam", "/"},
        {"setup.cam", ""},
        {"rel/dir/x.txt", "rel/dir"},
    };
    // The folder is the text before the last slash, so a trailing slash is simply dropped; a name
    // in the root keeps "/" and a bare name gives an empty folder.
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(SettingsStore::FolderOf(path), folder) << path;
}

class SettingsExtrasTest : public SettingsFixture {};

TEST_F(SettingsExtrasTest, DefaultsWhenNothingIsStored) {
    // Unset so the Camera Link folder comes from the built-in default.
    ScopedEnv noClDir("ZADIZAVU_CL_DIR", nullptr);
    SettingsStore store(file);
    EXPECT_EQ(store.FactoryAccessCode(), "ZDZ");
    EXPECT_EQ(store.CameraIdUnlockNumber(), 1515870810u);
    EXPECT_EQ(store.CameraLinkFolder(), "/opt/cameralink/lib");
    EXPECT_EQ(store.CameraLink2001Library(), "libclserial.so");
    EXPECT_EQ(store.CameraLink11Library(), "libclallserial.so");
    // Every name from COM1 to COM32 defaults to empty.
    for (int n = 1; n <= 32; ++n) EXPECT_EQ(store.ComDevice("COM" + std::to_string(n)), "");
}

TEST_F(SettingsExtrasTest, StoredValuesOverrideTheDefaults) {
    ScopedEnv noClDir("ZADIZAVU_CL_DIR", nullptr);
    WriteValues(
        "\"Factory Access Code\"=\"QRS\"\n"
        "\"Camera ID Unlock Number\"=dword:12345678\n"
        "\"Camera Link Library Folder\"=\"/usr/lib/grabber\"\n"
        "\"Camera Link 2001 Library\"=\"libclserfoo.so\"\n"
        "\"Camera Link 1.1 Library\"=\"libclall2.so\"\n"
        "\"ComPort.COM3\"=\"/dev/ttyUSB0\"\n");
    SettingsStore store(file);
    EXPECT_EQ(store.FactoryAccessCode(), "QRS");
    // Dword data comes back as the unsigned 32-bit number.
    EXPECT_EQ(store.CameraIdUnlockNumber(), 0x12345678u);
    EXPECT_EQ(store.CameraLinkFolder(), "/usr/lib/grabber");
    EXPECT_EQ(store.CameraLink2001Library(), "libclserfoo.so");
    EXPECT_EQ(store.CameraLink11Library(), "libclall2.so");
    EXPECT_EQ(store.ComDevice("COM3"), "/dev/ttyUSB0");
    // COM names match without regard to case.
    EXPECT_EQ(store.ComDevice("com3"), "/dev/ttyUSB0");
    EXPECT_EQ(store.ComDevice("COM4"), "");

    // Set after the store was built and still takes precedence over the stored folder, so the
    // variable is consulted at each call.
    ScopedEnv clDir("ZADIZAVU_CL_DIR", "/srv/cl");
    EXPECT_EQ(store.CameraLinkFolder(), "/srv/cl");
}

TEST_F(SettingsExtrasTest, InvalidStoredValuesFallBackToTheDefaults) {
    struct Case {
        const char* code;
        std::string expectCode;
        const char* unlock;
        uint32_t expectUnlock;
    };
    // A code is kept only as three uppercase letters: lowercase, four characters, a digit, empty
    // text and a dword all yield ZDZ. The unlock number takes decimal or 0x-prefixed text within
    // unsigned 32 bits; 4294967296, -1 and non-numbers fall back to the default.
    const std::vector<Case> cases = {
        {"\"zdz\"", "ZDZ", "\"305419896\"", 305419896u},
        {"\"ABCD\"", "ZDZ", "\"0x5a5a0000\"", 0x5A5A0000u},
        {"\"A1C\"", "ZDZ", "\"4294967295\"", 4294967295u},
        {"\"\"", "ZDZ", "\"4294967296\"", 1515870810u},
        {"dword:00000001", "ZDZ", "\"-1\"", 1515870810u},
        {"\"XYZ\"", "XYZ", "\"junk\"", 1515870810u},
    };
    for (const Case& c : cases) {
        WriteValues(std::string("\"Factory Access Code\"=") + c.code +
                    "\n\"Camera ID Unlock Number\"=" + c.unlock + "\n");
        SettingsStore store(file);
        EXPECT_EQ(store.FactoryAccessCode(), c.expectCode) << c.code;
        EXPECT_EQ(store.CameraIdUnlockNumber(), c.expectUnlock) << c.unlock;
    }
}

TEST_F(SettingsExtrasTest, ComDevicesAreStoredPerNameBesideTheTenValues) {
    SettingsStore store(file);
    // A numbered value stored first shows the per-name devices leave it untouched.
    ASSERT_TRUE(store.WriteNumber(kSetComPortNo, 2));
    EXPECT_TRUE(store.SetComDevice("COM1", "/dev/ttyS0"));
    EXPECT_TRUE(store.SetComDevice("COM32", "/dev/pts/7"));
    // Only COM1 to COM32 are accepted; COM33, COM0 and other prefixes are refused.
    EXPECT_FALSE(store.SetComDevice("COM33", "/dev/ttyS9"));
    EXPECT_FALSE(store.SetComDevice("COM0", "/dev/ttyS9"));
    EXPECT_FALSE(store.SetComDevice("LPT1", "/dev/lp0"));
    EXPECT_EQ(store.ComDevice("COM1"), "/dev/ttyS0");
    EXPECT_EQ(store.ComDevice("COM32"), "/dev/pts/7");
    EXPECT_EQ(store.ComDevice("COM33"), "");
    EXPECT_EQ(store.ReadNumberOr(kSetComPortNo, 0), 2);
    // Each device is stored as its own value named ComPort. followed by the port name.
    EXPECT_NE(ReadFile().find("\"ComPort.COM1\"=\"/dev/ttyS0\"\n"), std::string::npos);
    EXPECT_TRUE(store.SetComDevice("COM1", ""));  // empty: back to the default order
    EXPECT_EQ(store.ComDevice("COM1"), "");
}

TEST_F(SettingsStoreTest, AFileMadeReadOnlyIsNeverReplaced) {
    WriteValues("\"Baudrate\"=dword:00004b00\n");
    const std::string before = ReadFile();
    // Takes write permission from the file only; the folder stays writable.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    {
        SettingsStore store(file);  // root too: the missing write bits are the user's choice
        // Although a new file could be created in the folder, the read-only file is not replaced.
        EXPECT_FALSE(store.WriteNumber(kSetBaudrate, 115200));
        EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 19200);
    }
    EXPECT_EQ(ReadFile(), before);
}

TEST_F(SettingsStoreTest, APlantedLinkInASharedFolderIsNeitherFollowedNorCreatedThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const std::filesystem::path shared = root / "shared";
    std::filesystem::create_directories(shared);
    // 1777 makes the folder writable by everyone with the sticky bit set.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // Covers a link to an existing file and a dangling link.
    for (const bool targetExists : {true, false}) {
        const std::filesystem::path victim = root / (targetExists ? "victim.conf" : "new.conf");
        if (targetExists) std::ofstream(victim) << "keep\n";
        const std::filesystem::path planted = shared / (targetExists ? "a.conf" : "b.conf");
        std::filesystem::create_symlink(victim, planted);
        // Gives the link an owner other than the running root, uid 65534.
        ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
        {
            SettingsStore store(planted);
            EXPECT_FALSE(store.WriteNumber(kSetBaudrate, 115200));
        }
        // A dangling link's target must not be created, and an existing target keeps its content.
        EXPECT_EQ(std::filesystem::exists(victim), targetExists);
        if (targetExists) {
            EXPECT_EQ(ReadFile(victim), "keep\n");
        }
    }
}

}  // namespace
}  // namespace zz
