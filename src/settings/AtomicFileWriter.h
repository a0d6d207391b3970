#pragma once
// Replaces a file as a whole or not at all: the text goes to a temporary file beside the target,
// which is flushed to disk and renamed over it, so a crash, a full disk or a failed write never
// leaves a half-written file and an earlier file stays as it was until the new one is complete.
//
// The rules of the target:
// - a symbolic link keeps pointing at its file: the file it names is replaced;
// - a replaced file keeps its permissions; a new one gets the given mode less the umask;
// - an existing file the user may not write is kept (the writer does not open), as opening it
//   for writing would keep it; so is a file without any write permission bit, root or not;
// - a symbolic link in a world-writable sticky folder (/tmp) that another user owns is not
//   followed, the rule the kernel's protected_symlinks applies to opens: following it would let
//   that user aim our write at any file we may write;
// - when no file can be created in the folder but the file itself may be written, it is
//   rewritten in place (not atomic, but the user's file gets saved);
// - a target that is not a regular file (a device, a pipe) cannot be replaced: it is written in
//   place.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zz {

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target, mode_t newFileMode = 0666);
    // Removes the temporary file unless it was committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when nothing could be opened: a missing folder, a folder or a read-only file as the
    // target, a folder where no file can be created.
    bool IsOpen() const { return fd_ >= 0; }
    // Where the text goes (the target with its symbolic link resolved).
    const std::filesystem::path& Target() const { return target_; }
    // Why it is not open, in words ("" when open).
    const std::string& Problem() const { return problem_; }
    // Not open because the target is a symbolic link that must not be followed (see above).
    bool LinkRefused() const { return linkRefused_; }

    // Why the target is a symbolic link that must not be followed, naming it; "" when it is
    // none or may be followed.
    static std::string LinkRefusal(const std::filesystem::path& target);
    // Opens a file that is written as it goes (a transcript), by the same rules as a target:
    // no planted link followed, a read-only file kept, a folder refused. append: added to
    // the end, else the old text is dropped. -1 with problem in words when it cannot be opened.
    static int OpenStream(const std::filesystem::path& path, bool append, std::string& problem);
    // Whether the target could be written now, without writing it; reason says why not.
    static bool CanWrite(const std::filesystem::path& target, std::string& reason);
    // Writes all of text to fd, again after an interrupted or partial write: 0, or the errno
    // of the failed write (EIO when the system took nothing).
    static int WriteAll(int fd, std::string_view text);

    // Appends the text; false on any failed write (the file is then not committed).
    bool Write(std::string_view text);
    // Flushes, closes and renames the temporary file over the target, then flushes the folder so
    // the rename survives a power cut. False when any step failed; the target is then unchanged.
    bool Commit();

    // The whole job in one call: false when the file could not be opened or written.
    static bool WriteFile(const std::filesystem::path& target, std::string_view text,
                          mode_t newFileMode = 0666);

private:
    bool OpenTemporary(mode_t newFileMode);

    std::filesystem::path target_;
    std::filesystem::path temp_;  // empty when writing in place
    std::string problem_;
    int fd_ = -1;
    bool inPlace_ = false;  // a regular file rewritten in place
    bool linkRefused_ = false;
    size_t written_ = 0;
    bool failed_ = false;
    bool committed_ = false;
};

}  // namespace zz
