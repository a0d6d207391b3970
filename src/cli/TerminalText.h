#pragma once
// Text from the camera or from files, made safe to print on a terminal: bytes that are not
// printable (control characters, escape sequences, DEL, bytes of broken UTF-8) are shown as
// \xNN, so a camera cannot move the cursor, retitle the window or hide earlier output.
#include <string>

namespace zz::cli {

// newlines: keep "\n" (message texts span lines) instead of escaping it.
std::string EscapeForTerminal(const std::string& text, bool keepNewlines = false);

}  // namespace zz::cli
