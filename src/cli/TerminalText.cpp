/*
 * Copies text byte by byte, keeping printable ASCII, and with layout also line feeds, tabs and the
 * CR of a CR LF. Bytes from 0x80 are kept as they are with controlsOnly; otherwise they are kept
 * only as a printable UTF-8 sequence of the length SentText reports. Every other byte becomes \xNN
 * in upper-case hex.
 */
#include "cli/TerminalText.h"

#include <cstdio>

#include "command/SentText.h"

namespace zz::cli {

std::string EscapeForTerminal(const std::string& text, bool layout, bool controlsOnly) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only a CR followed by LF counts as layout; a lone CR is escaped even with layout, so it
        // cannot return the cursor and overwrite a line.
        const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if ((c >= 0x20 && c < 0x7f) || (c >= 0x80 && controlsOnly) ||
            (layout && (c == '\n' || c == '\t' || crlf))) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const size_t length = c >= 0x80 ? SentText::PrintableUtf8Length(text, i) : 0; length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++i;
        }
    }
    return out;
}

}  // namespace zz::cli
