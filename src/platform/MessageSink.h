#pragma once
// The one way the core tells the user something: a modal message box in the GUI, a line on
// standard error in the CLI, a recording in tests.
#include <string>

namespace zz {

enum class MsgIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // caption empty means the application's own title.
    virtual MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok) = 0;
};

}  // namespace zz
