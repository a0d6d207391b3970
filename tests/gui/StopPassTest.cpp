// A long pass never holds the user: the progress window's Cancel ends it, closing the tool ends
// it, and afterwards the pages and the other windows take input again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "GuiWorld.h"
#include "command/CommandTable.h"
#include "gui/ProgressWindow.h"
#include "settings/SettingsStore.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

sim::Fault DelayEveryReply(int ms) {
    sim::Fault fault;
    fault.kind = sim::FaultKind::kDelay;
    fault.delayMs = ms;
    return fault;
}

// Runs `act` on the progress window's Cancel button once the window has been up for a while.
void WhenTheProgressWindowShows(CZadiZavuDlg& window, std::function<void(QAbstractButton*)> act) {
    auto* poll = new QTimer(&window);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &window, act] {
        QWidget* progress = window.ProgressPort().Window();
        if (!progress || !progress->isVisible() || window.ProgressPort().Position() < 2) return;
        poll->stop();
        poll->deleteLater();
        act(progress->findChild<QAbstractButton*>(
            QLatin1String(ProgressWindow::kCancelObjectName)));
    });
    poll->start();
}

TEST(StopPass, CancelOnTheProgressWindowStopsTheReloadAndThePagesTakeInputAgain) {
    GuiWorld world;
    world.StartSimulated(0);
    world.camera->Camera().SetFault(DelayEveryReply(15));
    world.camera->Camera().ClearTranscript();
    bool cancelEnabled = false;
    bool menuTookClick = false;
    WhenTheProgressWindowShows(*world.window, [&](QAbstractButton* cancel) {
        ASSERT_NE(cancel, nullptr);
        cancelEnabled = cancel->isEnabled();
        // A click on the main window's menu bar opens nothing while the pass runs.
        QWidget* menuBar = world.window->menuWidget();
        if (menuBar) {
            QTest::mouseClick(menuBar, Qt::LeftButton, {}, QPoint(12, menuBar->height() / 2));
            menuTookClick = QApplication::activePopupWidget() != nullptr;
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        }
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    world.window->MenuAction(CZadiZavuDlg::kCmdReload)->trigger();

    EXPECT_TRUE(cancelEnabled) << "the Cancel button takes clicks while the pass runs";
    EXPECT_FALSE(menuTookClick) << "the progress window blocks the other windows' input";
    const size_t sent = world.Received().size();
    EXPECT_GT(sent, 2u);
    EXPECT_LT(sent, 100u) << "the pass ended at the click, not after every row";
    EXPECT_TRUE(world.sink.messages.empty()) << "a Cancel is the user's choice: no message";
    EXPECT_EQ(world.window->ProgressPort().Window(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(world.window->isEnabled());
    EXPECT_FALSE(world.core->command.Passes().HoldsRequests());

    // The next request goes out as usual.
    world.camera->Camera().SetFault(DelayEveryReply(0));
    int32_t value = 0;
    EXPECT_TRUE(world.core->command.QueryValue(CommandTable::FindByMnemonic("PE"), 2500, value));
}

TEST(StopPass, ClosingTheToolDuringAReloadEndsThePassAndWritesTheSettings) {
    GuiWorld world;
    world.StartSimulated(0);
    // A camera that answers every request late: a full pass would take over a minute.
    world.camera->Camera().SetFault(DelayEveryReply(300));
    world.camera->Camera().ClearTranscript();
    bool closed = false;
    QObject::connect(world.window.get(), &CZadiZavuDlg::Closed, [&] { closed = true; });
    world.sink.answers.push_back(MsgAnswer::Yes);  // "Are you sure to terminate ...?"
    WhenTheProgressWindowShows(*world.window, [&](QAbstractButton*) { world.window->close(); });

    QElapsedTimer clock;
    clock.start();
    world.window->MenuAction(CZadiZavuDlg::kCmdReload)->trigger();
    const qint64 elapsed = clock.elapsed();

    EXPECT_TRUE(closed);
    EXPECT_LT(world.Received().size(), 20u) << "nothing is sent after the close";
    // Well within one 2.5 s time-out after the close; generous for a loaded machine.
    EXPECT_LT(elapsed, 15000);
    world.Stop();
    EXPECT_TRUE(SettingsStore(world.SettingsPath()).PreviousRunEndedNormally());
}

}  // namespace
}  // namespace zz::test
