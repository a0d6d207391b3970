/*
 * Checks text before it goes to the camera. Problem walks the bytes left to right, passing
 * printable ASCII and every multi-byte sequence PrintableUtf8Length accepts, and stops at the
 * first byte it cannot pass with a sentence naming it. LineProblem checks the whole MNEMONIC=value
 * length against kMaxLine before it checks the value's characters.
 */
#include "command/SentText.h"

#include <cstdio>

namespace zz {

size_t SentText::PrintableUtf8Length(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned code = 0;
    // Only C2..F4 can lead a sequence that is neither overlong nor above U+10FFFF, so C0, C1 and
    // F5..FF return 0 at once. Example: C3 A9 gives length 2 and code 3, then (3 << 6) | 0x29 =
    // 0xE9, which passes every check below.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i + k) & 0x3fu);
    }
    // E0 80 80 decodes to 0, below 0x800, so an overlong form is refused, and so is any surrogate.
    const unsigned minimum = length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u;
    if (code < minimum || code > 0x10ffffu || (code >= 0xd800u && code <= 0xdfffu)) return 0;
    if (code >= 0x80u && code < 0xa0u) return 0;  // C1 controls
    return length;
}

std::string SentText::Problem(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            ++i;
            continue;
        }
        char hex[8];
        if (c < 0x80) {
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            return std::string("holds the control character ") + hex;
        }
        if (const size_t length = PrintableUtf8Length(text, i); length > 0) {
            i += length;
            continue;
        }
        // A C1 control written as UTF-8 (C2 80..C2 9F) or a byte that is no UTF-8 at all.
        if (c == 0xc2 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next < 0xa0) {
                std::snprintf(hex, sizeof hex, "U+%04X", next);
                return std::string("holds the control character ") + hex;
            }
        }
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        return "holds the byte " + std::string(hex) + ", which is no UTF-8 text";
    }
    return {};
}

std::string SentText::LineProblem(const std::string& mnemonic, const std::string& value) {
    // The 1 is the equals sign: with mnemonic UD the value may hold up to 1023 - 2 - 1 = 1020
    // bytes.
    const size_t length = mnemonic.size() + 1 + value.size();
    if (length > kMaxLine) {
        return "is too long: " + std::to_string(value.size()) + " characters, of which " +
               std::to_string(kMaxLine - mnemonic.size() - 1) + " fit in one line after " +
               mnemonic + "=";
    }
    return Problem(value);
}

}  // namespace zz
