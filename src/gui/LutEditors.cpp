/*
 * Creates and releases the three LUT editor windows held in editors_, one slot per channel from
 * kLutRed to kLutBlue. CreateWindows fills only the empty slots, centres each new window on the
 * primary screen (or starts from (0, 0) when there is none) and then shifts it. DestroyWindows and
 * the destructor release all three, after which Editor returns nullptr. The port calls show or
 * hide only the green editor.
 */
#include "gui/LutEditors.h"

#include <QGuiApplication>
#include <QScreen>

#include "gui/CLUTDlg.h"
#include "lut/LutEditor.h"

namespace zz {

LutEditors::LutEditors(Core& core, CProgressBarDialog& progress)
    : core_(core), progress_(progress) {}

LutEditors::~LutEditors() { DestroyWindows(); }

void LutEditors::CreateWindows() {
    int created = 0;
    // created counts only the windows made in this call, so with all three missing the shifts are
    // 50, 100 and 150 pixels; if green already exists, red moves 50 and blue 100.
    for (int channel = kLutRed; channel <= kLutBlue; ++channel) {
        if (editors_[channel]) continue;
        // Owned by the desktop, not by the main window: a top-level window of its own.
        editors_[channel] = std::make_unique<CLUTDlg>(core_, channel, progress_);
        CLUTDlg& window = *editors_[channel];
        // The default place: centred on the screen.
        QPoint place(0, 0);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            place = area.center() - QPoint(window.width() / 2, window.height() / 2);
        }
        const int d = kOffsetStep * ++created;
        window.move(place + QPoint(d, d));
    }
}

void LutEditors::DestroyWindows() {
    for (auto& editor : editors_) editor.reset();
}

void LutEditors::ShowMonochromeEditor() {
    CLUTDlg* green = Editor(kLutGreen);
    if (!green) return;
    green->show();
    green->setWindowTitle(QString::fromLatin1(LutEditor::kMonochromeCaption));
    green->raise();
    green->activateWindow();
}

void LutEditors::HideMonochromeEditor() {
    if (CLUTDlg* green = Editor(kLutGreen)) green->hide();
}

CLUTDlg* LutEditors::Editor(int channel) const {
    if (channel < kLutRed || channel > kLutBlue) return nullptr;
    return editors_[channel].get();
}

}  // namespace zz
