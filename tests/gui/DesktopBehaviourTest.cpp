// The desktop tool as a new user meets it: boxes during a transfer in front and active, the wheel
// leaving unfocused controls alone, the factory key sequence typed into no field, --help and
// --version without a display, windows painted before the first connection attempt.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <string>

#include "GuiWorld.h"
#include "command/CommandTable.h"
#include "gui/CTabSheetDialog.h"
#include "gui/ProgressWindow.h"
#include "gui/QtFileChooser.h"
#include "gui/QtMessageSink.h"
#include "gui/WidgetProgressOwner.h"
#include "gui/ZzLineEdit.h"
#include "layouts/ControlIds.h"
#include "platform/CProgressBarDialog.h"
#include "support/BuildDir.h"

namespace zz::test {
namespace {

// What a modal dialog looked like once it was up and active (or when the wait ran out).
struct SeenDialog {
    // Whether the dialog had become the active window, was enabled, its parent, width and title at
    // the moment it was seen.
    bool active = false;
    bool enabled = false;
    QWidget* parent = nullptr;
    int width = 0;
    QString caption;
};

// Runs open (which blocks in a modal dialog) and looks at the dialog once it is the active
// window, then closes it with close.
template <class Dialog>
SeenDialog WatchModal(const std::function<void()>& open,
                      const std::function<void(Dialog*)>& close) {
    // The timer fires inside the modal loop that open runs, every 20 ms; close must end that loop,
    // or open never returns and the test hangs.
    SeenDialog seen;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Modal widgets of another type are ignored and the next tick tries again.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        const bool active = QApplication::activeWindow() == dialog;
        // The dialog gets up to 3000 ms to become active; after that it is recorded as it stands,
        // with active false.
        if (!active && clock.elapsed() < 3000) return;
        // The timer stops before close so it cannot fire again while the dialog closes.
        poll.stop();
        seen = {active, dialog->isEnabled(), dialog->parentWidget(), dialog->width(),
                dialog->windowTitle()};
        close(dialog);
    });
    poll.start();
    open();
    return seen;
}

// A shown and active plain widget plays the main window; port is the progress window that the
// CProgressBarDialog drives, and the sink parents boxes to main by default.
struct TransferFixture : ::testing::Test {
    TransferFixture() : owner(&main), progress(port), sink(QStringLiteral("Tool")) {
        // When the progress window is destroyed, the progress dialog is told so it drops its
        // reference to the window.
        port.SetDestroyedCallback([this] { progress.OnWindowDestroyed(); });
        progress.SetHoldFunction([](int) {});
        sink.SetDefaultOwner(&main);
        main.resize(640, 480);
        main.show();
        QApplication::setActiveWindow(&main);
        QCoreApplication::processEvents();
    }
    // The destructor body runs before any member is destroyed, so the progress window is closed
    // while its owner and port still exist.
    ~TransferFixture() override { progress.Close(); }
    QWidget main;
    WidgetProgressOwner owner;
    ProgressWindow port;
    CProgressBarDialog progress;
    QtMessageSink sink;
};

TEST_F(TransferFixture, TheProgressWindowBelongsToItsOwnerAndIsNotAboveEverything) {
    progress.Open(owner, "Now, Storing camera data.");
    QWidget* window = port.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &main);
    // The progress window is a child of main and not a stay-on-top window, so it cannot cover
    // other applications.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle());
}

TEST_F(TransferFixture, ABoxOpenedDuringATransferIsInFrontOfTheProgressWindowAndActive) {
    progress.Open(owner, "Now, Storing camera data.");
    ASSERT_NE(port.Window(), nullptr);
    QString text;
    // The box is shown while the progress window is open and clicked away once it is seen.
    const SeenDialog seen = WatchModal<QMessageBox>(
        [&] { sink.Show("Completed to store current setting data!", "", MsgIcon::Information); },
        [&](QMessageBox* box) {
            text = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
    EXPECT_EQ(text, QStringLiteral("Completed to store current setting data!"));
    EXPECT_TRUE(seen.active) << "the box has the keyboard, not the progress window";
    EXPECT_TRUE(seen.enabled) << "the box can be clicked although the owner is disabled";
    EXPECT_EQ(seen.parent, port.Window()) << "owned by the progress window, so kept above it";
}

TEST_F(TransferFixture, AQuestionDuringATransferIsAnsweredFromItsOwnBox) {
    progress.Open(owner, "Now, reading camera setting file.");
    MsgAnswer answer = MsgAnswer::Yes;
    // The answer starts as Yes, so No can only come from the click on the box.
    const SeenDialog seen = WatchModal<QMessageBox>(
        [&] { answer = sink.Show("Replace it?", "Confirm", MsgIcon::Question, MsgButtons::YesNo); },
        [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); });
    EXPECT_TRUE(seen.active);
    EXPECT_EQ(seen.parent, port.Window());
    EXPECT_EQ(answer, MsgAnswer::No);
}

TEST_F(TransferFixture, AFileDialogDuringATransferIsInFrontOfTheProgressWindow) {
    QtFileChooser chooser(&main);
    progress.Open(owner, "Now, reading camera setting file.");
    // Starting with a non-empty value shows that the rejected dialog, not the initial value,
    // produced nullopt.
    std::optional<std::string> chosen = std::string("unset");
    const SeenDialog seen = WatchModal<QFileDialog>(
        [&] {
            chosen = chooser.ChooseOpen(
                {QDir::tempPath().toStdString() + "/*.cam", "cam", "Camera setting data (*.cam)"});
        },
        [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(seen.parent, port.Window());
    EXPECT_TRUE(seen.enabled);
    EXPECT_EQ(chosen, std::nullopt);
}

// With no progress window open, a box is parented to the active window, main.
TEST_F(TransferFixture, WithoutATransferABoxBelongsToTheActiveWindow) {
    const SeenDialog seen =
        WatchModal<QMessageBox>([&] { sink.Show("Selected invalid area !", "", MsgIcon::Error); },
                                [](QMessageBox* box) { box->accept(); });
    EXPECT_EQ(seen.parent, &main);
    EXPECT_TRUE(seen.active);
}

// Each box must be at least 100 pixels wider than its caption measured in the title-bar font, so
// the caption is not cut off.
TEST_F(TransferFixture, BoxesAreWideEnoughForTheirCaption) {
    struct Case {
        std::string text, caption;
    };
    const Case cases[] = {
        {"Timeout!", "Communication Error<1>"},
        {"OK", "A caption much longer than the message it stands over, as some are"},
        {"Failed to initialize!", ""},  // the application title
    };
    for (const Case& c : cases) {
        const SeenDialog seen =
            WatchModal<QMessageBox>([&] { sink.Show(c.text, c.caption, MsgIcon::Warning); },
                                    [](QMessageBox* box) { box->accept(); });
        // The caption is measured as seen, so for the empty case the width is checked against the
        // title the box actually showed.
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        EXPECT_GE(seen.width, metrics.horizontalAdvance(seen.caption) + 100)
            << "caption \"" << seen.caption.toStdString() << "\"";
    }
}

// ---- the wheel ------------------------------------------------------------------------------

// A wheel notch (down) over the widget, delivered to its window as the window system does.
void WheelOver(QWidget* widget) {
    // The event goes to the top-level QWindow with a position relative to that window, so Qt
    // routes it to the widget under the cursor as it does for real input.
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPointF local = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
}

// A line counts when it begins with the mnemonic followed by "="; rfind at position 0 is a prefix
// test.
bool SentFor(const GuiWorld& world, const std::string& mnemonic) {
    for (const std::string& line : world.Received())
        if (line.rfind(mnemonic + "=", 0) == 0) return true;
    return false;
}

// Without focus, a wheel notch over the exposure-mode list must neither change it nor send "EM=";
// once the list has the focus, the same notch selects the next entry and sends it.
TEST(Wheel, OverAnUnfocusedDropDownScrollsThePageAndSendsNothing) {
    // Exposure mode: enabled after the start-up reload (trigger mode waits for a timed exposure).
    GuiWorld world;
    world.StartSimulated(0, 0);
    CZadiZavuDlg& window = *world.window;
    QApplication::setActiveWindow(&window);
    auto* list = qobject_cast<QComboBox*>(window.ControlWidget(ctl::kExposureMode));
    ASSERT_NE(list, nullptr);
    // Show the page that holds the list, with the list in view.
    CTabSheetDialog* page = nullptr;
    // The loop keeps the page whose descendants include the list.
    for (CTabSheetDialog* p : window.Pages())
        if (p->isAncestorOf(list)) page = p;
    ASSERT_NE(page, nullptr);
    window.PageStack()->setCurrentWidget(page);
    page->ScrollArea()->ensureWidgetVisible(list);
    QCoreApplication::processEvents();
    const std::string mnemonic =
        CommandTable::GetMnemonic(world.core->table.ToCmdId(ctl::kExposureMode));
    ASSERT_EQ(mnemonic, "EM");
    ASSERT_TRUE(list->isEnabled());

    EXPECT_NE(list->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus)
        << "a wheel notch must not give the list the focus";
    const int before = list->currentIndex();
    // The list must have an entry after the current one, so the later step to before + 1 is
    // possible.
    ASSERT_LT(before, list->count() - 1);
    QScrollBar* bar = page->ScrollArea()->verticalScrollBar();
    const int scrolled = bar->value();
    world.camera->Camera().ClearTranscript();
    WheelOver(list);
    EXPECT_FALSE(list->hasFocus());
    EXPECT_EQ(list->currentIndex(), before);
    EXPECT_FALSE(SentFor(world, mnemonic));
    // The page can only scroll if its scroll bar is not already at the bottom.
    if (scrolled < bar->maximum()) {
        EXPECT_GT(bar->value(), scrolled) << "the page scrolls instead";
    }

    // Other windows of the tool (editors, dialogs) may have taken the activation meanwhile.
    QApplication::setActiveWindow(list->window());
    // Focus is given explicitly; the wheel must not have given it.
    list->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    WheelOver(list);
    EXPECT_EQ(list->currentIndex(), before + 1);
    EXPECT_TRUE(world.ReceivedLine(mnemonic + "=" + std::to_string(before + 1)));
}

// ---- the factory key sequence ---------------------------------------------------------------

TEST(FactoryKeySequenceInput, TheLettersNeverReachTheFocusedField) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    CZadiZavuDlg& window = *world.window;
    QApplication::setActiveWindow(&window);
    // A number field on the page shown first.
    ZzLineEdit* field = nullptr;
    // The field chosen is the first visible, enabled, writable one with a spinner, so it has a
    // mnemonic it could send.
    for (ZzLineEdit* f : window.Pages().front()->findChildren<ZzLineEdit*>())
        if (f->isVisible() && f->isEnabled() && !f->isReadOnly() && f->SpinnerId() != 0) {
            field = f;
            break;
        }
    ASSERT_NE(field, nullptr);
    const std::string mnemonic =
        CommandTable::GetMnemonic(world.core->table.ToCmdId(field->CtrlId()));
    ASSERT_FALSE(mnemonic.empty());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    const QString text = field->text();
    world.camera->Camera().ClearTranscript();

    const std::string code = world.core->settings.FactoryAccessCode();
    // Ctrl+Shift+F12 starts the sequence; each character of the access code is then typed into the
    // focused field, whose text must not change.
    QTest::keyClick(field, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    for (char c : code) {
        QTest::keyClick(field, static_cast<Qt::Key>(c));
        EXPECT_EQ(field->text(), text) << "after " << c;
    }
    EXPECT_TRUE(world.core->factoryMode.IsOn()) << "the sequence still toggles the mode";
    // The page went away with the new layout; leaving the field commits nothing new.
    field->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), text);
    EXPECT_FALSE(SentFor(world, mnemonic));
}

// A digit typed right after the chord breaks the sequence: it appears in the field and the
// sequence is no longer armed.
TEST(FactoryKeySequenceInput, AKeyThatBreaksTheSequenceIsTypedAsUsual) {
    GuiWorld world;
    world.StartSimulated(0, 0);
    QApplication::setActiveWindow(world.window.get());
    ZzLineEdit* field = nullptr;
    for (ZzLineEdit* f : world.window->Pages().front()->findChildren<ZzLineEdit*>())
        if (f->isVisible() && f->isEnabled() && !f->isReadOnly()) {
            field = f;
            break;
        }
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->clear();
    const std::string code = world.core->settings.FactoryAccessCode();
    QTest::keyClick(field, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    EXPECT_FALSE(world.window->KeySequenceArmed());
}

// ---- start-up -------------------------------------------------------------------------------

// Notes whether the main window had been painted when the first message came.
class PaintWatchingSink : public RecordingMessageSink {
public:
    // Only the first message records the paint count; later messages keep it.
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons) override {
        if (paintedAtFirstMessage < 0) paintedAtFirstMessage = paints;
        return RecordingMessageSink::Show(text, caption, icon, buttons);
    }
    int paints = 0;
    int paintedAtFirstMessage = -1;
};

class PaintCounter : public QObject {
public:
    PaintCounter(QWidget& window, int& count) : window_(window), count_(count) {}
    // Counts paint events of any widget whose top-level window is the watched window; returning
    // false lets every event go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_)
            ++count_;
        return false;
    }

private:
    QWidget& window_;
    int& count_;
};

// The core starts in COM mode on a device path that does not exist, and the paint filter watches
// the whole application only while InitDialog runs.
TEST(StartUpPaint, TheWindowIsDrawnBeforeTheFirstConnectionAttempt) {
    QTemporaryDir dir;
    PaintWatchingSink sink;
    QtEventPump pump;
    Core core(dir.filePath(QStringLiteral("zadizavu.conf")).toStdString(), sink, pump);
    // A port that cannot be opened: the attempt ends in "Failed to initialize!".
    core.channel.SetDeviceOverride(dir.filePath(QStringLiteral("no-such-device")).toStdString());
    core.channel.SetModeOnly(kModeCom);
    CZadiZavuDlg window(core);
    PaintCounter counter(window, sink.paints);
    qApp->installEventFilter(&counter);
    window.InitDialog();
    qApp->removeEventFilter(&counter);
    ASSERT_TRUE(sink.Contains("Failed to initialize!"));
    // A count above zero means the window had been painted before the failure message was shown.
    EXPECT_GT(sink.paintedAtFirstMessage, 0);
}

// ---- the command line without a display -----------------------------------------------------

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    struct Case {
        const char* argument;
        const char* expected;
    };
    // The version literal is joined with the surrounding string literals at compile time, so the
    // exact first line is checked.
    const Case cases[] = {{"--version", "zadizavu " ZADIZAVU_VERSION "\n"},
                          {"--help", "Usage: zadizavu"},
                          {"-h", "Usage: zadizavu"}};
    const QString program =
        QString::fromStdString((BuildDir() / "src" / "gui" / "zadizavu").string());
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the display variables removed no window system can be reached, so these options must
    // print and exit 0 without one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    for (const Case& c : cases) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {QString::fromLatin1(c.argument)});
        // Each run gets 30 seconds to finish before the test fails.
        ASSERT_TRUE(process.waitForFinished(30000)) << c.argument;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(process.exitCode(), 0) << c.argument;
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QString::fromLatin1(c.expected))) << out.toStdString();
    }
}

}  // namespace
}  // namespace zz::test
