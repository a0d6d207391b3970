#pragma once
// The desktop tool's share of the figures: the read-all pass through the real main window, side by
// side with a plain client replaying the same lines, and the cost of a terminal-list append. On
// the offscreen platform, or on the X display of the environment. Kept apart so that nothing else
// in the bench needs Qt.
namespace zz::bench {

// Prints readall_gui[_x11]_<baud>_ratio, the same against the plain client and the terminal
// append costs; false when the window could not reach the simulated camera. onX: the display
// of DISPLAY instead of the offscreen platform (the figures then say "x11").
bool PrintGuiFigures(int baud, bool onX);

}  // namespace zz::bench
