// The shared file writer: a target is replaced whole or not at all, and keeps its link and its
// permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
        int n = 0;
        for (const auto& e : fs::directory_iterator(root)) {
            (void)e;
            ++n;
        }
        return n;
    }
    mode_t Mode(const fs::path& p) const {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
};

TEST_F(AtomicFileWriterTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    const fs::path target = root / "list.txt";
    std::ofstream(target) << "an older and much longer text that must leave no tail\n";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(AtomicFileWriter::WriteFile(target, "new\n"));
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(Mode(target), 0640u);
    EXPECT_EQ(Entries(), 1) << "no temporary file left behind";
}

TEST_F(AtomicFileWriterTest, ANewFileGetsTheGivenMode) {
    const fs::path target = root / "private.conf";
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
        EXPECT_EQ(Entries(), 2) << "the text goes to a file beside the target";
    }
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_EQ(Entries(), 1);
    // A committed writer takes no more.
    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.Write("new"));
    ASSERT_TRUE(writer.Commit());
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
        bool asRootToo;
    };
    const Case cases[] = {
        {root / "missing" / "file.txt", true},
        {root / "folder", true},
        {readOnly, false},  // root may write any file
    };
    for (const Case& c : cases) {
        if (!c.asRootToo && ::geteuid() == 0) continue;
        AtomicFileWriter writer(c.target);
        EXPECT_FALSE(writer.IsOpen()) << c.target;
        EXPECT_FALSE(writer.Write("x")) << c.target;
        EXPECT_FALSE(writer.Commit()) << c.target;
    }
    EXPECT_EQ(ReadFile(readOnly), "keep");
    EXPECT_EQ(Entries(), 2);
}

TEST_F(AtomicFileWriterTest, ADeviceIsWrittenInPlace) {
    AtomicFileWriter null("/dev/null");
    ASSERT_TRUE(null.IsOpen());
    EXPECT_TRUE(null.Write("gone") && null.Commit());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        AtomicFileWriter full("/dev/full");
        ASSERT_TRUE(full.IsOpen());
        EXPECT_FALSE(full.Write("no room"));
        EXPECT_FALSE(full.Commit());
    }
}

}  // namespace
}  // namespace zz::test
