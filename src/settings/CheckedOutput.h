#pragma once
// The one rule for what a program writes as a stream (standard output, transcripts): every
// write is checked, the first failure is kept with its reason, and Finish() also reports the
// failures of the final flush and close, so a full disk or a closed pipe is never reported as
// success. A file is opened by the same rules as AtomicFileWriter's targets (no link that
// another user planted in a shared folder is followed; a read-only file is kept).
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace zz {

class CheckedOutput : public std::ostream {
public:
    // Text is passed through the filter before it is written (escaping for a terminal).
    using Filter = std::function<std::string(const std::string&)>;

    // Writes to fd; owned: closed by Finish (or the destructor).
    CheckedOutput(int fd, bool owned, std::string name);
    // Opens path for writing, replacing (append false) or appending to its text. Null when it
    // cannot be opened; problem then says why, in words.
    static std::unique_ptr<CheckedOutput> Open(const std::filesystem::path& path, bool append,
                                               std::string& problem);
    ~CheckedOutput() override;
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // Call first in main: a standard stream the program was started without gets a stand-in
    // (/dev/null, opened the wrong way round), so no file or port the program opens takes its
    // number, and printing to it fails as it should instead of writing into that file.
    static void ReserveStandardStreams();

    void SetFilter(Filter filter);
    // Where the text goes, for messages ("standard output", the file's path).
    const std::string& Name() const;
    // A write has failed (the text written after it is dropped).
    bool Failed() const;
    // Flushes and, when owned, closes. False when any write, the flush or the close failed;
    // reason is the system's reason for the first failure ("No space left on device").
    bool Finish(std::string& reason);

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
};

}  // namespace zz
