#pragma once
// A progress bar that moves only when its value does. The Fusion style animates a running bar
// (moving stripes) at 60 frames a second, which during a fast camera pass repaints the progress
// window far more often than its value changes; this bar is drawn without that animation.
#include <QProgressBar>

namespace zz {

class StillProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zz
