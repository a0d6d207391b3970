// The tool on a real X server with a window manager (tests/gui/real-desktop.sh starts both):
// what the stacking of windows looks like to a user, checked with the pointer. Skipped on the
// offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <memory>

#include "binding/Core.h"
#include "gui/CCommunicationDialog.h"
#include "gui/CZadiZavuDlg.h"
#include "gui/CameraFileActions.h"
#include "gui/DialogParent.h"
#include "gui/QtEventPump.h"
#include "gui/QtMessageSink.h"
#include "layouts/ControlIds.h"
#include "sim/SimulatedPort.h"

namespace zz::test {
namespace {

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs a helper program; its standard output.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The X window under the pointer after moving it to the point, as xdotool sees it.
unsigned long WindowAt(const QPoint& point) {
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(point.x()), QString::number(point.y())});
    const QString shell = RunTool(QStringLiteral("xdotool"),
                                  {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    for (const QString& line : shell.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("WINDOW="))) return line.mid(7).toULong();
    return 0;
}

// Whether the window the pointer is over at the point is the given one or the window
// manager's frame around it.
bool PointerOver(const QPoint& point, WId window) {
    const unsigned long under = WindowAt(point);
    if (under == window) return true;
    const QString tree =
        RunTool(QStringLiteral("xwininfo"),
                {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(under)});
    return tree.contains(QStringLiteral("0x") + QString::number(window, 16) + QLatin1Char(' '));
}

// The tool's core on a simulated camera's pseudo-terminal, on the real X server only.
class RealDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("ZADIZAVU_REAL_DESKTOP"))
            GTEST_SKIP() << "runs on a real X server through tests/gui/real-desktop.sh";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    // A camera of the model and the core on its COM port.
    void Start(int model) {
        camera = std::make_unique<sim::SimulatedPort>(model);
        ASSERT_FALSE(camera->DevicePath().empty());
        core = std::make_unique<Core>(dir.filePath(QStringLiteral("zadizavu.conf")).toStdString(),
                                      sink, pump);
        core->channel.SetDeviceOverride(camera->DevicePath());
        core->channel.SetModeOnly(kModeCom);
    }
    // The whole screen as name in ZADIZAVU_SCREENSHOT_DIR, when that is set, for a look.
    static void Screenshot(const QString& name) {
        const QString shots = qEnvironmentVariable("ZADIZAVU_SCREENSHOT_DIR");
        if (shots.isEmpty()) return;
        QDir().mkpath(shots);
        RunTool(QStringLiteral("import"),
                {QStringLiteral("-window"), QStringLiteral("root"), QDir(shots).filePath(name)});
    }

    QTemporaryDir dir;
    QtMessageSink sink{QStringLiteral("QR-880X-SLK Control Tool")};
    QtEventPump pump;
    std::unique_ptr<sim::SimulatedPort> camera;
    std::unique_ptr<Core> core;
};

struct Observed {
    bool seen = false;
    QString text;
    bool overlaps = false;
    bool boxInFront = false;
    bool closedByClick = false;
};

TEST_F(RealDesktop, TheStoreCompletionBoxIsReadableAndClickableAboveTheProgressWindow) {
    ASSERT_NO_FATAL_FAILURE(Start(0));
    CZadiZavuDlg window(*core);
    window.resize(1000, 640);
    sink.SetDefaultOwner(&window);
    CameraFileActions files(window);
    CCommunicationDialog comm(window, &files);
    window.SetCommunicationDialog(&comm);
    window.InitDialog();
    Settle(800);

    auto* userSet = qobject_cast<QComboBox*>(comm.Control(CCommunicationDialog::kUserSetId));
    auto* store = qobject_cast<QPushButton*>(comm.Control(CCommunicationDialog::kStoreId));
    ASSERT_TRUE(userSet && store);
    comm.raise();
    comm.activateWindow();
    userSet->setCurrentIndex(1);
    Settle(300);
    ASSERT_TRUE(store->isEnabled());

    Observed seen;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* progress = ShowingProgressWindow();
        if (!box || !progress || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        poll.stop();
        Settle(700);  // the window manager has placed and drawn everything
        seen.seen = true;
        seen.text = box->text();
        const QRect overlap = box->frameGeometry() & progress->frameGeometry();
        seen.overlaps = !overlap.isEmpty();
        if (seen.overlaps) seen.boxInFront = PointerOver(overlap.center(), box->winId());
        Screenshot(QStringLiteral("store-completed-above-progress.png"));
        // The user clicks OK.
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        const QPoint target = ok->mapToGlobal(ok->rect().center());
        QPointer<QMessageBox> alive(box);
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(target.x()),
                 QString::number(target.y()), QStringLiteral("click"), QStringLiteral("1")});
        QElapsedTimer clock;
        clock.start();
        while (alive && alive->isVisible() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        seen.closedByClick = !alive || !alive->isVisible();
        if (alive && alive->isVisible()) alive->accept();  // do not hang on a failure
    });
    poll.start();
    store->click();
    poll.stop();

    ASSERT_TRUE(seen.seen) << "no box over the progress window";
    EXPECT_EQ(seen.text, QStringLiteral("Completed to store current setting data!"));
    ASSERT_TRUE(seen.overlaps) << "the box and the progress window share no area";
    EXPECT_TRUE(seen.boxInFront) << "where both windows lie, the box is the one in front";
    EXPECT_TRUE(seen.closedByClick) << "a click on OK reaches the box";
    EXPECT_EQ(ShowingProgressWindow(), nullptr);
}

// The tooltip of a number field and the status text as a user sees them: left as screenshots
// (tooltip-exposure.png, status-text.png) for a look.
TEST_F(RealDesktop, ATooltipAndTheStatusTextAreShown) {
    ASSERT_NO_FATAL_FAILURE(Start(1));
    camera->Camera().Evaluate("ULCK=1515870810");
    camera->Camera().Evaluate("ID=LINE300007");
    CZadiZavuDlg window(*core);
    window.setGeometry(40, 40, 1100, 700);
    sink.SetDefaultOwner(&window);
    window.InitDialog();
    window.raise();
    window.activateWindow();
    Settle(800);

    const QString status = window.StatusText()->text();
    EXPECT_TRUE(status.contains(QStringLiteral("QR-240X-HSLK  |  ID LINE300007  |  Online")))
        << status.toStdString();
    EXPECT_TRUE(window.StatusText()->isVisible());
    Screenshot(QStringLiteral("status-text.png"));

    QWidget* field = window.ControlWidget(ctl::kExposureTimeCommon);
    ASSERT_NE(field, nullptr);
    const QPoint over = field->mapToGlobal(field->rect().center());
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(over.x()), QString::number(over.y())});
    QElapsedTimer clock;
    clock.start();
    while (!QToolTip::isVisible() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(QToolTip::isVisible()) << "no tooltip over the exposure field";
    Settle(400);
    EXPECT_EQ(QToolTip::text(), field->toolTip());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Command: PE")));
    Screenshot(QStringLiteral("tooltip-exposure.png"));
}

}  // namespace
}  // namespace zz::test
