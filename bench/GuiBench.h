#pragma once
// The desktop tool's share of the figures, on the offscreen platform: the read-all pass through
// the real main window and the cost of a terminal-list append. Kept apart so that nothing else in
// the bench needs Qt.
namespace zz::bench {

// Prints readall_gui_<baud>_ratio and the terminal append costs; false when the window could
// not reach the simulated camera.
bool PrintGuiFigures(int baud);

}  // namespace zz::bench
