// The communication dialog's message list: the channel's bare traffic, its limit, "Clear" and
// "Write To File" with the folder it remembers.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CommunicationWorld.h"
#include "settings/SettingsStore.h"

namespace zz::test {
namespace {

using D = CCommunicationDialog;

// The notice appended to the list after a successful write; it is not part of the written file.
const char* const kDone = "Writing file has been done!";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CommunicationMessages : public ::testing::Test {
protected:
    // Pressing Clear after start-up gives each test an empty message list; the sink is cleared
    // too, so start-up messages are not counted.
    void SetUp() override {
        w.world.StartSimulated(0);
        w.world.sink.Clear();
        w.Press(D::kClearId);
    }
    // Appends lines straight to the list, without sending anything on the channel.
    void Fill(std::initializer_list<const char*> lines) {
        for (const char* line : lines) w.dialog->AppendMessage(line);
    }
    std::string Path(const char* name) const {
        return dir.filePath(QString::fromLatin1(name)).toStdString();
    }
    // The folder remembered for the command log after a successful write.
    std::string StoredFolder() const {
        return w.world.core->settings.ReadFolder(kSetCommandLogFilePath);
    }

    CommunicationWorld w;
    QTemporaryDir dir;
};

TEST_F(CommunicationMessages, ListsEverySentAndReceivedLineBareInTrafficOrder) {
    // Lines are sent with CRLF but listed without it; after the SetUp clear, the first line sent
    // is the first entry.
    w.world.core->channel.SendLine("GA?\r\n");
    w.world.core->channel.SendLine("XYZ=1\r\n");
    const QStringList lines = w.dialog->Messages();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("GA?"));
    // The sent line appears exactly once and after the first entry.
    EXPECT_EQ(lines.indexOf(QStringLiteral("XYZ=1")), lines.lastIndexOf(QStringLiteral("XYZ=1")));
    EXPECT_GT(lines.indexOf(QStringLiteral("XYZ=1")), 0);
}

TEST_F(CommunicationMessages, TheListKeepsTheNewestEntriesAndClearEmptiesIt) {
    w.Press(D::kClearId);
    // Appends 5000 lines; only the newest kMaxMessages stay, so the front is line number 5000
    // minus kMaxMessages and the back is L4999.
    for (int i = 0; i < 5000; ++i) w.dialog->AppendMessage("L" + std::to_string(i));
    QStringList lines = w.dialog->Messages();
    ASSERT_EQ(lines.size(), D::kMaxMessages);
    EXPECT_EQ(lines.front(), QStringLiteral("L%1").arg(5000 - D::kMaxMessages));
    EXPECT_EQ(lines.back(), QStringLiteral("L4999"));

    w.Press(D::kClearId);
    EXPECT_TRUE(w.dialog->Messages().isEmpty());
    // After Clear, the list starts fresh with the next line.
    w.dialog->AppendMessage("again");
    EXPECT_EQ(w.dialog->Messages(), QStringList{QStringLiteral("again")});
}

TEST_F(CommunicationMessages, WriteToFileSavesNewestFirstAndRemembersTheFolder) {
    Fill({"first", "MD?", "last"});
    const std::string path = Path("log.txt");
    w.logChooser.answers.push_back(path);
    w.Press(D::kSaveMessagesId);

    // Newest line first, each ending in a bare LF.
    EXPECT_EQ(ReadAll(path), "last\nMD?\nfirst\n");
    EXPECT_EQ(w.dialog->Messages().back(), QString::fromLatin1(kDone));
    EXPECT_TRUE(w.world.sink.messages.empty());
    ASSERT_EQ(w.logChooser.requests.size(), 1u);
    const FileDialogRequest& first = w.logChooser.requests[0];
    EXPECT_EQ(first.defaultExtension, "txt");
    EXPECT_EQ(first.filter, "txt file (*.txt)");
    // With no remembered folder, the first request starts in the working directory with the
    // "*.txt" pattern.
    EXPECT_EQ(first.defaultName, std::filesystem::current_path().string() + "/*.txt");
    EXPECT_EQ(StoredFolder(), dir.path().toStdString());

    // The next save starts in that folder.
    w.Press(D::kSaveMessagesId);
    ASSERT_EQ(w.logChooser.requests.size(), 2u);
    // The second request starts in the folder remembered by the first save.
    EXPECT_EQ(w.logChooser.requests[1].defaultName, dir.path().toStdString() + "/*.txt");
}

TEST_F(CommunicationMessages, AnExistingFileIsReplacedOnlyAfterYes) {
    const std::string path = Path("old.txt");
    std::ofstream(path) << "keep me\n";
    Fill({"new"});
    // Each round asks the replace question once; No keeps the old text, and Yes lets the second
    // round replace it.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        w.world.sink.Clear();
        w.world.sink.answers.push_back(answer);
        w.logChooser.answers.push_back(path);
        w.Press(D::kSaveMessagesId);
        ASSERT_EQ(w.world.sink.messages.size(), 1u);
        const RecordedMessage& question = w.world.sink.messages[0];
        EXPECT_EQ(question.text, path + "\nThis file already exists.\nReplace existing file?");
        EXPECT_EQ(question.icon, MsgIcon::Question);
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    }
    // The old content is gone only after the Yes round.
    EXPECT_EQ(ReadAll(path), "new\n");
}

TEST_F(CommunicationMessages, CancelFailureAndUnwritablePathsLoseNothing) {
    Fill({"line"});
    // Cancel: nothing at all.
    w.Press(D::kSaveMessagesId);
    EXPECT_TRUE(w.world.sink.messages.empty());
    EXPECT_EQ(w.dialog->Messages(), QStringList{QStringLiteral("line")});

    // The dialog itself failed.
    w.logChooser.failureCode = 12290;
    w.Press(D::kSaveMessagesId);
    ASSERT_EQ(w.world.sink.messages.size(), 1u);
    EXPECT_EQ(w.world.sink.messages[0].text, "Error in Load Dialog! (Return-code = 12290)");
    EXPECT_EQ(w.world.sink.messages[0].caption, "Load Error");
    EXPECT_EQ(w.world.sink.messages[0].icon, MsgIcon::Warning);
    w.logChooser.failureCode = 0;

    // A folder that does not exist.
    w.world.sink.Clear();
    // The subfolder does not exist, so the file cannot be opened.
    w.logChooser.answers.push_back(Path("missing/log.txt"));
    w.Press(D::kSaveMessagesId);
    ASSERT_EQ(w.world.sink.messages.size(), 1u);
    EXPECT_EQ(w.world.sink.messages[0].text, "File open error !");
    EXPECT_EQ(w.world.sink.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(w.dialog->Messages(), QStringList{QStringLiteral("line")}) << "no done notice";

    // A device that takes nothing: the write fails and is not reported as done.
    if (std::filesystem::exists("/dev/full")) {
        w.world.sink.Clear();
        w.world.sink.answers.push_back(MsgAnswer::Yes);
        w.logChooser.answers.push_back("/dev/full");
        // Adds 2000 lines of 64 characters, about 130 KB, so the write carries real data to the
        // device.
        for (int i = 0; i < 2000; ++i) w.dialog->AppendMessage(std::string(64, 'x'));
        w.Press(D::kSaveMessagesId);
        EXPECT_TRUE(w.world.sink.Contains("File write error !"));
        EXPECT_EQ(w.dialog->Messages().count(QString::fromLatin1(kDone)), 0);
    }
}

}  // namespace
}  // namespace zz::test
