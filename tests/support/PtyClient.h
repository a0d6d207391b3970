#pragma once
// A plain termios client for serial devices and pseudo-terminals: raw 8N1, exclusive while open,
// line-oriented reads with a time-out. Test helper for anything served on a PTY.
#include <optional>
#include <string>

namespace zz::test {

class PtyClient {
public:
    PtyClient() = default;
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    // Opens path (O_NOCTTY), sets raw 8N1 at baud and takes the line exclusively (TIOCEXCL).
    bool Open(const std::string& path, int baud = 115200);
    // Gives up exclusivity and closes; nothing happens when not open.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Writes line followed by "\r\n".
    bool WriteLine(const std::string& line);
    bool WriteRaw(const std::string& bytes);
    // The next line up to LF, without the CR before it; nullopt after timeoutMs or on hang-up.
    std::optional<std::string> ReadLine(int timeoutMs);
    // WriteLine, then ReadLine; "" when nothing came.
    std::string Request(const std::string& line, int timeoutMs = 2000);
    // Exactly count bytes, or what came within timeoutMs.
    std::string ReadBytes(size_t count, int timeoutMs);
    // Whatever arrives within timeoutMs (waits the whole time).
    std::string Drain(int timeoutMs);
    // True once the other side hung up (HUP or EIO), waiting up to timeoutMs.
    bool WaitHangUp(int timeoutMs);
    bool HungUp() const { return hungUp_; }
    // What the last failed Open said.
    const std::string& LastError() const { return lastError_; }

private:
    // Reads what is there into buffer_, waiting up to timeoutMs for the first byte.
    bool Fill(int timeoutMs);

    int fd_ = -1;
    std::string buffer_;
    bool hungUp_ = false;
    std::string lastError_;
};

}  // namespace zz::test
