#pragma once
// The one rule for text a user sends to the camera (a value typed on the command line, a
// set-up file's text line, a user or camera ID, a terminal line): printable characters only
// (no C0 or C1 control character, no DEL, no broken UTF-8, any of which could end the request
// early, start another one or reach a terminal), and no longer than one line of the engine.
#include <cstddef>
#include <string>

namespace zz {

class SentText {
public:
    // Longest request line without its CR LF: the engine's own line size (Command::
    // kRxBufferSize), so the camera's echo of it still fits a line.
    static constexpr size_t kMaxLine = 1023;

    // Why text may not be sent, in words ("holds the control character 0x0D"); "" when it may.
    static std::string Problem(const std::string& text);
    // The same for the line MNEMONIC=value, with its length too.
    static std::string LineProblem(const std::string& mnemonic, const std::string& value);

    // Length of the well-formed UTF-8 sequence of a printable character (not a C1 control)
    // that starts at text[i] with a byte of 0x80 or more; 0 when there is none.
    static size_t PrintableUtf8Length(const std::string& text, size_t i);
};

}  // namespace zz
