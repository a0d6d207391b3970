// The progress window on Qt: captionless, over its owner, which is disabled while it shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QProgressBar>
#include <QStylePainter>
#include <QTest>
#include <QWidget>

#include "gui/ProgressWindow.h"
#include "gui/StillProgressBar.h"
#include "gui/WidgetProgressOwner.h"
#include "platform/CProgressBarDialog.h"

namespace zz::test {
namespace {

struct ProgressFixture : ::testing::Test {
    ProgressFixture() : owner(&main), progress(port) {
        port.SetDestroyedCallback([this] { progress.OnWindowDestroyed(); });
        progress.SetHoldFunction([this](int ms) {
            heldMs += ms;
            positionWhileHeld = port.Position();
        });
        main.resize(600, 400);
        main.show();
    }
    QWidget main;
    WidgetProgressOwner owner;
    ProgressWindow port;
    CProgressBarDialog progress;
    int heldMs = 0;
    int positionWhileHeld = -1;
};

TEST_F(ProgressFixture, OpenShowsACaptionlessWindowAndDisablesTheOwner) {
    progress.Open(owner, "Now, reading camera settings.");
    ASSERT_NE(port.Window(), nullptr);
    EXPECT_TRUE(port.Window()->isVisible());
    EXPECT_TRUE(port.Window()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(port.Text(), QStringLiteral("Now, reading camera settings."));
    EXPECT_EQ(port.Position(), 0);
    // The owner takes no input: the progress window is modal over it (not greyed, which would
    // repaint every widget and take the Cancel button with it).
    EXPECT_FALSE(owner.IsEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), port.Window());

    progress.SetPosition(42);
    EXPECT_EQ(port.Position(), 42);
    progress.SetPosition(250);
    EXPECT_EQ(port.Position(), 100);

    progress.Close();
    EXPECT_EQ(heldMs, CProgressBarDialog::kCloseHoldMs);
    EXPECT_EQ(positionWhileHeld, 100) << "the full bar is what stays on screen";
    EXPECT_EQ(port.Window(), nullptr);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressFixture, AChildWidgetFindsItsWindowAsOwner) {
    auto* child = new QWidget(&main);
    WidgetProgressOwner childOwner(child);
    progress.Open(childOwner, "Now, writing camera gamma data.");
    EXPECT_EQ(port.Window()->parentWidget(), &main);
    EXPECT_EQ(QApplication::activeModalWidget(), port.Window());
    progress.Close();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProgressFixture, CloseWithoutOpenDoesNothingAndDoesNotWait) {
    progress.Close();
    EXPECT_EQ(heldMs, 0);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressFixture, TheOwnerIsEnabledAfterwardsEvenIfItWasDisabledBefore) {
    main.setEnabled(false);  // by the window lock list, say
    progress.Open(owner, "Now, Storing camera data.");
    progress.Close();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressFixture, AWindowDestroyedFromOutsideStillEnablesTheOwner) {
    progress.Open(owner, "Now, reading camera setting file.");
    delete port.Window();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(progress.IsOpen());
    progress.Close();
    EXPECT_EQ(heldMs, 0);
}

TEST_F(ProgressFixture, StepsFasterThanAFrameEndShowingTheLastOne) {
    progress.Open(owner, "Now, reading camera settings.");
    for (int percent = 1; percent <= 57; ++percent) progress.SetPosition(percent);
    // Within a frame of each other the steps may wait, but the last one is never lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.Position() == 57; }, 2000));
    progress.SetPosition(58);
    progress.SetPosition(100);
    EXPECT_EQ(port.Position(), 100) << "the full bar shows at once";
    progress.Close();
}

// The style's own drawing of the bar as it stands, to hold the kept drawings against.
class StyleDrawnBar : public QProgressBar {
protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.styleObject = nullptr;
        painter.drawControl(QStyle::CE_ProgressBar, option);
    }
};

// Columns in which the two bars' pictures differ.
int DifferingColumns(QProgressBar& a, QProgressBar& b) {
    const QImage left = a.grab().toImage();
    const QImage right = b.grab().toImage();
    if (left.size() != right.size()) return left.width() + right.width();
    int columns = 0;
    for (int x = 0; x < left.width(); ++x) {
        for (int y = 0; y < left.height(); ++y) {
            if (left.pixel(x, y) != right.pixel(x, y)) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(StillProgressBar, LooksAsTheStyleDrawsItAfterEveryMoveResizeAndStateChange) {
    StillProgressBar still;
    StyleDrawnBar drawn;
    struct Case {
        int value;
        int width;
        bool enabled;
    };
    // The kept drawings are made again for a new size and a new state; only the end of the fill
    // (the style rounds it) may differ by a few columns.
    const Case cases[] = {{0, 300, true},   {1, 300, true},  {45, 300, true},  {99, 300, true},
                          {100, 300, true}, {45, 180, true}, {70, 180, false}, {100, 420, false}};
    for (const Case& c : cases) {
        for (QProgressBar* bar :
             {static_cast<QProgressBar*>(&still), static_cast<QProgressBar*>(&drawn)}) {
            bar->setRange(0, 100);
            bar->setValue(c.value);
            bar->resize(c.width, 24);
            bar->setEnabled(c.enabled);
        }
        EXPECT_LE(DifferingColumns(still, drawn), 8)
            << "value " << c.value << ", width " << c.width << (c.enabled ? "" : ", disabled");
    }
}

}  // namespace
}  // namespace zz::test
