// The progress window on Qt: captionless, over its owner, which is disabled while it shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStylePainter>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "gui/ProgressWindow.h"
#include "gui/StillProgressBar.h"
#include "gui/WidgetProgressOwner.h"
#include "platform/CProgressBarDialog.h"

namespace zz::test {
namespace {

struct ProgressFixture : ::testing::Test {
    // Members are built in declaration order, so main exists before owner wraps it, and port
    // exists before progress is built on it. The destroyed callback tells the dialog when its
    // window goes away. The hold function adds up the milliseconds that closing asks for and
    // records the bar position at that moment, so tests can check the wait and what stayed on
    // screen.
    ProgressFixture() : owner(&main), progress(port) {
        port.SetDestroyedCallback([this] { progress.OnWindowDestroyed(); });
        progress.SetHoldFunction([this](int ms) {
            heldMs += ms;
            positionWhileHeld = port.Position();
        });
        // A sized, shown owner gives the tests a frame geometry to centre against and a window to
        // disable and enable again.
        main.resize(600, 400);
        main.show();
    }
    QWidget main;
    WidgetProgressOwner owner;
    ProgressWindow port;
    CProgressBarDialog progress;
    // heldMs adds up every hold. positionWhileHeld stays -1 until a hold runs, so a test can tell
    // that none happened.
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
    // The owner takes no input (it is not greyed, which would repaint every widget and take
    // the Cancel button with it).
    EXPECT_FALSE(owner.IsEnabled());

    progress.SetPosition(42);
    EXPECT_EQ(port.Position(), 42);
    // Positions above the bar's end are clamped: 250 reads back as 100.
    progress.SetPosition(250);
    EXPECT_EQ(port.Position(), 100);

    progress.Close();
    // Closing holds exactly once, for kCloseHoldMs, and only after the bar reads full.
    EXPECT_EQ(heldMs, CProgressBarDialog::kCloseHoldMs);
    EXPECT_EQ(positionWhileHeld, 100) << "the full bar is what stays on screen";
    EXPECT_EQ(port.Window(), nullptr);
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressFixture, EachTransferOpensAtZeroWithItsOwnTextCentredOverItsOwner) {
    progress.Open(owner, "Now, reading camera settings.");
    // A QPointer turns null when its widget is deleted, which is how the test sees that Close
    // destroyed this transfer's window.
    QPointer<QWidget> first = port.Window();
    progress.SetPosition(100);
    progress.Close();
    EXPECT_EQ(port.Window(), nullptr);
    EXPECT_TRUE(first.isNull()) << "a transfer's window goes with it";
    // -1 is what the port reports with no window. An open, empty bar reports 0.
    EXPECT_EQ(port.Position(), -1) << "nothing is shown between transfers";
    QCoreApplication::processEvents();  // idle: the next window is made

    // Moving the owner between transfers checks that centring uses the owner's current frame, not
    // a place kept from the first window.
    main.move(main.pos() + QPoint(40, 30));
    progress.Open(owner, "Now, reading camera setting file.");
    QWidget* window = port.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(port.Position(), 0) << "the bar starts empty, not where the last transfer ended";
    EXPECT_EQ(port.Text(), QStringLiteral("Now, reading camera setting file."));
    // A tolerance of 2 in Manhattan length leaves room for rounding when sizes are halved.
    EXPECT_LE((window->geometry().center() - main.frameGeometry().center()).manhattanLength(), 2)
        << "centred over where the owner is now";
    EXPECT_FALSE(owner.IsEnabled());
    progress.Close();
    EXPECT_TRUE(main.isEnabled());
    QCoreApplication::processEvents();

    // Over another window the progress window belongs to that one.
    QWidget other;
    other.resize(300, 200);
    other.show();
    // A second owner for a separate top-level window. The same dialog and port serve it.
    WidgetProgressOwner otherOwner(&other);
    progress.Open(otherOwner, "Now, Storing camera data.");
    ASSERT_NE(port.Window(), nullptr);
    EXPECT_EQ(port.Window()->parentWidget(), &other);
    EXPECT_EQ(port.Text(), QStringLiteral("Now, Storing camera data."));
    progress.Close();
    EXPECT_TRUE(other.isEnabled());
}

// A window is made ahead of time over an owner, and that owner is then deleted. The dialog must
// not report itself open, and the next Open must build a fresh window parented to main.
TEST_F(ProgressFixture, AnOwnerClosedBetweenTransfersTakesTheNextWindowWithIt) {
    auto other = std::make_unique<QWidget>();
    other->show();
    WidgetProgressOwner otherOwner(other.get());
    progress.Open(otherOwner, "Now, Storing camera data.");
    progress.Close();
    QCoreApplication::processEvents();  // the next window is made over `other`
    // Deleting a QWidget deletes its children, and the prepared progress window is a child of
    // other. The fixture's destroyed callback then reaches the dialog.
    other.reset();
    EXPECT_FALSE(progress.IsOpen());
    progress.Open(owner, "Now, reading camera settings.");
    ASSERT_NE(port.Window(), nullptr);
    EXPECT_EQ(port.Window()->parentWidget(), &main);
    EXPECT_TRUE(port.Window()->isVisible());
    progress.Close();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(ProgressFixture, WhileOpenTheOtherWindowsTakeNoInputAndEscapeCancels) {
    auto* button = new QPushButton(QStringLiteral("Press"), &main);
    auto* field = new QLineEdit(&main);
    field->move(0, 40);
    button->show();
    field->show();
    QWidget other;  // another window of the tool
    auto* otherButton = new QPushButton(QStringLiteral("Other"), &other);
    other.show();
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    QObject::connect(otherButton, &QPushButton::clicked, [&] { ++presses; });
    int cancels = 0;
    port.SetCancelCallback([&] { ++cancels; });
    // Focus is put on field before Open, so the test can check afterwards that the blocked click
    // moved no focus.
    main.activateWindow();
    field->setFocus();

    progress.Open(owner, "Now, reading camera settings.");
    // This field is made after Open, so the blocking must also cover widgets that appear while the
    // window shows.
    auto* otherField = new QLineEdit(&main);
    otherField->move(0, 80);
    otherField->show();
    // As the window system delivers it: to the window first.
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                      otherField->mapTo(&main, otherField->rect().center()));
    EXPECT_EQ(main.focusWidget(), field) << "a click that is dropped moves no focus either";
    // Clicks sent straight to widgets are dropped as well, both in the owner and in the separate
    // top-level window, so presses stays 0.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(otherButton, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("12"));
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(field->text(), QString());
    // Escape is sent to a widget of the owner, not to the progress window, and still reaches the
    // cancel callback.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1) << "Escape stops the transfer";
    // The Cancel button is found only by its object name kCancelObjectName, so renaming it breaks
    // this lookup.
    auto* cancel = port.Window()->findChild<QAbstractButton*>(
        QLatin1String(ProgressWindow::kCancelObjectName));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancels, 2) << "the Cancel button takes clicks";
    progress.Close();

    // After Close, input flows again. One press, the typed 7, and an Escape that no longer cancels
    // (cancels stays 2).
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("7"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
}

// With a child widget as owner, the progress window's parent is the child's top-level window main,
// not the child itself.
TEST_F(ProgressFixture, AChildWidgetFindsItsWindowAsOwner) {
    auto* child = new QWidget(&main);
    WidgetProgressOwner childOwner(child);
    progress.Open(childOwner, "Now, writing camera gamma data.");
    EXPECT_EQ(port.Window()->parentWidget(), &main);
    progress.Close();
}

// Close on a dialog that was never opened asks for no hold and leaves the owner enabled.
TEST_F(ProgressFixture, CloseWithoutOpenDoesNothingAndDoesNotWait) {
    progress.Close();
    EXPECT_EQ(heldMs, 0);
    EXPECT_TRUE(main.isEnabled());
}

// Close enables the owner outright rather than restoring its state from before Open. main starts
// disabled and ends enabled.
TEST_F(ProgressFixture, TheOwnerIsEnabledAfterwardsEvenIfItWasDisabledBefore) {
    main.setEnabled(false);  // by the window lock list, say
    progress.Open(owner, "Now, Storing camera data.");
    progress.Close();
    EXPECT_TRUE(main.isEnabled());
}

// Deleting the window from outside runs the fixture's destroyed callback. The owner is enabled
// again, the dialog reports closed, and the later Close holds nothing.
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
    // The 57 steps come in one burst, with no event processing between them.
    for (int percent = 1; percent <= 57; ++percent) progress.SetPosition(percent);
    // Within a frame of each other the steps may wait, but the last one is never lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.Position() == 57; }, 2000));
    // 58 then 100 come in a burst too, but the full bar must show without waiting, unlike step 57
    // above.
    progress.SetPosition(58);
    progress.SetPosition(100);
    EXPECT_EQ(port.Position(), 100) << "the full bar shows at once";
    progress.Close();
}

// The style's own drawing of the bar as it stands, to hold the kept drawings against.
class StyleDrawnBar : public QProgressBar {
protected:
    // Paints through the style alone. Clearing styleObject keeps the style from tying this bar to
    // an animation, so each grab of the same state draws the same frame.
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
    // Different sizes return the sum of the widths. That is more than any column count can be, so
    // a size mismatch always fails the limit. For example, 300 and 180 wide give 480.
    if (left.size() != right.size()) return left.width() + right.width();
    int columns = 0;
    for (int x = 0; x < left.width(); ++x) {
        for (int y = 0; y < left.height(); ++y) {
            // The break counts a column once, however many of its pixels differ.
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
            // Both bars get the same range, value, size and state, in the same order, for each
            // case.
            bar->setRange(0, 100);
            bar->setValue(c.value);
            bar->resize(c.width, 24);
            bar->setEnabled(c.enabled);
        }
        // At most 8 columns of the 180 to 420 may differ: the rounded end of the fill.
        EXPECT_LE(DifferingColumns(still, drawn), 8)
            << "value " << c.value << ", width " << c.width << (c.enabled ? "" : ", disabled");
    }
}

}  // namespace
}  // namespace zz::test
