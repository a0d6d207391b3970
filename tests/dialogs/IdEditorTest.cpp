// The user ID and camera ID logic against the simulated camera: the 16-character limit, the
// ten boxes, the unlock step and the factory-only save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogWorld.h"
#include "dialogs/CameraIdEditor.h"
#include "dialogs/UserIdEditor.h"

namespace zz::test {
namespace {

using Boxes = CameraIdEditor::Boxes;

// Fixture on DialogWorld. Each Editor() call builds a fresh UserIdEditor over the world's command
// engine and message sink, so no editor state carries from one step to the next.
class UserIdEditorTest : public DialogWorld {
protected:
    UserIdEditor Editor() { return UserIdEditor(core->command, sink); }
};

// Checks the limit from both sides. Exactly 16 characters go out as one "UD=" line and are stored
// on the camera. Seventeen characters, or text with CR, LF or a tab, are refused before any line
// reaches the camera.
TEST_F(UserIdEditorTest, SixteenCharactersAreSentSeventeenRefusedBeforeAnythingIsSent) {
    const std::string sixteen = "LINE3-CAMERA-016";
    // The boundary case only proves the limit if the literal really has 16 characters, so the test
    // checks its own input first.
    ASSERT_EQ(sixteen.size(), 16u);
    Reset();
    EXPECT_EQ(Editor().Save(sixteen), UserIdEditor::SaveResult::kSaved);
    EXPECT_EQ(Received(), std::vector<std::string>{"UD=" + sixteen});
    EXPECT_EQ(Cam().Text("UD"), sixteen);
    ASSERT_EQ(Texts(), std::vector<std::string>{"Writing the User ID \"LINE3-CAMERA-016\" has "
                                                "been completed."});
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Information);

    // Each refused string starts from a fresh Reset, so Received() shows only what that one Save
    // sent. The camera's UD must still hold the 16-character value afterwards.
    for (const std::string& refused :
         {sixteen + "7", std::string("AB\r\nSA=1"), std::string("TAB\tBED")}) {
        Reset();
        EXPECT_EQ(Editor().Save(refused), UserIdEditor::SaveResult::kRefused);
        EXPECT_TRUE(Received().empty()) << refused;
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Error);
    }
    EXPECT_EQ(Cam().Text("UD"), sixteen);
    // The too-long case has its own text. Control-character refusals are checked here only for
    // their Error icon.
    Reset();
    Editor().Save(sixteen + "7");
    EXPECT_EQ(Texts(), std::vector<std::string>{"User ID string is too long !!"});
}

// An empty string is under the limit and holds no control character, so it is written as a bare
// "UD=" that replaces the old value.
TEST_F(UserIdEditorTest, AnEmptyUserIdIsWritten) {
    Cam().Evaluate("UD=OLD");
    Reset();
    EXPECT_EQ(Editor().Save(""), UserIdEditor::SaveResult::kSaved);
    EXPECT_EQ(Received(), std::vector<std::string>{"UD="});
}

TEST_F(UserIdEditorTest, ARefusedWriteSaysSo) {
    // The injected fault makes the camera answer the UD write with an error line. Save then
    // reports kFailed, which is distinct from kRefused for input rejected before sending.
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "UD", "ERR Bad parameter"));
    Reset();
    EXPECT_EQ(Editor().Save("X"), UserIdEditor::SaveResult::kFailed);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Couldn't write the User ID.");
    EXPECT_EQ(sink.messages.back().icon, MsgIcon::Error);
}

TEST_F(UserIdEditorTest, ReadGivesTheCamerasTextAsSent) {
    // Case, blanks and the comma survive the round trip: Read returns exactly the text Save wrote,
    // with no trimming or case folding.
    for (const char* id : {"OWNER", "NEW OWner", "Line3,Cam7", " a , b "}) {
        ASSERT_EQ(Editor().Save(id), UserIdEditor::SaveResult::kSaved);
        EXPECT_EQ(Cam().Text("UD"), id);
        std::string text;
        EXPECT_TRUE(Editor().Read(text));
        EXPECT_EQ(text, id);
    }
}

// The unlock number defaults to the settings' default, so tests can pass a wrong one to see the
// camera refuse it.
class CameraIdEditorTest : public DialogWorld {
protected:
    CameraIdEditor Editor(uint32_t unlock = SettingsStore::kDefaultCameraIdUnlockNumber) {
        return CameraIdEditor(core->command, sink, unlock);
    }
    // Stores a known ID on the simulated camera directly. It sends the same unlock line the
    // default editor sends, then the ID, and requires the camera to answer COMPLETE.
    void CameraIdIs(const std::string& id) {
        Cam().Evaluate("ULCK=1515870810");
        ASSERT_EQ(Cam().Evaluate("ID=" + id), "COMPLETE");
    }
};

// Each case injects a fixed reply to the ID query as fault text. Boxes are pre-filled with "?" to
// prove Read overwrites every box. For example, "WXYZ" leaves boxes 5 to 10 empty, and a
// 12-character reply fills only the first ten.
TEST_F(CameraIdEditorTest, TheReplyFillsOneBoxPerCharacter) {
    const struct {
        std::string reply;  // as the camera sends it
        Boxes boxes;
    } cases[] = {
        {"ID=ABCDEFGHIJKL", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
        {"ID=WXYZ", {"W", "X", "Y", "Z", "", "", "", "", "", ""}},
        {"ID=", {}},
    };
    for (const auto& c : cases) {
        Cam().SetFault(MakeFault(sim::FaultKind::kError, "ID", c.reply));
        Boxes boxes;
        boxes.fill("?");
        EXPECT_TRUE(Editor().Read(boxes)) << c.reply;
        EXPECT_EQ(boxes, c.boxes) << c.reply;
    }
    // No answer: every box empty.
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "ID", "ERR Unknown command"));
    // After a failed read every box is cleared, not left holding the "?" filler.
    Boxes boxes;
    boxes.fill("?");
    EXPECT_FALSE(Editor().Read(boxes));
    EXPECT_EQ(boxes, Boxes{});
}

// Save skips emptied boxes and takes only the first character of each box. Ten read boxes with two
// cleared and "XY" in the first therefore give the eight-character "X1345789". The unlock line
// goes first.
TEST_F(CameraIdEditorTest, SaveUnlocksThenSendsTheFirstCharacterOfEveryFilledBox) {
    CameraIdIs("0123456789");
    Boxes boxes;
    ASSERT_TRUE(Editor().Read(boxes));
    boxes[2].clear();  // box 3
    boxes[6].clear();  // box 7
    boxes[0] = "XY";   // only its first character counts
    Reset();
    ASSERT_TRUE(Editor().Save(boxes));
    EXPECT_EQ(Received(), (std::vector<std::string>{"ULCK=1515870810", "ID=X1345789"}));
    EXPECT_EQ(Cam().Text("ID"), "X1345789");
    EXPECT_EQ(Cam().Text("ID")->size(), 8u);
    ASSERT_EQ(Texts(), std::vector<std::string>{"Completed saving camera id: X1345789."});
    EXPECT_EQ(sink.messages[0].icon, MsgIcon::Information);
}

// With a wrong unlock number the camera refuses ULCK, so Save stops there. No ID line is sent and
// the stored ID stays "KEEP".
TEST_F(CameraIdEditorTest, ARefusedUnlockSendsNoIdAndSaysSo) {
    CameraIdIs("KEEP");
    Reset();
    EXPECT_FALSE(Editor(12345).Save({"N", "E", "W"}));
    EXPECT_EQ(Received(), std::vector<std::string>{"ULCK=12345"});
    EXPECT_EQ(Cam().Text("ID"), "KEEP");
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Couldn't save camera id.");
    EXPECT_EQ(sink.messages.back().icon, MsgIcon::Error);
}

// Here the unlock succeeds and the ID write itself is refused. This message differs from the
// unlock failure's by the word "the".
TEST_F(CameraIdEditorTest, ARefusedIdWriteHasItsOwnMessage) {
    Cam().SetFault(MakeFault(sim::FaultKind::kError, "ID", "ERR Locked"));
    Reset();
    EXPECT_FALSE(Editor().Save({"N", "E", "W"}));
    EXPECT_EQ(Received(), (std::vector<std::string>{"ULCK=1515870810", "ID=NEW"}));
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text, "Couldn't save the camera id.");
}

// The editor sends whatever unlock number it is built with. Here the settings store supplies 42,
// and the camera is set to accept 42.
TEST_F(CameraIdEditorTest, TheUnlockNumberComesFromTheSettings) {
    ASSERT_TRUE(core->settings.WriteExtra(SettingsStore::kCameraIdUnlockNumberName, "42"));
    Cam().SetUnlockNumber(42);
    Reset();
    EXPECT_TRUE(Editor(core->settings.CameraIdUnlockNumber()).Save({"S", "E", "T"}));
    EXPECT_EQ(Received(), (std::vector<std::string>{"ULCK=42", "ID=SET"}));
}

// Validation runs before any traffic: a control character in any box refuses the whole save,
// without even the unlock line.
TEST_F(CameraIdEditorTest, ABoxWithAControlCharacterIsRefusedBeforeTheUnlock) {
    Reset();
    EXPECT_FALSE(Editor().Save({"A", "\r", "B"}));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(Texts(), std::vector<std::string>{"The camera id must not hold control characters."});
}

// CanSave reads the factory mode and offers saving only for exactly 1. The values 0, 2 and -1 all
// deny it.
TEST_F(CameraIdEditorTest, SaveIsOfferedOnlyWhenTheControlModeIsExactlyOne) {
    const struct {
        int mode;
        bool offered;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        core->factoryMode.Set(c.mode);
        EXPECT_EQ(CameraIdEditor::CanSave(core->factoryMode), c.offered) << c.mode;
    }
}

}  // namespace
}  // namespace zz::test
