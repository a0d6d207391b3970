// The two file policies every program uses: InputFile (every read is capped, folders refused,
// FIFOs read like pipes) and CheckedOutput (every write checked to the end, files opened by the
// writer's rules).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "SettingsFixture.h"
#include "settings/CheckedOutput.h"
#include "settings/InputFile.h"
#include "support/FifoFeeder.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;

// A 4096-byte cap. Its size text, "4 KB", and the kind's name both appear in the too-large reason.
constexpr InputFile::Kind kSmall{"a small file", 4096};

class InputFileTest : public SettingsFixture {};

TEST_F(InputFileTest, EveryReadEndsAtTheCapWithAReasonNamingTheKindAndTheCap) {
    const fs::path huge = root / "huge.txt";
    // One byte over the cap, while exact below sits at the cap and reads as ok, so a file of
    // exactly maxBytes is accepted.
    std::ofstream(huge, std::ios::binary) << std::string(kSmall.maxBytes + 1, '7');  // one line
    const fs::path exact = root / "exact.txt";
    std::ofstream(exact, std::ios::binary) << std::string(kSmall.maxBytes, '7');
    const fs::path folder = root / "folder";
    fs::create_directories(folder);
    const fs::path fifo = root / "fifo";
    // The FIFO is expected to supply more than the cap, so it ends as too large like a regular
    // file.
    FifoFeeder feeder(fifo);

    struct Case {
        fs::path path;
        InputFile::Outcome outcome;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", InputFile::Outcome::kTooLarge, "larger than 4 KB, more than a small file holds"},
        {huge, InputFile::Outcome::kTooLarge, "larger than 4 KB, more than a small file holds"},
        {fifo, InputFile::Outcome::kTooLarge, "larger than 4 KB, more than a small file holds"},
        {folder, InputFile::Outcome::kCannotOpen, "is a folder, not a file"},
        {root / "missing", InputFile::Outcome::kCannotOpen, "No such file or directory"},
        {exact, InputFile::Outcome::kOk, ""},
    };
    for (const Case& c : cases) {
        std::string bytes, reason;
        EXPECT_EQ(InputFile::Read(c.path.string(), kSmall, bytes, reason), c.outcome) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        // Even a failed read leaves at most maxBytes in bytes.
        EXPECT_LE(bytes.size(), kSmall.maxBytes) << c.path;
    }
}

TEST_F(InputFileTest, AFifoWithoutAWriterReadsAsEmptyInsteadOfHanging) {
    const fs::path fifo = root / "lonely";
    // No process opens this FIFO for writing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes = "old", reason;
    EXPECT_EQ(InputFile::Read(fifo.string(), kSmall, bytes, reason), InputFile::Outcome::kOk);
    // The earlier "old" content is replaced by the empty result.
    EXPECT_EQ(bytes, "");
}

TEST(InputFileSizes, SizesAreNamedInTheirLargestWholeUnit) {
    EXPECT_EQ(InputFile::SizeText(16u * 1024 * 1024), "16 MB");
    EXPECT_EQ(InputFile::SizeText(64u * 1024), "64 KB");
    // 1000 is not a whole number of KB, so it stays in bytes.
    EXPECT_EQ(InputFile::SizeText(1000), "1000 bytes");
}

class CheckedOutputTest : public SettingsFixture {};

TEST_F(CheckedOutputTest, LostOutputIsReportedWithTheSystemsReason) {
    struct Case {
        const char* what;
        int fd;
        const char* reason;
    };
    // The open succeeds, but every write to /dev/full fails with no space.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const std::vector<Case> cases = {
        {"/dev/full", full, "No space left on device"},
        {"a closed descriptor", 1000, "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        CheckedOutput out(c.fd, false, c.what);
        out << "GA=100\n";
        // The failure is caught by the flush, not only when Finish is called.
        out.flush();
        EXPECT_TRUE(out.Failed()) << c.what;
        // Text written after a failure is accepted, and Finish still reports the first reason.
        out << "more text after the failure\n";
        std::string reason;
        EXPECT_FALSE(out.Finish(reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    ::close(full);

    // Nothing written, nothing lost: a run that printed nothing is no failure.
    CheckedOutput quiet(1000, false, "closed");
    // A bad descriptor is no failure when nothing was written to it.
    std::string reason;
    EXPECT_TRUE(quiet.Finish(reason)) << reason;
}

TEST_F(CheckedOutputTest, TextPassesTheFilterAndBigOutputGoesOutInWholeLines) {
    const fs::path path = root / "out.txt";
    std::string problem;
    auto out = CheckedOutput::Open(path, false, problem);
    ASSERT_TRUE(out) << problem;
    // Text goes through the filter before it is written, so the file holds the upper-case form.
    out->SetFilter([](const std::string& text) {
        std::string upper = text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    });
    std::string expected;
    // 20000 lines give output large enough to go out in several pieces, and the file must still
    // match the filtered text exactly.
    for (int i = 0; i < 20000; ++i) {
        *out << "line " << i << '\n';
        expected += "LINE " + std::to_string(i) + '\n';
    }
    std::string reason;
    ASSERT_TRUE(out->Finish(reason)) << reason;
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(CheckedOutputTest, FilesAreOpenedByTheWritersRules) {
    const fs::path existing = root / "existing.txt";
    std::ofstream(existing) << "old\n";
    std::string problem;
    {
        // true appends to the existing text; false (below) truncates it.
        auto append = CheckedOutput::Open(existing, true, problem);
        ASSERT_TRUE(append) << problem;
        *append << "new\n";
    }
    EXPECT_EQ(ReadFile(existing), "old\nnew\n");
    {
        auto replace = CheckedOutput::Open(existing, false, problem);
        ASSERT_TRUE(replace) << problem;
        *replace << "only\n";
    }
    EXPECT_EQ(ReadFile(existing), "only\n");

    const fs::path readOnly = root / "read-only.txt";
    std::ofstream(readOnly) << "keep\n";
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    EXPECT_FALSE(CheckedOutput::Open(readOnly, false, problem));
    // The problem is a plain reason, not the system's error text.
    EXPECT_EQ(problem, "the file is read-only");
    EXPECT_EQ(ReadFile(readOnly), "keep\n");

    EXPECT_FALSE(CheckedOutput::Open(root, false, problem));
    EXPECT_EQ(problem, "it is a folder");

    // The user's own link is followed.
    const fs::path own = root / "own-link";
    fs::create_symlink(existing, own);
    {
        auto linked = CheckedOutput::Open(own, true, problem);
        ASSERT_TRUE(linked) << problem;
        *linked << "via link\n";
    }
    EXPECT_EQ(ReadFile(existing), "only\nvia link\n");
}

TEST_F(CheckedOutputTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    const fs::path victim = root / "victim.txt";
    std::ofstream(victim) << "keep\n";
    const fs::path shared = root / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // Both a link to an existing file and a dangling link are refused, in append and replace mode
    // alike.
    for (const bool targetExists : {true, false}) {
        const fs::path target = targetExists ? victim : root / "not-yet.txt";
        const fs::path planted = shared / "transcript.txt";
        fs::remove(planted);
        fs::create_symlink(target, planted);
        ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
        for (const bool append : {true, false}) {
            std::string problem;
            EXPECT_FALSE(CheckedOutput::Open(planted, append, problem));
            EXPECT_NE(problem.find("is a symbolic link that another user owns"), std::string::npos)
                << problem;
        }
        // A refused open neither creates the dangling target nor removes the existing one.
        EXPECT_EQ(fs::exists(target), targetExists);
    }
    EXPECT_EQ(ReadFile(victim), "keep\n");
}

}  // namespace
}  // namespace zz::test
