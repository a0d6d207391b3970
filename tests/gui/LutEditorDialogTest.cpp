// The three "LUT Setting" windows on the real main window: created hidden at start-up and
// offset, the monochrome editor shown and hidden through the port, Enter and Escape, the mouse on
// the graph, the buttons against the simulated camera and the status strip.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <string>

#include "GuiWorld.h"
#include "gui/CLUTDlg.h"
#include "gui/LutEditors.h"
#include "gui/LutGraph.h"
#include "lut/LutEditor.h"

namespace zz::test {
namespace {

class LutEditorDialog : public ::testing::Test {
protected:
    // Uses the three editors the main window created at start-up, with green as the editor under
    // test. The transcript is cleared last so start-up traffic does not count in CountReceived.
    void Start() {
        world.StartSimulated(0);
        editors = &world.window->LutEditorWindows();
        green = editors->Editor(kLutGreen);
        ASSERT_NE(green, nullptr);
        green->Editor();
        world.camera->Camera().ClearTranscript();
    }
    // Counts sent lines that start with prefix. rfind(prefix, 0) == 0 is a starts-with test.
    int CountReceived(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : world.Received())
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // A press at a graph point (graph pixels, origin top-left).
    void Press(Qt::MouseButton button, int gx, int gy) {
        QTest::mousePress(green->Graph(), button, Qt::NoModifier,
                          QPoint(gx + LutGraph::kFrame, gy + LutGraph::kFrame));
        QTest::mouseRelease(green->Graph(), button, Qt::NoModifier,
                            QPoint(gx + LutGraph::kFrame, gy + LutGraph::kFrame));
    }

    GuiWorld world;
    LutEditors* editors = nullptr;
    CLUTDlg* green = nullptr;
};

TEST_F(LutEditorDialog, ThreeHiddenWindowsOffsetFromEachOther) {
    Start();
    const char* titles[] = {"LUT Setting for Red", "LUT Setting for Green", "LUT Setting for Blue"};
    for (int c = 0; c < 3; ++c) {
        CLUTDlg* editor = editors->Editor(c);
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->isVisible()) << c;
        EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(titles[c]));
        EXPECT_EQ(editor->Editor().Channel(), c);
        EXPECT_TRUE(editor->isWindow());
        EXPECT_EQ(editor->ModeText()->text(), QStringLiteral("Edit Mode"));
        // Each spin box starts at 8 with a range of 2 to 16.
        EXPECT_EQ(editor->Spin()->value(), 8);
        EXPECT_EQ(editor->Spin()->minimum(), 2);
        EXPECT_EQ(editor->Spin()->maximum(), 16);
        // The strip joined while the camera was online.
        EXPECT_EQ(editor->StripPicture(), kPictureOnline);
    }
    // Each editor sits 50 pixels further right and down than the one before it.
    EXPECT_EQ(editors->Editor(1)->pos() - editors->Editor(0)->pos(), QPoint(50, 50));
    EXPECT_EQ(editors->Editor(2)->pos() - editors->Editor(0)->pos(), QPoint(100, 100));
    // The graph area sits at (160, 20) of the window.
    EXPECT_EQ(green->Graph()->geometry().topLeft() + QPoint(LutGraph::kFrame, LutGraph::kFrame),
              QPoint(160, 20));
}

TEST_F(LutEditorDialog, PortShowsAndHidesTheGreenEditor) {
    Start();
    LutEditorPort& port = world.window->LutPort();
    // Only the green editor is shown, and it is retitled for Monochrome.
    port.ShowMonochromeEditor();
    EXPECT_TRUE(green->isVisible());
    EXPECT_EQ(green->windowTitle(), QStringLiteral("LUT Setting for Monochrome"));
    EXPECT_FALSE(editors->Editor(kLutRed)->isVisible());
    EXPECT_FALSE(editors->Editor(kLutBlue)->isVisible());

    // Enter leaves it open; Escape and closing only hide it.
    QTest::keyClick(green, Qt::Key_Return);
    EXPECT_TRUE(green->isVisible());
    QTest::keyClick(green, Qt::Key_Escape);
    EXPECT_FALSE(green->isVisible());
    port.ShowMonochromeEditor();
    green->close();
    EXPECT_FALSE(green->isVisible());
    EXPECT_EQ(editors->Editor(kLutGreen), green);

    port.ShowMonochromeEditor();
    port.HideMonochromeEditor();
    EXPECT_FALSE(green->isVisible());

    // The page logic reaches the same windows.
    world.window->PageLogicContext().LutEditor().ShowMonochromeEditor();
    EXPECT_TRUE(green->isVisible());
    world.window->PageLogicContext().LutEditor().HideMonochromeEditor();
    EXPECT_FALSE(green->isVisible());
}

TEST_F(LutEditorDialog, MouseEditsTheCurveAndPaintingComputesNothing) {
    Start();
    world.window->LutPort().ShowMonochromeEditor();
    LutEditor& editor = green->Editor();
    const int before = editor.Recomputations();
    // A left click inside the curve adds a point between the two end points: the count becomes 3,
    // and the new point at index 1 is (100, 80). The curve is recomputed once.
    Press(Qt::LeftButton, 100, 80);
    EXPECT_EQ(editor.Points().Count(), 3);
    EXPECT_EQ(editor.Points().Point(1), (EditPoint{100, 80}));
    EXPECT_EQ(editor.Recomputations(), before + 1);
    const int paints = green->Graph()->Paints();
    // grab() renders through paintEvent. Three paints leave the recomputation count unchanged, so
    // painting only draws the curve that is already there.
    for (int i = 0; i < 3; ++i) green->Graph()->grab();  // renders through paintEvent
    EXPECT_GE(green->Graph()->Paints(), paints + 3);
    EXPECT_EQ(editor.Recomputations(), before + 1);

    // A right click 4 pixels off the added point in each axis removes it, and the count is back to
    // 2.
    Press(Qt::RightButton, 104, 84);
    EXPECT_EQ(editor.Points().Count(), 2);
    // A chord or a modifier does nothing.
    QTest::mousePress(green->Graph(), Qt::LeftButton, Qt::ShiftModifier, QPoint(130, 130));
    EXPECT_EQ(editor.Points().Count(), 2);
}

TEST_F(LutEditorDialog, ButtonsTalkToTheCamera) {
    Start();
    world.window->LutPort().ShowMonochromeEditor();
    // Read sends 32 LUTSG? queries, one for each table entry, and switches to View Mode. Entry 31
    // then holds 4095.
    green->Button(CLUTDlg::kReadId)->click();
    EXPECT_EQ(CountReceived("LUTSG?"), 32);
    EXPECT_EQ(green->ModeText()->text(), QStringLiteral("View Mode"));
    EXPECT_EQ(green->Editor().Value(31), 4095u);
    EXPECT_TRUE(green->isEnabled());
    EXPECT_TRUE(world.window->isEnabled());

    green->Spin()->setValue(5);
    // Convert with the spin box at 5 turns the table into five edit points and returns to Edit
    // Mode.
    green->Button(CLUTDlg::kConvertId)->click();
    EXPECT_EQ(green->Editor().Points().Count(), 5);
    EXPECT_EQ(green->ModeText()->text(), QStringLiteral("Edit Mode"));

    green->Button(CLUTDlg::kWriteId)->click();
    EXPECT_EQ(CountReceived("LUTSG="), 32);
    world.camera->Camera().ClearTranscript();
    // Write All sends 32 lines for each of the red, green and blue tables.
    green->Button(CLUTDlg::kWriteAllId)->click();
    EXPECT_EQ(CountReceived("LUTSR="), 32);
    EXPECT_EQ(CountReceived("LUTSG="), 32);
    EXPECT_EQ(CountReceived("LUTSB="), 32);

    // Clear returns to the two end points.
    green->Button(CLUTDlg::kClearId)->click();
    EXPECT_EQ(green->Editor().Points().Count(), 2);
    EXPECT_EQ(green->Editor().Value(1), 131u);
}

TEST_F(LutEditorDialog, StripFollowsTheOnlineState) {
    Start();
    // The strip picture follows the notifier's online state in every editor, not only the green
    // one.
    world.core->notifier.SetOffline();
    EXPECT_EQ(green->StripPicture(), kPictureOffline);
    world.core->notifier.SetOnline();
    EXPECT_EQ(editors->Editor(kLutBlue)->StripPicture(), kPictureOnline);
}

// A picture of the green editor with a five-point curve for the documentation; only when asked.
TEST_F(LutEditorDialog, Screenshot) {
    const QByteArray dir = qgetenv("ZADIZAVU_LUT_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set ZADIZAVU_LUT_SHOT_DIR to take it";
    Start();
    world.window->LutPort().ShowMonochromeEditor();
    LutEditor& editor = green->Editor();
    // A gamma 0.45 table, turned into five edit points.
    for (int i = 0; i < 32; ++i)
        editor.SetValue(i,
                        std::lround(4095.0 * std::pow(editor.Table().position[i] / 4095.0, 0.45)));
    green->Spin()->setValue(5);
    green->Button(CLUTDlg::kConvertId)->click();
    ASSERT_EQ(editor.Points().Count(), 5);
    QTest::qWait(300);
    const QString folder = QString::fromLocal8Bit(dir);
    ASSERT_TRUE(green->grab().save(QDir(folder).filePath(QStringLiteral("lut-editor-green.png"))));
    // An optional hold keeps the window on screen after the picture is saved.
    const QByteArray hold = qgetenv("ZADIZAVU_LUT_SHOT_HOLD_MS");
    if (!hold.isEmpty()) QTest::qWait(hold.toInt());
}

}  // namespace
}  // namespace zz::test
