/*
 * An output stream whose buffer collects text in pending_ and sends it to a descriptor through
 * AtomicFileWriter::WriteAll, in pieces that end at a line end. An optional filter transforms each
 * piece first, and the first errno is kept. Finish flushes the stream, writes what remains and
 * closes an owned descriptor, reporting the first failure in words. Open gets its descriptor from
 * AtomicFileWriter::OpenStream.
 */
#include "settings/CheckedOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

#include "settings/AtomicFileWriter.h"

namespace zz {

// No put area is set, so every character reaches overflow or xsputn and is collected by Append.
class CheckedOutput::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool owned, std::string name) : fd_(fd), owned_(owned), name_(std::move(name)) {}
    ~Buffer() override {
        if (owned_ && fd_ >= 0) ::close(fd_);
    }

    void SetFilter(Filter filter) { filter_ = std::move(filter); }
    const std::string& Name() const { return name_; }
    bool Failed() const { return error_ != 0; }

    // A close error is recorded only when no earlier error exists. fd_ becomes -1, so the
    // destructor and a second Finish do not close again.
    bool Finish(std::string& reason) {
        WritePending();
        if (owned_ && fd_ >= 0) {
            if (::close(fd_) != 0 && error_ == 0) error_ = errno;
            fd_ = -1;
        }
        if (error_ != 0) reason = std::strerror(error_);
        return error_ == 0;
    }

protected:
    // eof is passed through as success without being stored.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) Append(std::string(1, traits_type::to_char_type(c)));
        return traits_type::not_eof(c);
    }
    // Always reports all n characters accepted, even after a failure, so the stream's state stays
    // good; failures show in Failed and Finish.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        Append(std::string(s, static_cast<size_t>(n)));
        return n;
    }
    // Returning -1 makes the stream's flush set badbit.
    int sync() override {
        WritePending();
        return error_ == 0 ? 0 : -1;
    }

private:
    // Big outputs (read-all, table) go out in pieces; a filter gets whole lines.
    static constexpr size_t kChunk = 64 * 1024;

    // Text waits until 64 KiB has gathered, then goes out up to the last newline, and the tail
    // waits for more. Example: with 70000 bytes and the last newline at index 69990, 69991 are
    // written and 9 kept. With no newline at all, everything is written. After an error the tail
    // is dropped.
    void Append(const std::string& text) {
        if (error_ != 0) return;  // after a failure nothing more can arrive whole
        pending_ += text;
        if (pending_.size() < kChunk) return;
        const size_t end = pending_.rfind('\n');
        if (end == std::string::npos) return WritePending();
        const std::string rest = pending_.substr(end + 1);
        pending_.resize(end + 1);
        WritePending();
        if (error_ == 0) pending_ = rest;
    }

    void WritePending() {
        if (pending_.empty()) return;
        // pending_ is cleared even after an error, so dropped text is not held. Without a filter
        // the text goes out unchanged.
        const std::string text = filter_ ? filter_(pending_) : pending_;
        pending_.clear();
        if (error_ != 0) return;
        error_ = AtomicFileWriter::WriteAll(fd_, text);
    }

    int fd_;
    bool owned_;
    std::string name_;
    Filter filter_;
    std::string pending_;
    int error_ = 0;
};

// The base stream starts with no buffer, because buffer_ is built only after the base; rdbuf then
// attaches it.
CheckedOutput::CheckedOutput(int fd, bool owned, std::string name)
    : std::ostream(nullptr), buffer_(std::make_unique<Buffer>(fd, owned, std::move(name))) {
    rdbuf(buffer_.get());
}

CheckedOutput::~CheckedOutput() {
    std::string ignored;
    // The result is ignored here; Finish owns the report.
    if (buffer_) buffer_->Finish(ignored);
}

std::unique_ptr<CheckedOutput> CheckedOutput::Open(const std::filesystem::path& path, bool append,
                                                   std::string& problem) {
    const int fd = AtomicFileWriter::OpenStream(path, append, problem);
    if (fd < 0) return nullptr;
    return std::make_unique<CheckedOutput>(fd, true, path.string());
}

void CheckedOutput::ReserveStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int standIn = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (standIn >= 0 && standIn != fd) {
            ::dup2(standIn, fd);
            ::close(standIn);
        }
    }
}

void CheckedOutput::SetFilter(Filter filter) { buffer_->SetFilter(std::move(filter)); }
const std::string& CheckedOutput::Name() const { return buffer_->Name(); }
bool CheckedOutput::Failed() const { return buffer_->Failed(); }

bool CheckedOutput::Finish(std::string& reason) {
    // flush sends the stream's text to the buffer's sync first, then the buffer writes the
    // remainder and closes.
    flush();
    return buffer_->Finish(reason);
}

}  // namespace zz
