// The settings file is read once per run, capped, and written only when a value changed: once
// per change in the desktop tool, once at the end for the command-line tool, never for a run
// on the stored settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SettingsFixture.h"
#include "settings/SettingsStore.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

class SettingsReadOnceTest : public SettingsFixture {
protected:
    // The file's identity: a replacement (every write renames a new file in) changes it.
    std::pair<ino_t, std::string> Identity() const {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return {st.st_ino, ReadFile()};
    }
};

TEST_F(SettingsReadOnceTest, ReadsComeFromTheRunsCopyOfTheFile) {
    WriteValues("\"Baudrate\"=dword:00004b00\n\"Previous Application Shutdown Status\"=dword:00000001\n");
    SettingsStore store(file, SettingsStore::Writes::kNever);
    EXPECT_TRUE(store.PreviousRunEndedNormally());
    WriteValues("\"Baudrate\"=dword:0000e100\n");  // changed behind the run's back
    EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 19200);
    fs::remove(file);
    EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 19200);
}

TEST_F(SettingsReadOnceTest, AWriteThatChangesNothingWritesNothing) {
    WriteValues("\"Baudrate\"=dword:00004b00\n\"Previous Application Shutdown Status\"=dword:00000001\n");
    for (const auto writes : {SettingsStore::Writes::kImmediate, SettingsStore::Writes::kAtEnd}) {
        SettingsStore first(file, writes);  // marks the run as started: one change
        (void)first;
    }
    // Status is 1 again; a run that only reads and stores the same values leaves the file.
    const auto before = Identity();
    {
        SettingsStore store(file, SettingsStore::Writes::kAtEnd);
        EXPECT_TRUE(store.WriteNumber(kSetBaudrate, 19200));
        EXPECT_TRUE(store.WriteNumber(kSetShutdownStatus, 1));
        EXPECT_EQ(Identity(), before);
    }
    EXPECT_EQ(Identity().second, before.second);
}

TEST_F(SettingsReadOnceTest, TheCommandLinesOwnFileIsWrittenOnceAtTheEndWithEveryChange) {
    WriteValues("\"Previous Application Shutdown Status\"=dword:00000001\n");
    const auto before = Identity();
    {
        SettingsStore store(file, SettingsStore::Writes::kAtEnd);
        EXPECT_TRUE(store.WriteNumber(kSetBaudrate, 19200));
        EXPECT_TRUE(store.WriteNumber(kSetBaudrate, 57600));
        EXPECT_TRUE(store.WriteExtra("ComPort.COM2", "/dev/ttyUSB1"));
        EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 57600);
        EXPECT_EQ(Identity(), before) << "nothing is written before the end";
        // Another process's value, written meanwhile, is kept.
        WriteValues("\"Previous Application Shutdown Status\"=dword:00000001\n\"Com Port No\"=dword:00000004\n");
    }
    SettingsStore next(file, SettingsStore::Writes::kNever);
    EXPECT_TRUE(next.PreviousRunEndedNormally());
    EXPECT_EQ(next.ReadNumberOr(kSetBaudrate, 9600), 57600);
    EXPECT_EQ(next.ComDevice("COM2"), "/dev/ttyUSB1");
    EXPECT_EQ(next.ReadNumberOr(kSetComPortNo, 0), 4);
}

TEST_F(SettingsReadOnceTest, ARunOnTheStoredSettingsNeverWritesNorCreatesThem) {
    WriteValues("\"Baudrate\"=dword:00004b00\n");
    const auto before = Identity();
    {
        SettingsStore store(file, SettingsStore::Writes::kNever);
        EXPECT_TRUE(store.WriteNumber(kSetBaudrate, 57600));
        EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 57600);  // for the rest of the run
    }
    EXPECT_EQ(Identity(), before);

    const fs::path missing = root / "none" / "settings.conf";
    { SettingsStore store(missing, SettingsStore::Writes::kNever); }
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    SettingsStore defaults(fs::path(), SettingsStore::Writes::kNever);  // on the defaults
    EXPECT_EQ(defaults.Path(), fs::path());
    EXPECT_TRUE(defaults.WriteNumber(kSetCommMode, 2));
    EXPECT_EQ(defaults.ReadNumberOr(kSetCommMode, 0), 2);
}

TEST_F(SettingsReadOnceTest, AFileTooLargeForSettingsIsNamedAndNeverReplaced) {
    struct Case {
        fs::path path;
        const char* problem;
    };
    const fs::path huge = root / "huge.conf";
    std::ofstream(huge, std::ios::binary)
        << "[QR-880X-SLK Rarari Radeviz Oded]\n\"Baudrate\"=\""
        << std::string(SettingsStore::kMaxFileBytes, '1') << "\"\n";
    const std::vector<Case> cases = {
        {"/dev/zero", "larger than 1 MB, more than a settings file holds"},
        {huge, "larger than 1 MB, more than a settings file holds"},
    };
    for (const Case& c : cases) {
        const auto size = fs::is_regular_file(c.path) ? fs::file_size(c.path) : 0;
        {
            SettingsStore store(c.path, SettingsStore::Writes::kAtEnd);
            EXPECT_EQ(store.LoadProblem(), c.problem) << c.path;
            EXPECT_EQ(store.ReadNumberOr(kSetBaudrate, 9600), 9600);
            EXPECT_FALSE(store.WriteNumber(kSetBaudrate, 19200));
        }
        if (fs::is_regular_file(c.path)) {
            EXPECT_EQ(fs::file_size(c.path), size);
        }
    }
}

}  // namespace
}  // namespace zz::test
