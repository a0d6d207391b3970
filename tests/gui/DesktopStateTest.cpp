// What the window shows at a glance and keeps between runs: the status text, the tooltips, the
// tab bar from the first paint, the geometry and file folders after a restart; and moving
// through a field or an empty page area doing nothing the user did not ask for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "GuiWorld.h"
#include "binding/SettingsReloader.h"
#include "command/CommandTable.h"
#include "gui/CTabSheetDialog.h"
#include "gui/CTerminalDialog.h"
#include "gui/CameraFileActions.h"
#include "gui/SpinArrows.h"
#include "layouts/ControlIds.h"
#include "support/QueuedFileChooser.h"

namespace zz::test {
namespace {

// Reads the label afresh on each call, so a caller that polls it, as the hang-up check does, sees
// later updates rather than a copy taken once.
QString StatusText(GuiWorld& world) { return world.window->StatusText()->text(); }

TEST(DesktopState, StatusTextNamesPortModelIdAndStateAndGoesOfflineOnAHangUp) {
    GuiWorld world;
    world.camera = std::make_unique<sim::SimulatedPort>(1);
    // Both lines are evaluated on the simulated camera before Start, so the values are already in
    // place when the window first reads the camera during initialisation.
    world.camera->Camera().Evaluate("ULCK=1515870810");
    world.camera->Camera().Evaluate("ID=LINE300007");
    world.Start(world.camera->DevicePath());

    const QString text = StatusText(world);
    const QString port = QString::fromStdString(world.camera->DevicePath());
    // The port path leads the text. The later checks only test for substrings, so the order of the
    // parts after the port is not pinned.
    EXPECT_TRUE(text.startsWith(port)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QR-240X-HSLK"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ID LINE300007"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Online"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Last error"))) << text.toStdString();

    // A refused write is the last error.
    sim::Fault refuse;
    // The fault makes the simulated camera answer the exact line "FGA=250" with "ERR Busy". Type
    // still returns true, so a refusal by the camera does not fail Type itself; it surfaces only
    // in the status text.
    refuse.kind = sim::FaultKind::kError;
    refuse.mnemonic = "FGA=250";
    refuse.text = "ERR Busy";
    world.camera->Camera().SetFault(refuse);
    std::string error;
    ASSERT_TRUE(world.window->Actions().Type(ctl::kGainAnalogAll, "250", error)) << error;
    // The expected suffix shows the format: the line sent, the word "refused", then the camera's
    // reply text.
    EXPECT_TRUE(
        StatusText(world).endsWith(QStringLiteral("Last error: FGA=250: refused: ERR Busy")))
        << StatusText(world).toStdString();

    // The camera goes away: Offline without any further request.
    world.camera->Camera().ClearFaults();
    // Destroying the simulated port is the hang-up; nothing tells the window directly. qWaitFor
    // keeps processing events for up to 5000 ms until the status says Offline.
    world.camera.reset();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return StatusText(world).contains(QStringLiteral("Offline")); }, 5000))
        << StatusText(world).toStdString();
    // After going offline the status still starts with the device path it lost.
    EXPECT_TRUE(StatusText(world).startsWith(port)) << StatusText(world).toStdString();
}

TEST(DesktopState, ControlsTellTheirLabelCommandRangeAndUnit) {
    GuiWorld world;
    world.StartSimulated(0);
    struct Case {
        int id;
        const char* tip;
    };
    // The two exposure entries, the field and its spin arrows, share one tooltip. Lines run label
    // with unit, then Command, then Range with unit where one is shown; Trigger Mode has no Range
    // line.
    const Case cases[] = {
        {ctl::kExposureTimeCommon,
         "Exposure Time: Common (us)\nCommand: PE\nRange: 1 .. 8000000 us"},
        {ctl::kExposureTimeCommonSpin,
         "Exposure Time: Common (us)\nCommand: PE\nRange: 1 .. 8000000 us"},
        {ctl::kGainAnalogAll, "Gain: Analog All\nCommand: FGA\nRange: 100 .. 800"},
        {ctl::kTriggerMode, "Trigger: Mode\nCommand: TM"},
    };
    for (const Case& c : cases) {
        QWidget* widget = world.window->ControlWidget(c.id);
        ASSERT_NE(widget, nullptr) << c.id;
        EXPECT_EQ(widget->toolTip().toStdString(), c.tip) << c.id;
    }
    // Every page control bound to a command names it (rows whose command has no mnemonic do
    // not make one up), and says what it is.
    int named = 0;
    // Walks every binding row in the core's table and skips rows with no widget on the window, so
    // only controls the window shows are checked.
    for (int row = 0; row < world.core->table.RowCount(); ++row) {
        const ControlBinding& binding = world.core->table.Row(row);
        QWidget* widget = world.window->ControlWidget(binding.ctrlId);
        if (widget == nullptr) continue;
        const std::string mnemonic = CommandTable::GetMnemonic(binding.cmdId);
        const QString tip = widget->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << binding.ctrlId;
        if (mnemonic.empty()) {
            EXPECT_FALSE(tip.contains(QStringLiteral("Command:"))) << binding.ctrlId;
        } else {
            ++named;
            // The leading newline requires the Command part to start its own line after the label.
            EXPECT_TRUE(tip.contains(QString::fromStdString("\nCommand: " + mnemonic)))
                << binding.ctrlId << ": " << tip.toStdString();
        }
    }
    // The lower bound keeps the loop from passing trivially when few or no rows map to widgets.
    EXPECT_GT(named, 250);
}

TEST(DesktopState, GeometryAndFileFoldersComeBackAfterARestart) {
    GuiWorld world;
    // These folders vanish with the QTemporaryDir. The settings file lives in GuiWorld's own
    // temporary directory, which survives Stop and Start, so the second start reads what the first
    // run wrote.
    QTemporaryDir files;
    const QString camFolder = QDir(files.path()).filePath(QStringLiteral("cams"));
    const QString commandFolder = QDir(files.path()).filePath(QStringLiteral("commands"));
    QDir().mkpath(camFolder);
    QDir().mkpath(commandFolder);
    const std::string commandFile =
        QDir(commandFolder).filePath(QStringLiteral("c.txt")).toStdString();
    // A real file with one CR LF terminated line is written for the terminal's read to open.
    std::ofstream(commandFile) << "GA?\r\n";

    QRect placed;
    {
        world.StartSimulated(0);
        // The geometry is read back after events are processed, because the platform may adjust
        // the requested rect. The restart is compared with what was actually placed.
        world.window->setGeometry(37, 41, 700, 480);
        QCoreApplication::processEvents();
        placed = world.window->geometry();
        QueuedFileChooser chooser;
        // The chooser and the file actions live inside the block, so they are destroyed before
        // Stop destroys the window.
        CameraFileActions actions(*world.window, &chooser);
        // The chooser hands out queued answers. This one is the .cam path that Save All Data
        // receives; the command file is queued next for the terminal's read.
        chooser.answers = {QDir(camFolder).filePath(QStringLiteral("a.cam")).toStdString()};
        world.window->MenuAction(CZadiZavuDlg::kCmdSaveAllData)->trigger();
        auto* terminal = world.window->findChild<CTerminalDialog*>();
        ASSERT_NE(terminal, nullptr);
        terminal->SetFileChooser(&chooser);
        chooser.answers = {commandFile};
        terminal->OnRead();
        // Detaching the chooser keeps the terminal from pointing at it once the block ends.
        terminal->SetFileChooser(nullptr);
        world.window->CloseWithoutAsking();
    }
    world.Stop();
    world.StartSimulated(0);
    // Exact equality with the rect read back in the first run.
    EXPECT_EQ(world.window->geometry(), placed);

    // This chooser is given no answers; only the requests it receives are checked.
    QueuedFileChooser chooser;
    CameraFileActions actions(*world.window, &chooser);
    world.window->MenuAction(CZadiZavuDlg::kCmdOpen)->trigger();
    auto* terminal = world.window->findChild<CTerminalDialog*>();
    ASSERT_NE(terminal, nullptr);
    terminal->SetFileChooser(&chooser);
    terminal->OnRead();
    terminal->SetFileChooser(nullptr);
    // Two requests, in order: Open, then the terminal read.
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].defaultName, camFolder.toStdString() + "/*.cam");
    EXPECT_EQ(chooser.requests[1].defaultName, commandFolder.toStdString() + "/*");

    // The keys are added beside the ten values, in the file's own format.
    QFile settings(QString::fromStdString(world.SettingsPath()));
    // Each key is quoted and followed by ="; the check stops at the value's opening quote, so the
    // stored values themselves are not pinned.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(settings.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("\"Window Geometry.CZadiZavuDlg\"=\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("\"Command File Path\"=\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("\"Camera File Path\"=\"")));
}

TEST(DesktopState, MovingThroughAFieldWithAnOutOfRangeCameraValueSendsNothing) {
    GuiWorld world;
    world.camera = std::make_unique<sim::SimulatedPort>(0);
    world.camera->Camera().Evaluate("EM=1");  // timed: the exposure time field is live
    sim::Fault zero;
    zero.kind = sim::FaultKind::kError;  // the camera reports PE=0, below the field's range
    zero.mnemonic = "PE";
    zero.text = "PE=0";
    // The fault is set before Start so the window's first read of PE gets "PE=0". It is then
    // cleared and the transcript emptied, so only what the key presses cause is recorded.
    world.camera->Camera().SetFault(zero);
    world.Start(world.camera->DevicePath());
    world.camera->Camera().ClearFaults();
    world.camera->Camera().ClearTranscript();

    auto* field = qobject_cast<QLineEdit*>(world.window->ControlWidget(ctl::kExposureTimeCommon));
    ASSERT_NE(field, nullptr);
    // The field shows the out-of-range value as read, unchanged.
    ASSERT_EQ(field->text(), QStringLiteral("0"));
    ASSERT_TRUE(field->isEnabled());
    world.window->activateWindow();
    field->setFocus(Qt::TabFocusReason);
    // Tab out, Backtab back in, then Tab out again: the field is left twice with its text still
    // "0". Neither exit may send anything or replace the text with an in-range value.
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), field);
    // The front() after << is evaluated only when the expectation fails, that is, only when the
    // list is not empty.
    EXPECT_TRUE(world.Received().empty()) << world.Received().front();
    EXPECT_EQ(field->text(), QStringLiteral("0"));

    // A changed text is sent when the field is left.
    field->setFocus(Qt::TabFocusReason);
    // Selecting all makes the typed 700 replace the 0 instead of appending to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("700"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(world.ReceivedLine("PE=700"));
}

TEST(DesktopState, AnEmptyPageAreaTakesNoFocusAndEscapeThereEndsNothing) {
    GuiWorld world;
    world.StartSimulated(0);
    // Startup messages are cleared so that only ones raised by the click or Escape count.
    world.sink.Clear();
    auto* page = qobject_cast<CTabSheetDialog*>(world.window->PageStack()->currentWidget());
    ASSERT_NE(page, nullptr);
    auto* gain = world.window->ControlWidget(ctl::kGainAnalogAll);
    gain->setFocus();
    // The viewport is the scroll area's background. The click lands 3 px inside its bottom-right
    // corner, a spot the test treats as empty page area.
    QWidget* empty = page->ScrollArea()->viewport();
    QTest::mouseClick(empty, Qt::LeftButton, Qt::NoModifier,
                      QPoint(empty->width() - 3, empty->height() - 3));
    // Focus stays on the gain field the test placed it on.
    EXPECT_EQ(QApplication::focusWidget(), gain);
    // Escape wherever the page itself receives it.
    for (QWidget* target : {static_cast<QWidget*>(page), static_cast<QWidget*>(page->ScrollArea()),
                            page->ScrollArea()->widget()})
        QTest::keyClick(target, Qt::Key_Escape);
    // No message was raised and the window is still shown, so Escape neither prompted nor closed
    // anything.
    EXPECT_TRUE(world.sink.messages.empty());
    EXPECT_TRUE(world.window->isVisible());
}

TEST(DesktopState, TheTabBarIsThereBeforeTheFirstReload) {
    GuiWorld world;
    // The value -1 marks "not read yet", so only the first row callback records the count.
    int tabsAtFirstRead = -1;
    // beforeInit runs after construction and before InitDialog, so the observer is set before the
    // first reload reports any row.
    world.beforeInit = [&](CZadiZavuDlg& window) {
        // The observer's three arguments are ignored; w holds the window's address for the lambda.
        window.Reloader().SetRowObserver([&, w = &window](int, bool, int) {
            if (tabsAtFirstRead < 0) tabsAtFirstRead = w->TabBar()->count();
        });
    };
    world.StartSimulated(0);
    // Five tabs at the first row callback and five afterwards: the tab bar is complete before the
    // reload starts.
    EXPECT_EQ(tabsAtFirstRead, 5);
    EXPECT_EQ(world.window->TabBar()->count(), 5);
}

TEST(DesktopState, AnUnsupportedModelIsToldOnceAtStart) {
    GuiWorld world;
    world.StartSimulated(3);
    // Model 3's text is "QR-999X-TEST". A count of exactly 1 means later reads during startup do
    // not repeat the notice.
    EXPECT_EQ(world.CountMessages("Unsupported model: \"QR-999X-TEST\""), 1);
}

TEST(DesktopState, TheSupportedRateTextIsShownWhole) {
    GuiWorld world;
    world.StartSimulated(0, 1);
    auto* field =
        qobject_cast<QLineEdit*>(world.window->ControlWidget(ctl::kSupportedBaudRateMaxRate));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->text(), QStringLiteral("BaudRateMax 921600"));
    // Selecting the tab named "Factory A" is what should make the field visible. If no tab has
    // that name the loop changes nothing, and the visibility assert below fails.
    for (int i = 0; i < world.window->TabBar()->count(); ++i)
        if (world.window->TabBar()->tabText(i) == QStringLiteral("Factory A"))
            world.window->TabBar()->setCurrentIndex(i);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->isVisible());
    // The field must fit the whole text's advance in its own font plus 8 px. For example, a text
    // advance of 130 px needs a width of at least 138.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 8);
}

}  // namespace
}  // namespace zz::test
