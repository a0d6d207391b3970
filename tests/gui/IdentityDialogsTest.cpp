// The About, Camera Id, User Id and flash-area windows on the offscreen platform against the
// simulated camera, opened directly and through the menu commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/CAboutDialog.h"
#include "gui/CCameraIdDialog.h"
#include "gui/CParameterAreaSelectDialog.h"
#include "gui/CUserIdDialog.h"
#include "support/RecordingOpener.h"

namespace zz::test {
namespace {

class IdentityDialogs : public ::testing::Test {
protected:
    // The value is passed to StartSimulated as the second argument, and these tests use 1 wherever
    // Save buttons must appear. Clearing the sink and the transcript after start-up means
    // Received() and sink checks see only what the test's own steps caused.
    void Start(int controlMode = 0) {
        world.StartSimulated(0, controlMode);
        world.sink.Clear();
        world.camera->Camera().ClearTranscript();
    }
    sim::Camera& Cam() { return world.camera->Camera(); }
    // Chooses the menu item; act runs on the modal window it opens, which is then closed.
    template <typename Dialog>
    bool ChooseAndAct(int commandId, const std::function<void(Dialog&)>& act) {
        // Records whether act ran at all, so a menu command that opens no window of type Dialog
        // fails the caller's ASSERT_TRUE instead of passing silently.
        bool seen = false;
        // Queued with zero delay, so it runs from the event loop the modal window spins while
        // trigger() below has not yet returned. At that moment the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            act(*dialog);
            // act may already have closed the window through accept, reject or a button. Only a
            // window that is still visible is accepted here, which ends the modal loop so
            // trigger() can return.
            if (dialog->isVisible()) dialog->accept();
        });
        world.window->MenuAction(commandId)->trigger();
        // seen is read after trigger() returns, that is, after the modal loop has ended.
        return seen;
    }

    GuiWorld world;
};

TEST_F(IdentityDialogs, AboutShowsTheCamerasDataAndJoinsTheLists) {
    Start();
    // These camera values are set before the window opens, so they reach the fields only through
    // the queries the dialog sends when it opens.
    Cam().SetXmlVersion(7);
    Cam().SetFpgaVersion("9.8.7.6");
    Cam().Evaluate("DV=10.2.3.4");
    Cam().Evaluate("UD=New OWner,7");
    // Taken before opening. The count must be one higher while the window is open and back to this
    // number after it closes.
    const size_t observers = world.core->notifier.ObserverCount();
    ASSERT_TRUE(ChooseAndAct<CAboutDialog>(CZadiZavuDlg::kCmdAbout, [&](CAboutDialog& about) {
        EXPECT_EQ(about.windowTitle(), "About This Control");
        EXPECT_EQ(world.core->notifier.ObserverCount(), observers + 1);
        EXPECT_EQ(about.StripPicture(), kPictureOnline);
        EXPECT_EQ(about.Control<QLabel>(CAboutDialog::kTitleId)->text(),
                  "QR-880X-SLK Control Tool");
        EXPECT_EQ(about.Field(CAboutDialog::kModelNameId)->text(), "QR-880X-SLK");
        EXPECT_EQ(about.Field(CAboutDialog::kFpgaId)->text(), "9.8.7.6");
        // The XML version set as 7 comes back as the text 0.0.7.
        EXPECT_EQ(about.Field(CAboutDialog::kXmlVersionId)->text(), "0.0.7");
        EXPECT_EQ(about.Field(CAboutDialog::kUserIdId)->text(), "New OWner,7");
        EXPECT_EQ(about.Field(2415)->text(), "10");
        EXPECT_EQ(about.Field(2418)->text(), "4");
        // User mode: the device version is shown but not editable, and not saved.
        EXPECT_FALSE(about.Field(2415)->isEnabled());
        EXPECT_TRUE(about.Control<QPushButton>(CAboutDialog::kSaveDeviceVersionId)->isHidden());
        // The user ID starts protected.
        EXPECT_FALSE(about.Field(CAboutDialog::kUserIdId)->isEnabled());
        EXPECT_FALSE(about.Control<QPushButton>(CAboutDialog::kSaveUserIdId)->isEnabled());
        EXPECT_TRUE(about.Control<QRadioButton>(CAboutDialog::kProtectId)->isChecked());
    }));
    EXPECT_EQ(world.core->notifier.ObserverCount(), observers) << "left the list when closed";
    // Opening the window sends these seven queries in this order and writes nothing.
    EXPECT_EQ(world.Received(),
              (std::vector<std::string>{"VN?", "MD?", "ID?", "FPVN?", "UD?", "DV?", "XMLVR?"}));
}

TEST_F(IdentityDialogs, AboutSavesTheUserIdOnceUnprotectedAndTheDeviceVersionInFactoryMode) {
    // Control mode 1 reverses the user-mode result above: the device version field is enabled and
    // its Save button is shown.
    Start(1);
    Cam().Evaluate("DV=10.2.3.4");
    RecordingOpener opener;
    // Built directly instead of through the menu, so no modal loop runs and each click takes
    // effect before the next line. The opener records requests instead of opening anything.
    CAboutDialog about(*world.core, world.window.get(), &opener);
    EXPECT_TRUE(about.Field(2415)->isEnabled());
    QPushButton* saveDv = about.Control<QPushButton>(CAboutDialog::kSaveDeviceVersionId);
    EXPECT_FALSE(saveDv->isHidden());

    world.camera->Camera().ClearTranscript();
    world.sink.Clear();
    saveDv->click();
    // Save writes back the device version exactly as it was read, as a single line.
    EXPECT_EQ(world.Received(), std::vector<std::string>{"DV=10.2.3.4"});
    EXPECT_TRUE(world.sink.Contains("Writing the Device Version has been completed."));

    about.Control<QRadioButton>(CAboutDialog::kEnableEditId)->click();
    QLineEdit* userId = about.Field(CAboutDialog::kUserIdId);
    ASSERT_TRUE(userId->isEnabled());
    world.camera->Camera().ClearTranscript();
    // This text has 17 characters. It is refused before anything is sent and a message is given.
    // The 16-character text below is written as one UD= line, so 16 is the longest accepted.
    userId->setText("ABCDEFGHIJKLMNOPQ");
    about.Control<QPushButton>(CAboutDialog::kSaveUserIdId)->click();
    EXPECT_TRUE(world.Received().empty());
    EXPECT_TRUE(world.sink.Contains("User ID string is too long !!"));
    userId->setText("ABCDEFGHIJKLMNOP");
    about.Control<QPushButton>(CAboutDialog::kSaveUserIdId)->click();
    EXPECT_EQ(world.Received(), std::vector<std::string>{"UD=ABCDEFGHIJKLMNOP"});

    // Protecting again disables the field and clears the edit radio button.
    about.Control<QRadioButton>(CAboutDialog::kProtectId)->click();
    EXPECT_FALSE(userId->isEnabled());
    EXPECT_FALSE(about.Control<QRadioButton>(CAboutDialog::kEnableEditId)->isChecked());
}

TEST_F(IdentityDialogs, AboutListsTheHelpFilesAndOpensThemAndTheLinkWithoutAShell) {
    Start();
    QTemporaryDir help;
    // Of these three files only the two with a PDF extension are listed, whatever the case of the
    // extension. They are listed by name, so a-guide.PDF comes first even though it was created
    // second.
    for (const char* name : {"b-manual.pdf", "a-guide.PDF", "readme.txt"})
        std::ofstream(QDir(help.path()).filePath(name).toStdString()) << "x";
    RecordingOpener opener;
    CAboutDialog about(*world.core, world.window.get(), &opener, help.path().toStdString());
    QComboBox* list = about.HelpFileList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "a-guide.PDF");
    EXPECT_EQ(list->currentIndex(), 0);
    list->setCurrentIndex(1);
    // View passes the full path of the selected entry to the opener, not just the file name shown
    // in the list.
    about.Control<QPushButton>(CAboutDialog::kViewHelpFileId)->click();
    EXPECT_EQ(opener.files,
              std::vector<std::string>{QDir(help.path()).filePath("b-manual.pdf").toStdString()});
    // The signal is emitted by hand to reach the dialog's link handler without a mouse. The opener
    // then holds kMakerAddress as its one URL.
    emit about.Link()->linkActivated(about.Link()->text());
    EXPECT_EQ(opener.urls, std::vector<std::string>{AboutSession::kMakerAddress});

    // No help file at all: the button says so.
    QTemporaryDir empty;
    // The same opener is reused. Its files count staying at 1 after the click below shows that the
    // empty list opened nothing.
    CAboutDialog bare(*world.core, world.window.get(), &opener, empty.path().toStdString());
    EXPECT_EQ(bare.HelpFileList()->count(), 0);
    world.sink.Clear();
    bare.Control<QPushButton>(CAboutDialog::kViewHelpFileId)->click();
    EXPECT_TRUE(world.sink.Contains("No file was selected !!"));
    EXPECT_EQ(opener.files.size(), 1u);
}

TEST_F(IdentityDialogs, CameraIdFillsTheBoxesAndSavesOnlyInControlModeOne) {
    Start(1);
    // Set on the camera before the window opens. Saving later sends this same ULCK line again,
    // just before the ID= write.
    Cam().Evaluate("ULCK=1515870810");
    Cam().Evaluate("ID=0123456789");
    world.camera->Camera().ClearTranscript();
    ASSERT_TRUE(
        ChooseAndAct<CCameraIdDialog>(CZadiZavuDlg::kCmdEditCameraId, [&](CCameraIdDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Camera Id");
            // Each of the ten boxes holds one character of 0123456789. Box 9 is also reachable as
            // control 1054.
            EXPECT_EQ(d.Box(0)->text(), "0");
            EXPECT_EQ(d.Box(9)->text(), "9");
            EXPECT_EQ(d.Control<QLineEdit>(1054), d.Box(9));
            ASSERT_FALSE(d.SaveButton()->isHidden());
            // Boxes 2 and 6 are emptied. Empty boxes are skipped when the ID is joined, so
            // 0123456789 becomes the eight characters 01345789.
            d.Box(2)->clear();
            d.Box(6)->clear();
            d.SaveButton()->click();
        }));
    // ID? is sent when the window opens. Save sends the ULCK line and then the joined ID.
    EXPECT_EQ(world.Received(),
              (std::vector<std::string>{"ID?", "ULCK=1515870810", "ID=01345789"}));
    EXPECT_TRUE(world.sink.Contains("Completed saving camera id: 01345789."));

    // Control modes 0 and 2 hide the Save button. The windows are built directly because only
    // their initial state is checked.
    for (int mode : {0, 2}) {
        world.core->factoryMode.Set(mode);
        CCameraIdDialog dialog(*world.core, world.window.get());
        EXPECT_TRUE(dialog.SaveButton()->isHidden()) << mode;
    }
}

TEST_F(IdentityDialogs, UserIdShowsTheCamerasTextOrThePlaceholder) {
    Start(1);
    // Shown as the camera sent it, so Save without an edit writes back the same text.
    Cam().Evaluate("UD=Line3 own,Cam7");
    // Save without an edit writes the text back unchanged, so the camera's UD keeps exactly the
    // text it had.
    ASSERT_TRUE(ChooseAndAct<CUserIdDialog>(CZadiZavuDlg::kCmdEditUserId, [&](CUserIdDialog& d) {
        EXPECT_EQ(d.Edit()->text(), "Line3 own,Cam7");
        d.Control<QPushButton>(CUserIdDialog::kSaveId)->click();
    }));
    EXPECT_EQ(Cam().Text("UD"), "Line3 own,Cam7");
    ASSERT_TRUE(ChooseAndAct<CUserIdDialog>(CZadiZavuDlg::kCmdEditUserId, [&](CUserIdDialog& d) {
        EXPECT_EQ(d.windowTitle(), "User Id");
        d.Edit()->setText("NEW-OWNER");
        d.Control<QPushButton>(CUserIdDialog::kSaveId)->click();
    }));
    EXPECT_EQ(Cam().Text("UD"), "NEW-OWNER");

    // The camera answers any UD query with an error line. The window then shows sixteen question
    // marks in place of a user ID.
    sim::Fault refused;
    refused.kind = sim::FaultKind::kError;
    refused.mnemonic = "UD";
    refused.text = "ERR Unknown command";
    Cam().SetFault(refused);
    CUserIdDialog dialog(*world.core, world.window.get());
    EXPECT_EQ(dialog.Edit()->text(), "????????????????");
}

TEST_F(IdentityDialogs, EnterInAnIdFieldSavesAndKeepsTheDialogOpen) {
    Start(1);
    Cam().Evaluate("UD=OWNER");
    bool stillOpen = false;
    ASSERT_TRUE(ChooseAndAct<CUserIdDialog>(CZadiZavuDlg::kCmdEditUserId, [&](CUserIdDialog& d) {
        d.Edit()->setFocus();
        d.Edit()->selectAll();
        // The selection is replaced by LINE3. Return then saves it just as the Save button would.
        QTest::keyClicks(d.Edit(), QStringLiteral("LINE3"));
        QTest::keyClick(d.Edit(), Qt::Key_Return);
        // Read inside act, before ChooseAndAct accepts the window, because after that it is hidden
        // in any case.
        stillOpen = d.isVisible();
    }));
    EXPECT_EQ(Cam().Text("UD"), "LINE3");
    EXPECT_TRUE(stillOpen) << "Enter saves as the Save button does; it does not close the box";

    world.camera->Camera().ClearTranscript();
    ASSERT_TRUE(ChooseAndAct<CAboutDialog>(CZadiZavuDlg::kCmdAbout, [&](CAboutDialog& d) {
        d.Control<QRadioButton>(CAboutDialog::kEnableEditId)->click();
        QLineEdit* field = d.Field(CAboutDialog::kUserIdId);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("LINE4"));
        // Keypad Enter, that is Key_Enter with KeypadModifier, saves the About window's user ID
        // field in the same way Return saves in the User Id window.
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        stillOpen = d.isVisible();
    }));
    EXPECT_EQ(Cam().Text("UD"), "LINE4");
    EXPECT_TRUE(stillOpen);
}

TEST_F(IdentityDialogs, CameraIdBoxesAdvanceAsYouTypeTakeAPasteAndSaveOnEnter) {
    Start(1);
    Cam().Evaluate("ULCK=1515870810");
    Cam().Evaluate("ID=0123456789");
    world.camera->Camera().ClearTranscript();
    ASSERT_TRUE(
        ChooseAndAct<CCameraIdDialog>(CZadiZavuDlg::kCmdEditCameraId, [&](CCameraIdDialog& d) {
            d.Box(0)->setFocus();
            d.Box(0)->selectAll();
            // One typed character fills box 0 and moves focus to box 1, with box 1's old text
            // selected so the next character replaces it.
            QTest::keyClicks(d.Box(0), QStringLiteral("A"));
            EXPECT_EQ(d.Box(0)->text(), "A");
            EXPECT_EQ(d.focusWidget(), d.Box(1)) << "typing moves on to the next box";
            EXPECT_EQ(d.Box(1)->selectedText(), "1") << "ready to be typed over";
            QTest::keyClicks(d.Box(1), QStringLiteral("B"));
            EXPECT_EQ(d.Box(1)->text(), "B");

            // The pasted text goes one character per box, from box 2 onwards. For k = 2 the loop
            // expects 'A' + 2 = 'C', up to 'J' in box 9. The trailing newline lands in no box.
            QGuiApplication::clipboard()->setText(QStringLiteral("CDEFGHIJ\n"));
            QTest::keyClick(d.Box(2), Qt::Key_V, Qt::ControlModifier);
            for (int k = 2; k < 10; ++k)
                EXPECT_EQ(d.Box(k)->text(), QString(QChar('A' + k))) << k;
            // Return in the last box saves, just as the Save button does, which gives
            // ID=ABCDEFGHIJ.
            QTest::keyClick(d.Box(9), Qt::Key_Return);
        }));
    EXPECT_EQ(world.Received(),
              (std::vector<std::string>{"ID?", "ULCK=1515870810", "ID=ABCDEFGHIJ"}));
}

TEST_F(IdentityDialogs, FlashAreaDialogOffersTheAreasOfItsMode) {
    const struct {
        int controlMode;
        int mode;
        QString caption;
        QStringList items;
        // Result() after OK without changing the selection. It is 1 when the list starts at "User
        // 1", so Result is not the list index.
        int ok;  // OK without a change
    } cases[] = {
        {0,
         ParameterAreaSelection::kStore,
         "Store setting data",
         {"User 1", "User 2", "User 3"},
         1},
        {2,
         ParameterAreaSelection::kStore,
         "Store setting data",
         {"Factory", "User 1", "User 2", "User 3"},
         0},
        {0,
         ParameterAreaSelection::kLoad,
         "Load setting data",
         {"Factory", "User 1", "User 2", "User 3"},
         0},
    };
    // Only the first case, store in control mode 0, leaves out "Factory". Load offers "Factory" in
    // control mode 0 as well.
    Start();
    for (const auto& c : cases) {
        world.core->factoryMode.Set(c.controlMode);
        CParameterAreaSelectDialog dialog(*world.core, c.mode, world.window.get());
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        QStringList items;
        for (int i = 0; i < dialog.List()->count(); ++i) items << dialog.List()->itemText(i);
        EXPECT_EQ(items, c.items) << qPrintable(c.caption);
        // Before the window is accepted, Result() is -1.
        EXPECT_EQ(dialog.Result(), -1);
        dialog.accept();
        EXPECT_EQ(dialog.Result(), c.ok) << qPrintable(c.caption);
    }
}

TEST_F(IdentityDialogs, SettingsMenuWritesTheAreaChosenInTheDialog) {
    Start(1);
    const struct {
        int command;
        int index;  // entry chosen in the dialog
        const char* line;
    } cases[] = {
        {CZadiZavuDlg::kCmdStoreSettings, 0, "SA00=0"},
        {CZadiZavuDlg::kCmdStoreSettings, 2, "SA=2"},
        {CZadiZavuDlg::kCmdLoadSettings, 0, "LD=0"},
        {CZadiZavuDlg::kCmdLoadSettings, 3, "LD=3"},
    };
    for (const auto& c : cases) {
        world.sink.Clear();
        Cam().ClearTranscript();
        ASSERT_TRUE(
            ChooseAndAct<CParameterAreaSelectDialog>(c.command, [&](CParameterAreaSelectDialog& d) {
                d.List()->setCurrentIndex(c.index);
                d.accept();
            }));
        const auto lines = world.Received();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line);
        // A store sends that one line and reports completion. A load goes on to read the page
        // values again, so FGA? follows the LD line.
        if (c.command == CZadiZavuDlg::kCmdStoreSettings) {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_TRUE(world.sink.Contains("Completed saving current setting data !"));
        } else {
            EXPECT_TRUE(world.ReceivedLine("FGA?")) << "the pages are read again";
        }
    }
    // Cancel: nothing is sent.
    Cam().ClearTranscript();
    // Rejecting the window sends nothing.
    ASSERT_TRUE(ChooseAndAct<CParameterAreaSelectDialog>(
        CZadiZavuDlg::kCmdStoreSettings, [](CParameterAreaSelectDialog& d) { d.reject(); }));
    EXPECT_TRUE(world.Received().empty());
}

// Pictures for the documentation; runs only when asked.
TEST_F(IdentityDialogs, Screenshots) {
    const QByteArray dir = qgetenv("ZADIZAVU_DIALOG_SHOT_DIR");
    // Skipped unless the environment variable names an output folder, so normal runs write no
    // files.
    if (dir.isEmpty()) GTEST_SKIP() << "set ZADIZAVU_DIALOG_SHOT_DIR to take them";
    const QDir out(QString::fromLocal8Bit(dir));
    Start(1);
    Cam().Evaluate("UD=LINE3-OWNER");
    Cam().SetXmlVersion(103);
    QTemporaryDir help;
    for (const char* name : {"QR-880X-SLK Manual.pdf", "Quick Start.pdf"})
        std::ofstream(QDir(help.path()).filePath(name).toStdString()) << "x";
    // The window is shown and sized, then left 150 ms to paint before it is grabbed. It is hidden
    // again so the next window is pictured on its own.
    auto shoot = [&](QWidget& window, const char* file) {
        window.show();
        window.adjustSize();
        QTest::qWait(150);
        EXPECT_TRUE(window.grab().save(out.filePath(QString::fromLatin1(file)))) << file;
        window.hide();
    };
    RecordingOpener opener;
    CAboutDialog about(*world.core, world.window.get(), &opener, help.path().toStdString());
    shoot(about, "about-dialog.png");
    CCameraIdDialog cameraId(*world.core, world.window.get());
    shoot(cameraId, "camera-id-dialog.png");
    CUserIdDialog userId(*world.core, world.window.get());
    shoot(userId, "user-id-dialog.png");
    CParameterAreaSelectDialog area(*world.core, ParameterAreaSelection::kStore,
                                    world.window.get());
    shoot(area, "flash-area-dialog.png");
}

}  // namespace
}  // namespace zz::test
