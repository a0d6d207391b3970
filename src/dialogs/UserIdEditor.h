#pragma once
// The user ID: a free text of up to 16 characters that the camera keeps. Read and written the
// same way by the About dialog, the User ID dialog and the command-line tool.
#include <string>

#include "command/Command.h"
#include "platform/MessageSink.h"
#include "transport/Timeouts.h"

namespace zz {

class UserIdEditor {
public:
    static constexpr int kUD = 5;
    static constexpr int kTimeoutMs = timeouts::kRequestMs;
    static constexpr size_t kMaxLength = 16;
    static constexpr const char* kPlaceholder = "????????????????";
    static constexpr const char* kTooLong = "User ID string is too long !!";
    static constexpr const char* kControlCharacters =
        "The User ID must not hold control characters.";
    static constexpr const char* kCompleted = "Writing the User ID \"%s\" has been completed.";
    static constexpr const char* kFailed = "Couldn't write the User ID.";

    enum class SaveResult { kSaved, kRefused, kFailed };

    UserIdEditor(Command& command, MessageSink& sink) : command_(command), sink_(sink) {}

    // UD?; false (and text cleared) when the camera did not answer.
    bool Read(std::string& text);

    // Checks the text before anything is sent: too long, or a control character that would end
    // the request early and start another one on the wire. Shows why (stop icon) and returns
    // false when refused.
    bool Check(const std::string& text);

    // Check, then UD=text; the outcome is shown (information or stop icon).
    SaveResult Save(const std::string& text);

private:
    Command& command_;
    MessageSink& sink_;
};

// Wire text may carry only printable characters: a CR or LF inside a value would end the
// request early and make the rest a request of its own (SentText's rule).
bool HoldsControlCharacter(const std::string& text);

// "...%s..." with the one %s replaced by value (the message texts carry a single %s).
std::string FillMessage(const char* pattern, const std::string& value);

}  // namespace zz
