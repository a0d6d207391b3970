// The shared file writer: a target is replaced whole or not at all, and keeps its link and its
// permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SettingsFixture.h"
#include "settings/AtomicFileWriter.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

class AtomicFileWriterTest : public SettingsFixture {
protected:
    // Everything in the folder but the named files: left-over temporary files.
    int Entries() const {
        // Counts every entry, named files included. Tests compare the count with the number of
        // files they made, so any extra entry is a temporary file.
        int n = 0;
        for (const auto& e : fs::directory_iterator(root)) {
            (void)e;
            ++n;
        }
        return n;
    }
    mode_t Mode(const fs::path& p) const {
        // The stat result is not checked: on failure st stays zero-filled and Mode returns 0,
        // which fails any mode comparison.
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        return st.st_mode & 07777;
    }
};

TEST_F(AtomicFileWriterTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    const fs::path target = root / "list.txt";
    // The old text is longer than the new one, so any bytes left after "new\n" would show the file
    // was not replaced whole.
    std::ofstream(target) << "an older and much longer text that must leave no tail\n";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(AtomicFileWriter::WriteFile(target, "new\n"));
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Entries(), 1) << "no temporary file left behind";
}

TEST_F(AtomicFileWriterTest, ANewFileGetsTheGivenMode) {
    const fs::path target = root / "private.conf";
    // The given mode applies only to a file the writer creates; the test above shows an existing
    // file keeps its own mode.
    ASSERT_TRUE(AtomicFileWriter::WriteFile(target, "x", 0600));
    EXPECT_EQ(Mode(target), 0600u);
}

TEST_F(AtomicFileWriterTest, AnUncommittedOrFailedWriteLeavesTheFileAsItWas) {
    const fs::path target = root / "keep.txt";
    std::ofstream(target) << "keep me\n";
    {
        AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.Write("half a"));
        // Two entries: the target plus the writer's temporary file in the same folder.
        EXPECT_EQ(Entries(), 2) << "the text goes to a file beside the target";
    }
    // Leaving scope without Commit discards the temporary file and leaves the target untouched.
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_EQ(Entries(), 1);
    // A committed writer takes no more.
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Write("new"));
    ASSERT_TRUE(writer.Commit());
    // After a successful Commit, both Write and Commit fail, and the target holds only the
    // committed text.
    EXPECT_FALSE(writer.Write("more"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(AtomicFileWriterTest, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
    const fs::path real = root / "real.txt";
    const fs::path link = root / "link.txt";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    AtomicFileWriter writer(link);
    // Target resolves the link, so the real file is replaced and the link itself stays in place.
    EXPECT_EQ(writer.Target(), fs::canonical(real));
    ASSERT_TRUE(writer.Write("new") && writer.Commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "new");
}

TEST_F(AtomicFileWriterTest, TargetsThatCannotBeWrittenAreNotOpened) {
    const fs::path readOnly = root / "read-only.txt";
    std::ofstream(readOnly) << "keep";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    fs::create_directories(root / "folder");
    struct Case {
        fs::path target;
        // A case with asRootToo false is skipped when run as root, who can write past permissions;
        // all three cases here run for everyone.
        bool asRootToo;
    };
    const Case cases[] = {
        {root / "missing" / "file.txt", true},
        {root / "folder", true},
        {readOnly, true},  // made read-only on purpose: kept even for root
    };
    for (const Case& c : cases) {
        if (!c.asRootToo && ::geteuid() == 0) continue;
        AtomicFileWriter writer(c.target);
        EXPECT_FALSE(writer.IsOpen()) << c.target;
        EXPECT_FALSE(writer.Write("x")) << c.target;
        EXPECT_FALSE(writer.Commit()) << c.target;
    }
    EXPECT_EQ(ReadFile(readOnly), "keep");
    // The two entries are read-only.txt and folder, so no failed open left a temporary file.
    EXPECT_EQ(Entries(), 2);
}

TEST_F(AtomicFileWriterTest, ADeviceIsWrittenInPlace) {
    // A character device is written directly, and it stays a device afterwards.
    AtomicFileWriter null("/dev/null");
    ASSERT_TRUE(null.IsOpen());
    EXPECT_TRUE(null.Write("gone") && null.Commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        AtomicFileWriter full("/dev/full");
        ASSERT_TRUE(full.IsOpen());
        // Writes to /dev/full fail for lack of space; Write reports the failure, and Commit then
        // fails too.
        EXPECT_FALSE(full.Write("no room"));
        EXPECT_FALSE(full.Commit());
    }
}

TEST_F(AtomicFileWriterTest, ALinkAnotherUserOwnsInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const fs::path victim = root / "victim.txt";
    std::ofstream(victim) << "keep";
    const fs::path shared = root / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);  // as /tmp
    const fs::path planted = shared / "camera.cam";
    fs::create_symlink(victim, planted);
    // Gives the link to another user id, so someone else owns a link inside a sticky,
    // world-writable folder.
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);

    AtomicFileWriter writer(planted);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(writer.LinkRefused());
    // The problem text names the refused path.
    EXPECT_NE(writer.Problem().find(planted.string()), std::string::npos) << writer.Problem();
    EXPECT_FALSE(writer.Write("owned") || writer.Commit());
    EXPECT_EQ(ReadFile(victim), "keep");
    std::string reason;
    EXPECT_FALSE(AtomicFileWriter::CanWrite(planted, reason));

    // Our own link there is followed, and so is another user's link outside a shared folder.
    ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0);
    EXPECT_TRUE(AtomicFileWriter::WriteFile(planted, "mine"));
    EXPECT_EQ(ReadFile(victim), "mine");
    const fs::path plain = root / "plain-link.cam";
    fs::create_symlink(victim, plain);
    ASSERT_EQ(::lchown(plain.c_str(), 65534, 65534), 0);
    // Another user's link outside the sticky folder is followed.
    EXPECT_TRUE(AtomicFileWriter::WriteFile(plain, "also"));
    EXPECT_EQ(ReadFile(victim), "also");
}

TEST_F(AtomicFileWriterTest, AFolderWithoutRoomForATemporaryFileGetsTheFileRewrittenInPlace) {
    const fs::path folder = root / "closed";
    fs::create_directories(folder);
    const fs::path file = folder / "list.txt";
    std::ofstream(file) << "an older and much longer text";
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    // The 0555 folder forbids creating a temporary file beside the target, while the 0666 file
    // stays writable, so the writer must rewrite it in place.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const auto write = [&] {
        std::string reason;
        if (!AtomicFileWriter::CanWrite(file, reason)) return 10;
        // Distinct exit codes: 10 means CanWrite refused, 11 the write failed, 12 (from the child)
        // privileges could not be dropped, and -1 the child did not exit normally.
        return AtomicFileWriter::WriteFile(file, "new text") ? 0 : 11;
    };
    int result = -1;
    if (::geteuid() == 0) {
        // Root may create files anywhere: write as an ordinary user, who must reach the folder.
        ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
        // Only the child drops to an ordinary user; the parent keeps root and waits for the exit
        // code.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(12);
            ::_exit(write());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        result = write();
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(file), "new text");
}

}  // namespace
}  // namespace zz::test
