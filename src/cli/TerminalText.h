#pragma once
// Text from the camera or from files, made safe to print on a terminal: bytes that are not
// printable (control characters, escape sequences, DEL, bytes of broken UTF-8) are shown as
// \xNN, so a camera cannot move the cursor, retitle the window or hide earlier output.
#include <string>

namespace zz::cli {

// layout: keep line feeds, tabs and the CR of a CR LF (message texts and printed tables span
// lines) instead of escaping them. controlsOnly: escape the control characters only and leave
// other bytes as they are (text that goes to a file or a pipe, not to a terminal).
std::string EscapeForTerminal(const std::string& text, bool layout = false,
                              bool controlsOnly = false);

}  // namespace zz::cli
