#pragma once
// A stream buffer that hands complete lines to a function, so the lines of cameras that run at
// once reach the shared output whole, never torn. With a status function a carriage return
// starts a redraw of the same line (as TerminalProgress draws): that text goes to the status
// function when the stream is flushed instead of becoming a line.
#include <functional>
#include <streambuf>
#include <string>

namespace zz::cli {

class PrefixedLineBuf : public std::streambuf {
public:
    using TextSink = std::function<void(const std::string&)>;

    explicit PrefixedLineBuf(TextSink line, TextSink status = {})
        : line_(std::move(line)), status_(std::move(status)) {}
    // An unfinished last line is handed over as a line.
    ~PrefixedLineBuf() override { Finish(); }
    PrefixedLineBuf(const PrefixedLineBuf&) = delete;
    PrefixedLineBuf& operator=(const PrefixedLineBuf&) = delete;

    void Finish();

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void Put(char c);

    TextSink line_;
    TextSink status_;
    std::string pending_;
    bool redraw_ = false;  // pending_ began with a carriage return
    size_t statusEnd_ = 0;  // what of pending_ went to the status function
};

}  // namespace zz::cli
