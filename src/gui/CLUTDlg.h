#pragma once
// "LUT Setting": the gamma look-up table editor of one colour channel. A thin window over the
// core's LutEditor (curve, mouse rules, buttons) and LutTransfer (camera reads and writes): the
// graph, the buttons, the edit-point count spinner, the mode text and the status strip. Modeless;
// closing or Escape only hides it, Enter does nothing.
#include <QDialog>
#include <memory>

#include "command/COnlineStatusUpdater.h"
#include "command/WindowLockList.h"
#include "gui/WidgetProgressOwner.h"
#include "lut/LutEditor.h"
#include "lut/LutTransfer.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace zz {

class StatusStripLabel;

class Core;
class CProgressBarDialog;
class LutGraph;
class QtBusyCursor;

class CLUTDlg : public QDialog,
                public COnlineStatusUpdater,
                public LockableWindow,
                private LutEditorView {
    Q_OBJECT
public:
    static constexpr int kDialogId = 104;
    static constexpr int kReadId = 1574;
    static constexpr int kWriteId = 1146;
    static constexpr int kWriteAllId = 1150;
    static constexpr int kClearId = 1147;
    static constexpr int kConvertId = 1149;
    static constexpr int kSpinId = 1577;
    static constexpr int kSpinBuddyId = 1576;
    static constexpr int kModeTextId = 1578;
    static constexpr int kStatusStripId = 1159;

    // The window, hidden, initialised for channel; it joins the online status and window lock
    // lists. progress: the tool's single progress window.
    CLUTDlg(Core& core, int channel, CProgressBarDialog& progress, QWidget* parent = nullptr);
    ~CLUTDlg() override;

    // The buttons.
    void OnReadTableData();
    void OnWriteTableData();
    void OnWriteToAllTables();
    void OnClearTableData();
    void OnConvertEditable();

    // COnlineStatusUpdater
    void SetStripPicture(int pictureId) override;
    // LockableWindow
    // The transfers that lock the windows show the application-modal progress window, which
    // blocks their input; greying every widget would only cost two full repaints.
    void EnableWindow(bool /*enable*/) override {}

    LutEditor& Editor() { return editor_; }
    LutTransfer& Transfer() { return *transfer_; }
    LutGraph* Graph() const { return graph_; }
    QPushButton* Button(int ctrlId) const;
    QSpinBox* Spin() const { return spin_; }
    QLabel* ModeText() const { return modeText_; }
    StatusStripLabel* StatusStrip() const { return strip_; }
    int StripPicture() const { return stripPicture_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // LutEditorView
    void RepaintGraph() override;
    void DrawCurveNow() override;

    QPushButton* AddButton(int ctrlId, const char* text, QRect where);

    Core& core_;
    CProgressBarDialog& progress_;
    LutEditor editor_;
    WidgetProgressOwner owner_;
    std::unique_ptr<QtBusyCursor> busy_;
    std::unique_ptr<LutTransfer> transfer_;
    LutGraph* graph_ = nullptr;
    QSpinBox* spin_ = nullptr;
    QLabel* modeText_ = nullptr;
    StatusStripLabel* strip_ = nullptr;
    int stripPicture_ = kPictureOffline;
};

}  // namespace zz
