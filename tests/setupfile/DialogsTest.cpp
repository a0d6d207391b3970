// The steps around the set-up file: what the file dialogs are offered, cancel and failure,
// the replace question, and the folder remembered afterwards.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SetupFileFixture.h"
#include "platform/FileChooser.h"
#include "setupfile/CameraFileDialogs.h"

namespace zz::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Answers each dialog from a queue and records what it was offered.
class ScriptedChooser : public FileChooser {
public:
    // One scripted reply: a chosen path, or nullopt for no path, with failureCode telling a
    // failure from a cancel.
    struct Answer {
        std::optional<std::string> path;
        int failureCode = 0;
    };
    std::optional<std::string> ChooseOpen(const FileDialogRequest& request) override {
        return Next("open", request);
    }
    std::optional<std::string> ChooseSave(const FileDialogRequest& request) override {
        return Next("save", request);
    }
    // Returns the code of the latest answer; the dialogs treat 0 with no path as cancel and any
    // other code as failure.
    int LastFailureCode() const override { return failure_; }

    std::deque<Answer> answers;
    std::vector<std::string> kinds;
    std::vector<FileDialogRequest> requests;

private:
    // Records every call even after the queue runs out; an empty queue yields a default Answer,
    // that is a cancel with code 0.
    std::optional<std::string> Next(const std::string& kind, const FileDialogRequest& request) {
        kinds.push_back(kind);
        requests.push_back(request);
        Answer answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        // Overwritten on each call so the code always belongs to the latest dialog.
        failure_ = answer.failureCode;
        return answer.path;
    }
    int failure_ = 0;
};

class DialogsTest : public SetupFileFixture {
protected:
    // Stores the test folder as the remembered camera folder and creates a separate cams
    // subfolder, so a test can see whether a dialog changed the stored folder.
    void Start() {
        SetupFileFixture::Start(0);
        dialogs = std::make_unique<CameraFileDialogs>(core->settings, sink, chooser, File());
        fs::create_directory(dir->File("cams"));
        chosenFolder = dir->File("cams").string();
        core->settings.WriteText(kSetCameraFilePath, dir->Path().string());
    }
    std::string StoredFolder() const { return core->settings.ReadFolder(kSetCameraFilePath); }

    ScriptedChooser chooser;
    std::unique_ptr<CameraFileDialogs> dialogs;
    std::string chosenFolder;
};

TEST_F(DialogsTest, EachDialogIsOfferedTheStoredFolderTheExtensionAndTheFilter) {
    Start();
    dialogs->OpenCameraFile();
    dialogs->SaveAllData();
    dialogs->SaveShippingData();
    EXPECT_EQ(chooser.kinds, (Lines{"open", "save", "save"}));
    for (const FileDialogRequest& request : chooser.requests) {
        EXPECT_EQ(request.defaultName, dir->Path().string() + "/*.cam");
        EXPECT_EQ(request.defaultExtension, "cam");
        EXPECT_EQ(request.filter, "Camera setting data (*.cam)");
    }
}

TEST_F(DialogsTest, CancelDoesNothingAndAFailedDialogIsReported) {
    Start();
    // Three cancels: no message, no progress window and an unchanged stored folder.
    chooser.answers = {{std::nullopt, 0}, {std::nullopt, 0}, {std::nullopt, 0}};
    EXPECT_FALSE(dialogs->OpenCameraFile());
    EXPECT_FALSE(dialogs->SaveAllData());
    EXPECT_FALSE(dialogs->SaveShippingData());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(session->progressPort.created, 0);
    EXPECT_EQ(StoredFolder(), dir->Path().string());

    // Non-zero codes are failures; open and save alike report them with the same Load Dialog text
    // and caption.
    chooser.answers = {{std::nullopt, 12290}, {std::nullopt, 3}};
    EXPECT_FALSE(dialogs->OpenCameraFile());
    EXPECT_FALSE(dialogs->SaveShippingData());
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, "Error in Load Dialog! (Return-code = 12290)");
    EXPECT_EQ(sink.messages[1].text, "Error in Load Dialog! (Return-code = 3)");
    for (const RecordedMessage& m : sink.messages) {
        EXPECT_EQ(m.caption, "Load Error");
        EXPECT_EQ(m.icon, MsgIcon::Warning);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(StoredFolder(), dir->Path().string());
}

TEST_F(DialogsTest, SavingOverAnExistingFileAsksAndOnlyYesReplacesIt) {
    Start();
    const std::string path = chosenFolder + "/kept.cam";
    WriteBytes(path, "TI=1\r\n");

    chooser.answers = {{path}};
    sink.answers = {MsgAnswer::No};
    // The No answer stops the save before anything is written or remembered.
    EXPECT_FALSE(dialogs->SaveAllData());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, path + "\nThis file already exists.\nReplace existing file?");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(sink.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadBytes(path), "TI=1\r\n");
    EXPECT_EQ(StoredFolder(), dir->Path().string());

    sink.Clear();
    chooser.answers = {{path}};
    sink.answers = {MsgAnswer::Yes};
    // Yes replaces the file with 210 lines, and only then is its folder remembered.
    EXPECT_TRUE(dialogs->SaveShippingData());
    // The only message is the replace question itself.
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(FileLines(path).size(), 210u);
    EXPECT_EQ(StoredFolder(), chosenFolder);
}

TEST_F(DialogsTest, ANewFileIsWrittenWithoutAQuestionAndItsFolderIsKept) {
    Start();
    const std::string path = chosenFolder + "/new.cam";
    chooser.answers = {{path}};
    EXPECT_TRUE(dialogs->SaveAllData());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(FileLines(path).size(), 210u);
    EXPECT_EQ(StoredFolder(), chosenFolder);
    // The next dialog starts there.
    dialogs->OpenCameraFile();
    // The save updated the stored folder, so the next dialog starts in cams.
    EXPECT_EQ(chooser.requests.back().defaultName, chosenFolder + "/*.cam");
}

TEST_F(DialogsTest, OpenLoadsTheChosenFileAndKeepsItsFolder) {
    Start();
    const std::string path = chosenFolder + "/in.cam";
    WriteBytes(path, "TI=6\r\n");
    chooser.answers = {{path}};
    EXPECT_TRUE(dialogs->OpenCameraFile());
    // The line is sent without its CRLF ending.
    EXPECT_EQ(Sent(), Lines{"TI=6"});
    EXPECT_EQ(StoredFolder(), chosenFolder);
}

TEST_F(DialogsTest, OpenNamesTheLinesWhoseValuesItRefusedInOneBox) {
    Start();
    const std::string path = chosenFolder + "/odd.cam";
    // PE's value holds letters, not zeros, and FGA's is too large, so only the middle line is
    // valid.
    WriteBytes(path, "PE=1OO\r\nTI=6\r\nFGA=99999999999\r\n");
    chooser.answers = {{path}};
    EXPECT_TRUE(dialogs->OpenCameraFile());
    EXPECT_EQ(Sent(), Lines{"TI=6"});
    ASSERT_EQ(sink.messages.size(), 1u);
    // Refused lines are gathered into one message with their 1-based line numbers and reasons,
    // while the valid line is still sent.
    EXPECT_EQ(sink.messages[0].text,
              "These lines were not sent:\nline 1: PE=1OO: not a whole number\n"
              "line 3: FGA=99999999999: out of range");
    EXPECT_EQ(sink.messages[0].caption, "Load Error");
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
}

TEST_F(DialogsTest, AChosenFileThatCannotBeReadIsReportedAndItsFolderStillKept) {
    Start();
    const std::string path = chosenFolder + "/gone.cam";
    chooser.answers = {{path}};
    // No file exists at the chosen path; the folder is remembered even though reading failed.
    EXPECT_FALSE(dialogs->OpenCameraFile());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, path + "\nCouldn't open this file");
    EXPECT_EQ(StoredFolder(), chosenFolder);
}

}  // namespace
}  // namespace zz::test
